// Every PDF the engine writes is PDF/A-1b, by a real validator: the PDF writer and a printer's
// print to file alike; a picture with transparency prints as it would on white paper.

#include "Exemplo.h"
#include "LeituraPdf.h"
#include "ValidadorPdfA.h"

#include "framework/report/Desenho.h"
#include "framework/report/DocumentoPdf.h"
#include "framework/report/Paginador.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace pe::relatorio;
using namespace exemplo;
using namespace pe::teste;

namespace {

// 40 x 20 pixels: the left half clear, the right half red at half opacity.
QImage imagemTranslucida() {
    QImage imagem(40, 20, QImage::Format_ARGB32);
    imagem.fill(Qt::transparent);
    QPainter pintor(&imagem);
    pintor.fillRect(20, 0, 20, 20, QColor(255, 0, 0, 128));
    return imagem;
}

// The example report with the picture in its page header at 10 mm from the paper's corner and
// 6 mm below it, 40 x 20 mm.
struct ComImagem : Simples {
    ComImagem() : Simples(linhasMestre({{QStringLiteral("A"), 2}})) {
        def.cabecalhoPagina.altura = 30;
        Elemento imagem;
        imagem.tipo = TipoElemento::Imagem;
        imagem.nome = QStringLiteral("logo");
        imagem.caixa = {0, 6, 40, 20};
        imagem.imagem = imagemTranslucida();
        def.cabecalhoPagina.adicionar(imagem);
    }
};

} // namespace

class TstPdfA : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void validadorRecusaPdfComum();
    void arquivosSaoPdfA_data();
    void arquivosSaoPdfA();
    void imagemTranslucidaSobreBranco();
};

// A plain PDF fails the validator: the cases below can fail.
void TstPdfA::validadorRecusaPdfComum() {
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("comum.pdf"));
    {
        QPdfWriter escritor(caminho);
        QPainter pintor(&escritor);
        pintor.drawText(100, 100, QStringLiteral("texto"));
    }
    const pe::teste::ValidacaoPdfA r = pe::teste::validarPdfA(caminho);
    QVERIFY2(!r.valido, qPrintable(r.relatorio));
    QVERIFY2(r.relatorio.contains(QStringLiteral("not a valid PDF/A-1b")), qPrintable(r.relatorio));
}

void TstPdfA::arquivosSaoPdfA_data() {
    QTest::addColumn<bool>("impressora");
    QTest::newRow("PDF writer") << false;
    // The print dialog switches the printer to a file after the module prepared it.
    QTest::newRow("impressora em arquivo") << true;
}

void TstPdfA::arquivosSaoPdfA() {
    QFETCH(bool, impressora);
    ComImagem r;
    r.def.titulo = QStringLiteral("Relatório");
    r.def.criadorPdf = QStringLiteral("Programa de teste 1.2.3");
    const ListaPaginas paginas = paginar(r.def, QDateTime::currentDateTime());
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("r.pdf"));
    if (impressora) {
        QPrinter destino(QPrinter::HighResolution);
        prepararPdfA(destino, r.def.criadorPdf);
        destino.setDocName(r.def.titulo);
        destino.setOutputFormat(QPrinter::PdfFormat);
        destino.setOutputFileName(caminho);
        destino.setPageLayout(r.def.pagina.layoutQt());
        imprimir(paginas, destino);
    } else {
        gravarPdf(paginas, r.def, caminho);
    }
    const pe::teste::ValidacaoPdfA v = pe::teste::validarPdfA(caminho);
    QVERIFY2(v.valido, qPrintable(v.relatorio));
    const QString info = executar(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), caminho});
    for (const QString& esperado :
         {QStringLiteral("pdfaid:part=\"1\""), QStringLiteral("pdfaid:conformance=\"B\""),
          r.def.titulo, r.def.criadorPdf})
        QVERIFY2(info.contains(esperado), qPrintable(esperado + QStringLiteral(" em ") + info));
}

void TstPdfA::imagemTranslucidaSobreBranco() {
    ComImagem r;
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("r.pdf"));
    gravarPdf(paginar(r.def, QDateTime::currentDateTime()), r.def, caminho);
    QVERIFY(executar(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                      QStringLiteral("-singlefile"), caminho, dir.filePath(QStringLiteral("p"))})
                .isEmpty());
    const QImage pagina(dir.filePath(QStringLiteral("p.png")));
    QVERIFY(!pagina.isNull());
    const double pxPorMm = 72 / 25.4;
    // Centres of the clear and the translucent quarter of the picture.
    const QColor clara = pagina.pixelColor(qRound(20 * pxPorMm), qRound(26 * pxPorMm));
    const QColor translucida = pagina.pixelColor(qRound(40 * pxPorMm), qRound(26 * pxPorMm));
    QVERIFY2(clara.red() > 245 && clara.green() > 245 && clara.blue() > 245,
             qPrintable(clara.name()));
    QVERIFY2(translucida.red() > 245 && qAbs(translucida.green() - 127) < 20 &&
                 qAbs(translucida.blue() - 127) < 20,
             qPrintable(translucida.name()));
}

QTEST_MAIN(TstPdfA)
#include "tst_pdfa.moc"
