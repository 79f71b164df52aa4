// Renderers: PDF file, printer, screen image; they read the page list and never change it.
#include "Exemplo.h"
#include "LeituraPdf.h"

#include "base/Erros.h"
#include "framework/report/Desenho.h"
#include "framework/report/Despejo.h"
#include "framework/report/Paginador.h"
#include "framework/report/Relatorio.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace pe::relatorio;
using namespace exemplo;
using namespace pe::teste;

// Lays out small example reports with paginar and sends the resulting page list through each
// output: PDF file, screen image, printer and the Relatorio object. The tests share no state; each
// builds its own definition, and files go to a temporary folder that disappears with the test.
// PDFs are judged from outside, by counting their pages and extracting their text. The expected
// numbers rest on the example layout, where ten master rows fit on a page of 105 x 148 mm.
class TstSaida : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pdfComTextoPaginasEFontesEmbutidas() {
        // With ten rows to a page, 21 rows leave only A-21 for page 3, so finding A-21 there and
        // not A-20 proves the page break fell in the right place.
        Simples r(linhasMestre({{QStringLiteral("A"), 21}}));
        const ListaPaginas paginas = paginar(r.def, QDateTime::currentDateTime());
        QTemporaryDir dir;
        const QString caminho = dir.filePath(QStringLiteral("r.pdf"));
        gravarPdf(paginas, r.def, caminho);

        QCOMPARE(paginasPdf(caminho), 3);
        const QString terceira = textoPdf(caminho, 3);
        QVERIFY2(terceira.contains(QStringLiteral("A-21")), qPrintable(terceira));
        QVERIFY(terceira.contains(QStringLiteral("Página 3 de 3")));
        QVERIFY(!terceira.contains(QStringLiteral("A-20")));
        QVERIFY(textoPdf(caminho, 1).contains(QStringLiteral("TÍTULO")));

