#include "framework/DialogoImpressao.h"

#include "framework/report/Definicao.h"
#include "framework/report/Desenho.h"
#include "framework/report/DocumentoPdf.h"
#include "framework/report/FilaImpressao.h"
#include "framework/report/Pagina.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace pe {

namespace {

// Where printing to a file goes unless the person chooses otherwise: the report's file name in
// the documents folder the desktop names (XDG user directories), or in the home folder when that
// folder does not exist.
QString arquivoImpressaoPadrao(const QString& nome) {
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        pasta = QDir::homePath();
    return QDir(pasta).filePath(nome);
}

// The queue the person printed to last, offered first the next time.
QString& ultimaImpressora() {
    static QString nome;
    return nome;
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
    impressora.setOutputFileName(arquivoImpressaoPadrao(definicao.nomeArquivo));
    impressora.setOutputFormat(QPrinter::NativeFormat);
    if (!ultimaImpressora().isEmpty())
        impressora.setPrinterName(ultimaImpressora());
    relatorio::prepararPdfA(impressora, definicao.criadorPdf);
    QPrintDialog dialogo(&impressora, pai);
    dialogo.setMinMax(1, static_cast<int>(paginas.size()));
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange);
    dialogo.setOption(QAbstractPrintDialog::PrintToFile);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    if (impressora.outputFormat() != QPrinter::PdfFormat) {
        // Qt's own CUPS engine drops the scheduler's answer, so a refused job would look
        // printed: the queue gets the report's PDF from the one path the command line uses.
        relatorio::PedidoImpressao pedido{.fila = impressora.printerName(),
                                          .copias = impressora.copyCount()};
        if (impressora.printRange() == QPrinter::PageRange) {
            pedido.primeiraPagina = impressora.fromPage();
            pedido.ultimaPagina = impressora.toPage();
        }
        const QString trabalho = relatorio::imprimirNaFila(paginas, definicao, pedido);
        ultimaImpressora() = impressora.printerName();
        QMessageBox::information(pai, QStringLiteral("Imprimir"),
                                 QStringLiteral("Relatório enviado à impressora %1 (trabalho %2).")
                                     .arg(impressora.printerName(), trabalho));
        return true;
    }
    // The dialog's switch to a file brings a fresh engine without the module's metadata.
    impressora.setDocName(definicao.titulo);
    relatorio::prepararPdfA(impressora, definicao.criadorPdf);
    relatorio::imprimir(paginas, impressora);
    QMessageBox::information(pai, QStringLiteral("Imprimir"),
                             QStringLiteral("Relatório gravado em %1")
                                 .arg(QDir::toNativeSeparators(impressora.outputFileName())));
    return true;
}

} // namespace pe
