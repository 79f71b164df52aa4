// A search as a person meets it, on a real X server: pesquisa-demo opens the single-selection
// dialog over its window, a text is typed and Enter searches, Tab reaches the grid, the arrow
// keys move and Enter picks. Read from the server's pixels, the grid shows its rows at once; the
// dialog opens centred over the program's window (kept whole on the screen); the program prints
// the product picked. Once on the bare server and once under a window manager, which places the
// program's window itself.

#include "BancoTeste.h"
#include "FixtureR213.h"
#include "SessaoTeste.h"
#include "TelaX.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace pe;
using namespace pe::teste;

namespace {

const QString tituloPesquisa = QStringLiteral("Pesquisa ");
const QString tituloDemo = QStringLiteral("Pesquisas de demonstração");

// The lines of text drawn in a band of the image: runs of pixel rows with text pixels.
int linhasDeTexto(const QImage& imagem, const QRect& faixa) {
    const QRect area = faixa.intersected(imagem.rect());
    int linhas = 0;
    bool naLinha = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool escura = false;
        // Dark text on the rows, or light text on the highlighted row: a sharp step between
        // two neighbouring pixels (grid lines and the highlight's own edges are softer).
        for (int x = area.left(); x <= area.right() && !escura; ++x) {
            const int cinza = qGray(imagem.pixel(x, y));
            escura = cinza < 90 ||
                     (x > area.left() && std::abs(cinza - qGray(imagem.pixel(x - 1, y))) > 120);
        }
        linhas += escura && !naLinha;
        naLinha = escura;
    }
    return linhas;
}

} // namespace

class TstJornadaPesquisa : public QObject {
    Q_OBJECT

    QString tela_;

private Q_SLOTS:
    void initTestCase() { PREPARAR_TELA_JORNADA(tela_); }

    void buscarMoverEscolher_data() {
        QTest::addColumn<bool>("gerenciador");
        QTest::newRow("sem gerenciador de janelas") << false;
        QTest::newRow("openbox") << true;
    }
    void buscarMoverEscolher() {
        QFETCH(bool, gerenciador);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("DISPLAY"), tela_);

        QProcess openbox;
        EncerrarAoSair encerrarOpenbox(openbox);
        if (gerenciador) {
            const QString programa = QStandardPaths::findExecutable(QStringLiteral("openbox"));
            if (programa.isEmpty())
                QSKIP("openbox is not installed");
            openbox.setProcessEnvironment(ambiente);
            openbox.setProcessChannelMode(QProcess::ForwardedChannels);
            openbox.start(programa, {});
            QVERIFY(openbox.waitForStarted());
            // Another window manager on the display makes it leave at once: that one places.
            openbox.waitForFinished(1000);
        }

        BancoTeste banco(Dialeto::Sqlite);
        criarFixtureR213(banco);
        banco.concederEmpresa(1);
        banco.executar(
            QStringLiteral("INSERT INTO norva_ven.produto VALUES (201, '2011', 'COSTELA DO "
                           "DIANTEIRO', 'CX'), (202, '2012', 'COXÃO DURO', 'CX'), "
                           "(203, '2013', 'COXÃO MOLE', 'CX')"));
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        const QString login = teste::gravarLogin(pasta, banco);
        QVERIFY(!login.isEmpty());

        QProcess demo;
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        ambiente.insert(QStringLiteral("PREEMBARQUE_ROLE_PASSWORD"), banco.senhaPapel());
        ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        demo.setProcessEnvironment(ambiente);
        demo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        demo.start(QStringLiteral(PE_PESQUISA_DEMO),
                   {QStringLiteral("--login"), login, QStringLiteral("--pesquisa"),
                    QStringLiteral("single")});
        QVERIFY(demo.waitForStarted());
        EncerrarAoSair encerrarDemo(demo);

        TelaX x(tela_, demo.processId());
#define CONFERIR(condicao, etapa) CONFERIR_NA_TELA(x, "jornada_pesquisa", condicao, etapa)

        const QString dialogo = x.janela(tituloPesquisa);
        CONFERIR(!dialogo.isEmpty(), "janela");
        const QString principal = x.janela(tituloDemo);
        CONFERIR(!principal.isEmpty(), "janela");

        // Centred over the program's window, moved only as far as the screen's edges ask.
        const QSize limites = x.tamanhoTela();
        const QRect sobre = x.geometria(principal);
        const QRect aberta = x.geometria(dialogo);
        QRect esperada(QPoint(), aberta.size());
        esperada.moveCenter(sobre.center());
        esperada.moveLeft(std::clamp(esperada.left(), 0, limites.width() - esperada.width()));
        esperada.moveTop(std::clamp(esperada.top(), 0, limites.height() - esperada.height()));
        const QPoint desvio = aberta.topLeft() - esperada.topLeft();
        qInfo("window at %d,%d; dialog at %d,%d, expected near %d,%d", sobre.x(), sobre.y(),
              aberta.x(), aberta.y(), esperada.x(), esperada.y());
        CONFERIR(std::abs(desvio.x()) <= 40 && std::abs(desvio.y()) <= 40, "posicao");
        // The program opens in the screen's centre, so the dialog is there too, not in a corner.
        const QPoint doCentro = aberta.center() - QRect(QPoint(), limites).center();
        CONFERIR(std::abs(doCentro.x()) <= 60 && std::abs(doCentro.y()) <= 60, "centro da tela");

        // The search box has the focus; "co" in the descriptions: three products.
        x.focar(dialogo);
        x.digitar(QStringLiteral("co"));
        x.teclas({QStringLiteral("Return")});
        // Nothing touched: the title line and three rows are drawn by themselves.
        int linhas = 0;
        QElapsedTimer relogio;
        relogio.start();
        do {
            const QImage imagem = x.captura(dialogo);
            // The grid: below the tool strip and the search bar, beside the row numbers and the
            // scroll bar.
            linhas = linhasDeTexto(imagem, QRect(30, 95, imagem.width() - 50, imagem.height()));
            if (linhas == 4)
                break;
            QTest::qWait(200);
        } while (relogio.elapsed() < 8000);
        CONFERIR(linhas == 4, "linhas");

        // Tab past the case option into the grid, two rows down, Enter picks.
        x.teclas({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Down"),
                  QStringLiteral("Down"), QStringLiteral("Return")});
        CONFERIR(QTest::qWaitFor([&] { return !x.existe(tituloPesquisa); }, 10000), "escolha");
        QByteArray saida;
        const bool impresso = QTest::qWaitFor(
            [&] {
                saida += demo.readAllStandardOutput();
                return saida.contains('\n');
            },
            10000);
        CONFERIR(impresso && saida.trimmed() == QByteArray("Pesquisa simples: produto 203"),
                 "escolha");
#undef CONFERIR
        QCOMPARE(demo.state(), QProcess::Running);
    }
};

QTEST_MAIN(TstJornadaPesquisa)
#include "tst_jornada_pesquisa.moc"