        const QString fontes = executar(QStringLiteral("pdffonts"), {caminho});
        // The filter keeps the lines of the one font family expected; an empty list fails first,
        // because the loop below would otherwise pass without checking anything.
        const QStringList linhas = fontes.split(u'\n').filter(QStringLiteral("LiberationSans"));
        QVERIFY2(!linhas.isEmpty(), qPrintable(fontes));
        // The pattern wants yes for emb and uni and accepts either value for sub. Embedding keeps
        // the text looking the same on other machines, and the Unicode map is what lets it be
        // searched and copied.
        for (const QString& linha : linhas) // columns: name type encoding emb sub uni
            QVERIFY2(
                linha.contains(QRegularExpression(QStringLiteral("\\s+yes\\s+(yes|no)\\s+yes\\s"))),
                qPrintable(linha));
        // Only the glyphs used are embedded: the whole regular face alone compresses to 90 KB.
        QVERIFY2(QFileInfo(caminho).size() < 40 * 1024,
                 qPrintable(QString::number(QFileInfo(caminho).size())));
    }

    void pdfQueNaoPodeSerGravadoNaoDeixaArquivo() {
        Simples r(linhasMestre({{QStringLiteral("A"), 1}}));
        const ListaPaginas paginas = paginar(r.def, QDateTime::currentDateTime());
        QTemporaryDir dir;
        // Neither folder of this path exists, so the file cannot be created. The failure must
        // reach the caller as pe::Erro instead of passing silently.
        const QString caminho = dir.filePath(QStringLiteral("nao/existe/r.pdf"));
        QVERIFY_THROWS_EXCEPTION(pe::Erro, gravarPdf(paginas, r.def, caminho));
        QVERIFY(!QFileInfo::exists(caminho));
    }

    void pdfNumDispositivoCheioDizACausa() {
        // A private full device: many pages, so the device fills up between two of them.
        if (::geteuid() != 0)
            QSKIP("device nodes can only be made by root");
        // At ten rows a page this makes 40 pages.
        Simples r(linhasMestre({{QStringLiteral("A"), 400}}));
        const ListaPaginas paginas = paginar(r.def, QDateTime::currentDateTime());
        QTemporaryDir dir;
        const QString caminho = dir.filePath(QStringLiteral("cheio"));
        // On Linux, character device 1,7 is the full device: it opens normally and each write to
        // it fails with ENOSPC.
        QCOMPARE(::mknod(QFile::encodeName(caminho).constData(), S_IFCHR | 0666, makedev(1, 7)), 0);
        // Stays empty if gravarPdf does not throw, so the check below also fails when the error
        // goes unreported.
        QString mensagem;
        try {
            gravarPdf(paginas, r.def, caminho);
        } catch (const pe::Erro& e) {
            mensagem = e.mensagem();
        }
        QVERIFY2(mensagem.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
                 qPrintable(mensagem));
    }

    void desenharDuasVezesDaOMesmoResultado() {
        Simples r(linhasMestre({{QStringLiteral("A"), 3}}));
        const ListaPaginas paginas = paginar(r.def, QDateTime::currentDateTime());
        // A text dump taken before drawing; comparing it again after two drawings shows that
        // rendering left the page list as it was.
        const QString antes = despejar(paginas);
        const QImage primeira = imagemPagina(paginas, 0, 4);
        const QImage segunda = imagemPagina(paginas, 0, 4);
        // At 4 pixels per mm the 105 x 148 mm page gives 420 x 592 pixels.
        QCOMPARE(primeira.size(), QSize(420, 592));
        QCOMPARE(primeira, segunda);
        QCOMPARE(despejar(paginas), antes);
        // Something was drawn: the footer rule crosses the page at 130 mm, and nothing above it.
        int maisEscuro = 255;
        // 130 mm times 4 is row 520. Two rows on either side allow for rounding and smoothing, and
        // the darkest pixel found decides. Row 500 is 125 mm, where the paper must still be white.
        for (int y = 518; y <= 522; ++y)
            maisEscuro = qMin(maisEscuro, primeira.pixelColor(200, y).red());
        QVERIFY(maisEscuro < 200);
        QCOMPARE(primeira.pixelColor(200, 500), QColor(Qt::white));
    }

    // On screen at 100 % (96 dpi) a thin rule is a crisp black line whole pixels wide wherever it
    // falls between pixels, as a PDF viewer draws it; heavier rules keep their weight.
    void linhasNitidasNaTela_data() {
        QTest::addColumn<double>("peso");    // points
        QTest::addColumn<double>("posicao"); // mm
        QTest::addColumn<int>("pixels");
        // At 96 dpi one point is 1.33 pixels and one mm is 3.78. So 0.5 pt is 0.67 pixel and 0.1
        // pt only 0.13, yet both must fill one whole pixel; 1 pt rounds down to one and 1.5 pt is
        // exactly two. The position 10.3 mm falls at pixel 38.93, and 10.45 mm at 39.50, the
        // middle of a pixel.
        QTest::newRow("0,5 pt entre pixels") << 0.5 << 10.3 << 1;
        QTest::newRow("0,75 pt entre pixels") << 0.75 << 10.3 << 1;
        QTest::newRow("0,75 pt no meio de um pixel") << 0.75 << 10.45 << 1;
        QTest::newRow("1 pt") << 1.0 << 20.0 << 1;
        QTest::newRow("1,5 pt") << 1.5 << 20.3 << 2;
        QTest::newRow("0,1 pt") << 0.1 << 7.0 << 1;
    }
    void linhasNitidasNaTela() {
        QFETCH(double, peso);
        QFETCH(double, posicao);
        QFETCH(int, pixels);
        ListaPaginas pagina;
        pagina.abrirPagina(QSizeF(50, 40));
        // The three shapes must not cross each other's measuring paths. The horizontal rule lies
        // at 20.3 mm or higher, the vertical one starts at 25 mm down, and the rectangle starts at
        // 30.3 mm across, clear of both.
        pagina.acrescentar(LinhaDesenho{QLineF(5, posicao, 45, posicao), peso});
        pagina.acrescentar(LinhaDesenho{QLineF(posicao, 25, posicao, 38), peso});
        pagina.acrescentar(RetanguloDesenho{QRectF(30.3, 26.3, 10, 8), peso});
        pagina.fecharPagina();
        const QImage imagem = imagemPagina(pagina, 0, 96 / 25.4);
        // The dark pixels across each rule: how many, and how dark the lightest of them is.
        const auto medir = [&](int fixo, int de, int ate, bool vertical) {
            int escuros = 0, maisClaro = 0;
            for (int i = de; i <= ate; ++i) {
                const int g = qGray(vertical ? imagem.pixel(fixo, i) : imagem.pixel(i, fixo));
                // Even a faint grey counts as dark. A rule smeared over two pixels therefore shows
                // up as one pixel too many, or as a lightest value that is too high.
                if (g < 250) {
                    ++escuros;
                    maisClaro = std::max(maisClaro, g);
                }
            }
            return QPair<int, int>(escuros, maisClaro);
        };
        const int x = imagem.width() / 2, y = qRound(32 * 96 / 25.4);
        // For 10.3 mm this is pixel 39, so the scan covers 35 to 43, wide enough to catch a rule
        // that came out too thick or slightly displaced.
        const int p = qRound(posicao * 96 / 25.4);
        // The rectangle is scanned from 24 to 28 mm, which takes in its top edge at 26.3 mm and
        // leaves out the bottom one at 34.3 mm.
        for (const auto& [nome, medida] :
             {std::pair{"horizontal", medir(x, p - 4, p + 4, true)},
              std::pair{"vertical", medir(y, p - 4, p + 4, false)},
              std::pair{"retângulo", medir(qRound(35 * 96 / 25.4), qRound(24 * 96 / 25.4),
                                           qRound(28 * 96 / 25.4), true)}}) {
            QVERIFY2(medida.first == pixels && medida.second < 64,
                     qPrintable(QStringLiteral("%1: %2 pixels, lightest %3")
                                    .arg(QLatin1String(nome))
                                    .arg(medida.first)
                                    .arg(medida.second)));
        }
    }

    void impressoraRespeitaFaixaDePaginas() {
        // 35 rows make four pages, the last one half full.
        Simples r(linhasMestre({{QStringLiteral("A"), 35}}));
        const ListaPaginas paginas = paginar(r.def, QDateTime::currentDateTime());
        QCOMPARE(paginas.size(), size_t(4));
        QTemporaryDir dir;
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(dir.filePath(QStringLiteral("impresso.pdf")));
        impressora.setPageLayout(r.def.pagina.layoutQt());
        impressora.setPrintRange(QPrinter::PageRange);
        impressora.setFromTo(2, 3);
        imprimir(paginas, impressora);
        const QString arquivo = impressora.outputFileName();
        // Page 1 of the file is page 2 of the report, which begins with A-11. The footer keeps the
        // numbering of the whole report, so the second printed page still says 3 of 4.
        QCOMPARE(paginasPdf(arquivo), 2);
        QVERIFY(textoPdf(arquivo, 1).contains(QStringLiteral("A-11")));
        QVERIFY(textoPdf(arquivo, 2).contains(QStringLiteral("Página 3 de 4")));
    }

    void telaOuArquivoDoRelatorio() {
        Simples r(linhasMestre({{QStringLiteral("A"), 12}}));
        Relatorio relatorio;
        relatorio.definicao() = std::move(r.def);
        // Connected before exibir, or the signal it emits would be missed.
        QSignalSpy paraTela(&relatorio, &Relatorio::paginasGeradas);
        relatorio.exibir();
        QCOMPARE(paraTela.size(), 1);
        QCOMPARE(relatorio.paginas()->size(), size_t(2));

        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("saida.pdf"));
        relatorio.gravarPdf(arquivo);
        // The count is still 1: writing the file must not announce pages to the screen again.
        QCOMPARE(paraTela.size(), 1);
        QCOMPARE(paginasPdf(arquivo), 2);
    }
};

QTEST_MAIN(TstSaida)
#include "tst_saida.moc"
