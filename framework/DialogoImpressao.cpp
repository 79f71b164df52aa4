#include "framework/DialogoImpressao.h"

#include "framework/report/Definicao.h"
#include "framework/report/Desenho.h"
#include "framework/report/DocumentoPdf.h"
#include "framework/report/Pagina.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace pe {

namespace {

// Where printing to a file goes unless the person chooses otherwise: "Report.pdf" in the
// documents folder the desktop names (XDG user directories), or in the home folder when that
// folder does not exist.
QString arquivoImpressaoPadrao() {
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        pasta = QDir::homePath();
    return QDir(pasta).filePath(QStringLiteral("Report.pdf"));
}

} // namespace

bool imprimirComDialogo(const relatorio::ListaPaginas& paginas,
                        const relatorio::Definicao& definicao, QWidget* pai) {
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(definicao.nomeTrabalho);
    impressora.setPageLayout(definicao.pagina.layoutQt());
    impressora.setFullPage(true);
    impressora.setFromTo(1, static_cast<int>(paginas.size()));
    // Printing to a file offers a PDF with its default name; a configured printer stays the
    // dialog's first choice (the file name travels with the printer's other settings).
    impressora.setOutputFileName(arquivoImpressaoPadrao());
    impressora.setOutputFormat(QPrinter::NativeFormat);
    relatorio::prepararPdfA(impressora, definicao.criadorPdf);
    QPrintDialog dialogo(&impressora, pai);
    dialogo.setMinMax(1, static_cast<int>(paginas.size()));
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange);
    dialogo.setOption(QAbstractPrintDialog::PrintToFile);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    const bool emArquivo = impressora.outputFormat() == QPrinter::PdfFormat;
    if (emArquivo) {
        // The dialog's switch to a file brings a fresh engine without the module's metadata.
        impressora.setDocName(definicao.titulo);
        relatorio::prepararPdfA(impressora, definicao.criadorPdf);
    }
    relatorio::imprimir(paginas, impressora);
    if (emArquivo)
        QMessageBox::information(pai, QStringLiteral("Imprimir"),
                                 QStringLiteral("Relatório gravado em %1")
                                     .arg(QDir::toNativeSeparators(impressora.outputFileName())));
    return true;
}

} // namespace pe
