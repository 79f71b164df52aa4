// The page viewer on a real widget: produced only when asked, page commands, zoom, scroll bars.
#include "Exemplo.h"

#include "framework/report/Relatorio.h"
#include "framework/report/TppViewer.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace pe::relatorio;
using namespace exemplo;

// Drives a TppViewer shown on screen and checks what it reports and what it paints. QtTest calls
// init before each test and data row and cleanup after it, so every case starts with a new viewer
// attached to a report of 25 rows that has not been produced yet. Calling exibir on the report is
// what brings its three pages to the viewer, so most tests start with it. The remaining checks
// read page numbers, signals, scroll bars and pixels, the last of them relying on a 30 pixel grey
// border around the paper.
class TstViewer : public QObject {
    Q_OBJECT

    std::unique_ptr<Simples> dados_;
    // Declared before the viewer, so that the viewer is destroyed first, in the same order cleanup
    // uses.
    std::unique_ptr<Relatorio> relatorio_;
    std::unique_ptr<TppViewer> viewer_;

private Q_SLOTS:
    void init() {
        dados_ = std::make_unique<Simples>(linhasMestre({{QStringLiteral("A"), 25}}));
        relatorio_ = std::make_unique<Relatorio>();
        relatorio_->definicao() = std::move(dados_->def);
        viewer_ = std::make_unique<TppViewer>();
        viewer_->resize(600, 400);
        viewer_->show();
        // The window must be on screen before any measuring, since zoom and scroll ranges depend
        // on the real viewport size.
        QVERIFY(QTest::qWaitForWindowExposed(viewer_.get()));
        viewer_->definirRelatorio(relatorio_.get());
    }
    void cleanup() {
        // The viewer goes first because it was given a plain pointer to the report.
        viewer_.reset();
        relatorio_.reset();
    }

    void produzSoQuandoPedido() {
        // Attaching a report must not produce it: page 0 means there is nothing to show, and the
        // report has no page list yet.
        QCOMPARE(viewer_->paginaAtual(), 0);
        QVERIFY(!relatorio_->paginas());
        QSignalSpy pagina(viewer_.get(), &TppViewer::paginaMudou);
        QSignalSpy status(viewer_.get(), &TppViewer::statusMudou);
        relatorio_->exibir();
        QCOMPARE(viewer_->totalPaginas(), 3);
        QCOMPARE(viewer_->paginaAtual(), 1);
        QCOMPARE(pagina.size(), 1);
        // Only a minimum is asked here, while the page change above must be signalled exactly
        // once.
        QVERIFY(status.size() >= 1);
        QCOMPARE(viewer_->status(), QStringLiteral("Página 1 de 3"));
    }

    void navegacao_data() {
        QTest::addColumn<QStringList>("comandos");
        QTest::addColumn<int>("pagina");
        QTest::newRow("próxima além da última") << QStringList{"N", "N", "N", "N"} << 3;
        QTest::newRow("anterior antes da primeira") << QStringList{"P", "P"} << 1;
        QTest::newRow("última e anterior") << QStringList{"L", "P"} << 2;
        QTest::newRow("primeira") << QStringList{"L", "F"} << 1;
        QTest::newRow("ir para 2") << QStringList{"G2"} << 2;
        // Goes to the last page first, so that ignoring the command (page 3) can be told from
        // clamping it to page 1.
        QTest::newRow("ir para 0") << QStringList{"L", "G0"} << 1;
        QTest::newRow("ir para negativa") << QStringList{"G-4"} << 1;
        QTest::newRow("ir para além do fim") << QStringList{"G99"} << 3;
    }
    void navegacao() {
        QFETCH(QStringList, comandos);
        QFETCH(int, pagina);
        relatorio_->exibir();
        // Created after exibir, so the signal for the first page is not counted.
        QSignalSpy mudou(viewer_.get(), &TppViewer::paginaMudou);
        for (const QString& c : comandos)
            if (c == u"N")
                viewer_->proximaPagina();
            else if (c == u"P")
                viewer_->paginaAnterior();
            else if (c == u"F")
                viewer_->primeiraPagina();
            else if (c == u"L")
                viewer_->ultimaPagina();
            else
                viewer_->irParaPagina(c.mid(1).toInt());
        QCOMPARE(viewer_->paginaAtual(), pagina);
        // Each command signals once even when the page stays the same: N four times goes 2, 3, 3,
        // 3 and gives four signals.
        QCOMPARE(mudou.size(), comandos.size());
        QCOMPARE(viewer_->status(), QStringLiteral("Página %1 de 3").arg(pagina));
    }

