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

class TstViewer : public QObject {
    Q_OBJECT

    std::unique_ptr<Simples> dados;
    std::unique_ptr<Relatorio> relatorio;
    std::unique_ptr<TppViewer> viewer;

private Q_SLOTS:
    void init() {
        dados = std::make_unique<Simples>(linhasMestre({{QStringLiteral("A"), 25}}));
        relatorio = std::make_unique<Relatorio>();
        relatorio->definicao() = std::move(dados->def);
        viewer = std::make_unique<TppViewer>();
        viewer->resize(600, 400);
        viewer->show();
        QVERIFY(QTest::qWaitForWindowExposed(viewer.get()));
        viewer->definirRelatorio(relatorio.get());
    }
    void cleanup() {
        viewer.reset();
        relatorio.reset();
    }

    void produzSoQuandoPedido() {
        QCOMPARE(viewer->paginaAtual(), 0);
        QVERIFY(!relatorio->paginas());
        QSignalSpy pagina(viewer.get(), &TppViewer::paginaMudou);
        QSignalSpy status(viewer.get(), &TppViewer::statusMudou);
        relatorio->exibir();
        QCOMPARE(viewer->totalPaginas(), 3);
        QCOMPARE(viewer->paginaAtual(), 1);
        QCOMPARE(pagina.size(), 1);
        QVERIFY(status.size() >= 1);
        QCOMPARE(viewer->status(), QStringLiteral("Página 1 de 3"));
    }

    void navegacao_data() {
        QTest::addColumn<QStringList>("comandos");
        QTest::addColumn<int>("pagina");
        QTest::newRow("próxima além da última") << QStringList{"N", "N", "N", "N"} << 3;
        QTest::newRow("anterior antes da primeira") << QStringList{"P", "P"} << 1;
        QTest::newRow("última e anterior") << QStringList{"L", "P"} << 2;
        QTest::newRow("primeira") << QStringList{"L", "F"} << 1;
        QTest::newRow("ir para 2") << QStringList{"G2"} << 2;
        QTest::newRow("ir para 0") << QStringList{"L", "G0"} << 1;
        QTest::newRow("ir para negativa") << QStringList{"G-4"} << 1;
        QTest::newRow("ir para além do fim") << QStringList{"G99"} << 3;
    }
    void navegacao() {
        QFETCH(QStringList, comandos);
        QFETCH(int, pagina);
        relatorio->exibir();
        QSignalSpy mudou(viewer.get(), &TppViewer::paginaMudou);
        for (const QString& c : comandos)
            if (c == u"N")
                viewer->proximaPagina();
            else if (c == u"P")
                viewer->paginaAnterior();
            else if (c == u"F")
                viewer->primeiraPagina();
            else if (c == u"L")
                viewer->ultimaPagina();
            else
                viewer->irParaPagina(c.mid(1).toInt());
        QCOMPARE(viewer->paginaAtual(), pagina);
        QCOMPARE(mudou.size(), comandos.size());
        QCOMPARE(viewer->status(), QStringLiteral("Página %1 de 3").arg(pagina));
    }

    void zoom() {
        relatorio->exibir();
        const QSize area = viewer->viewport()->size();
        QCOMPARE(viewer->zoom(), TppViewer::Zoom::LarguraPagina);
        QImage imagem = viewer->imagemPaginaAtual();
        QVERIFY(qAbs(imagem.width() - (area.width() - 60)) <= 1);
        QVERIFY(viewer->verticalScrollBar()->maximum() > 0);
        QVERIFY(qAbs(viewer->verticalScrollBar()->maximum() -
                     (imagem.height() + 60 - viewer->verticalScrollBar()->pageStep())) <= 1);
        QCOMPARE(viewer->imagemPaginaAtual().cacheKey(), imagem.cacheKey());

        viewer->definirZoom(TppViewer::Zoom::PaginaInteira);
        imagem = viewer->imagemPaginaAtual();
        QVERIFY(qAbs(imagem.height() - (area.height() - 60)) <= 1);
        QVERIFY(imagem.width() <= area.width() - 60);
        QCOMPARE(viewer->verticalScrollBar()->maximum(), 0);

        viewer->definirPercentualZoom(50);
        QCOMPARE(viewer->zoom(), TppViewer::Zoom::Percentual);
        imagem = viewer->imagemPaginaAtual();
        QVERIFY(qAbs(imagem.width() - 105 / 25.4 * viewer->logicalDpiX() / 2) <= 1);
        viewer->definirPercentualZoom(150);
        QVERIFY(qAbs(viewer->imagemPaginaAtual().width() - imagem.width() * 3) <= 3);
        QVERIFY(viewer->horizontalScrollBar()->maximum() > 0 ||
                imagem.width() * 3 + 60 <= area.width());
    }

    void paginaNovaComecaNoTopo() {
        relatorio->exibir();
        viewer->verticalScrollBar()->setValue(viewer->verticalScrollBar()->maximum());
        QVERIFY(viewer->verticalScrollBar()->value() > 0);
        viewer->proximaPagina();
        QCOMPARE(viewer->verticalScrollBar()->value(), 0);
    }

    // What the window system shows, read back without asking the widget to paint again (grab()
    // would paint it afresh and hide a missing repaint).
    void primeiraPaginaAparecerSemOutroEvento_data() {
        QTest::addColumn<QList<QVariantMap>>("linhas");
        QTest::newRow("com linhas") << linhasMestre({{QStringLiteral("A"), 25}});
        QTest::newRow("vazio") << QList<QVariantMap>();
    }
    void primeiraPaginaAparecerSemOutroEvento() {
        QFETCH(QList<QVariantMap>, linhas);
        Simples simples(linhas);
        Relatorio proprio;
        proprio.definicao() = std::move(simples.def);
        viewer->definirRelatorio(&proprio);
        const auto centroVisivel = [this] {
            QCoreApplication::processEvents();
            const QImage tela = viewer->screen()
                                    ->grabWindow(viewer->winId())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
            return tela
                .pixelColor(viewer->viewport()->geometry().center().x(),
                            viewer->viewport()->y() + 45)
                .rgb();
        };
        QTRY_COMPARE(centroVisivel(), viewer->palette().color(QPalette::Dark).rgb());
        proprio.exibir();
        QCOMPARE(viewer->paginaAtual(), 1);
        QTRY_COMPARE(centroVisivel(), QColor(Qt::white).rgb());
    }

    void desenhaAPaginaNaAreaCinza() {
        relatorio->exibir();
        const QImage tela = viewer->viewport()->grab().toImage();
        const QColor fundo = viewer->palette().color(QPalette::Dark);
        QCOMPARE(tela.pixelColor(5, 5).rgb(), fundo.rgb());
        // Page width: the paper starts 30 pixels in, white in its margin.
        QCOMPARE(tela.pixelColor(29, 40).rgb(), fundo.rgb());
        QCOMPARE(tela.pixelColor(31, 40).rgb(), QColor(Qt::white).rgb());
        QCOMPARE(tela.pixelColor(tela.width() / 2, 31).rgb(), QColor(Qt::white).rgb());
        // The title is drawn, centred near the top: some dark pixel on its line.
        const int linhaTitulo = 30 + qRound((10 + 2.5) * viewer->pixelsPorMm());
        bool escuro = false;
        for (int x = 31; x < tela.width() - 31 && !escuro; ++x)
            escuro = tela.pixelColor(x, linhaTitulo).lightness() < 128;
        QVERIFY(escuro);
    }
};

QTEST_MAIN(TstViewer)
#include "tst_viewer.moc"