    void zoom() {
        relatorio_->exibir();
        const QSize area = viewer_->viewport()->size();
        QCOMPARE(viewer_->zoom(), TppViewer::Zoom::LarguraPagina);
        QImage imagem = viewer_->imagemPaginaAtual();
        // The 60 pixels are the 30 pixel border on both sides; one pixel of difference is allowed
        // for rounding.
        QVERIFY(qAbs(imagem.width() - (area.width() - 60)) <= 1);
        QVERIFY(viewer_->verticalScrollBar()->maximum() > 0);
        QVERIFY(qAbs(viewer_->verticalScrollBar()->maximum() -
                     (imagem.height() + 60 - viewer_->verticalScrollBar()->pageStep())) <= 1);
        // An equal cache key means the same image was handed back, not an identical one drawn
        // again.
        QCOMPARE(viewer_->imagemPaginaAtual().cacheKey(), imagem.cacheKey());

        viewer_->definirZoom(TppViewer::Zoom::PaginaInteira);
        imagem = viewer_->imagemPaginaAtual();
        // The page is taller than wide and the window wider than tall, so height is the side that
        // limits the zoom.
        QVERIFY(qAbs(imagem.height() - (area.height() - 60)) <= 1);
        QVERIFY(imagem.width() <= area.width() - 60);
        QCOMPARE(viewer_->verticalScrollBar()->maximum(), 0);

        viewer_->definirPercentualZoom(50);
        QCOMPARE(viewer_->zoom(), TppViewer::Zoom::Percentual);
        imagem = viewer_->imagemPaginaAtual();
        // The paper is 105 mm wide; at 96 dpi that is 397 pixels, and about 198 at 50 %.
        QVERIFY(qAbs(imagem.width() - 105 / 25.4 * viewer_->logicalDpiX() / 2) <= 1);
        viewer_->definirPercentualZoom(150);
        // From 50 to 150 % is three times the width. The rounding of the smaller image is
        // multiplied too, hence the tolerance of 3.
        QVERIFY(qAbs(viewer_->imagemPaginaAtual().width() - imagem.width() * 3) <= 3);
        // The variable still holds the 50 % image. The second condition covers a low screen
        // resolution, at which the enlarged page may still fit.
        QVERIFY(viewer_->horizontalScrollBar()->maximum() > 0 ||
                imagem.width() * 3 + 60 <= area.width());
    }

    void paginaNovaComecaNoTopo() {
        relatorio_->exibir();
        viewer_->verticalScrollBar()->setValue(viewer_->verticalScrollBar()->maximum());
        // Without a scrolled position to begin with, the zero below would prove nothing.
        QVERIFY(viewer_->verticalScrollBar()->value() > 0);
        viewer_->proximaPagina();
        QCOMPARE(viewer_->verticalScrollBar()->value(), 0);
    }

    // What the window system shows, read back without asking the widget to paint again (grab()
    // would paint it afresh and hide a missing repaint).
    void primeiraPaginaAparecerSemOutroEvento_data() {
        QTest::addColumn<QList<QVariantMap>>("linhas");
        QTest::newRow("com linhas") << linhasMestre({{QStringLiteral("A"), 25}});
        // A report with no rows must still show a page.
        QTest::newRow("vazio") << QList<QVariantMap>();
    }
    void primeiraPaginaAparecerSemOutroEvento() {
        QFETCH(QList<QVariantMap>, linhas);
        Simples simples(linhas);
        Relatorio proprio;
        proprio.definicao() = std::move(simples.def);
        viewer_->definirRelatorio(&proprio);
        // Handles pending events, then reads one pixel at the middle of the width and 45 pixels
        // down: 30 of border and 15 of paper, above the title, so it is white once the page is
        // painted.
        const auto centroVisivel = [this] {
            QCoreApplication::processEvents();
            const QImage tela = viewer_->screen()
                                    ->grabWindow(viewer_->winId())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
            return tela
                .pixelColor(viewer_->viewport()->geometry().center().x(),
                            viewer_->viewport()->y() + 45)
                .rgb();
        };
        // The grey has to be seen on screen first; only then does the later white show that exibir
        // itself caused a repaint.
        QTRY_COMPARE(centroVisivel(), viewer_->palette().color(QPalette::Dark).rgb());
        proprio.exibir();
        QCOMPARE(viewer_->paginaAtual(), 1);
        QTRY_COMPARE(centroVisivel(), QColor(Qt::white).rgb());
    }

    void desenhaAPaginaNaAreaCinza() {
        relatorio_->exibir();
        const QImage tela = viewer_->viewport()->grab().toImage();
        const QColor fundo = viewer_->palette().color(QPalette::Dark);
        QCOMPARE(tela.pixelColor(5, 5).rgb(), fundo.rgb());
        // Page width: the paper starts 30 pixels in, white in its margin.
        QCOMPARE(tela.pixelColor(29, 40).rgb(), fundo.rgb());
        // Columns 29 and 31 lie on either side of the paper's edge, leaving out column 30 itself.
        QCOMPARE(tela.pixelColor(31, 40).rgb(), QColor(Qt::white).rgb());
        QCOMPARE(tela.pixelColor(tela.width() / 2, 31).rgb(), QColor(Qt::white).rgb());
        // The title is drawn, centred near the top: some dark pixel on its line.
        const int linhaTitulo = 30 + qRound((10 + 2.5) * viewer_->pixelsPorMm());
        bool escuro = false;
        // Stays inside the paper, as the grey border could be dark enough to pass for text.
        for (int x = 31; x < tela.width() - 31 && !escuro; ++x)
            escuro = tela.pixelColor(x, linhaTitulo).lightness() < 128;
        QVERIFY(escuro);
    }
};

QTEST_MAIN(TstViewer)
#include "tst_viewer.moc"
