// R213 as a person meets it, on a real X server: erp-host loads the module, the report window
// opens, the date is typed over what the field holds, the destination is picked by keyboard,
// Alt+V previews. What the X server shows is read back from the windows' pixels: the first page
// must be there at once, then after paging, after a zoom, and again on a second preview.

#include "BancoTeste.h"
#include "FixtureR213.h"
#include "SessaoTeste.h"
#include "TelaX.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace pe;
using namespace pe::teste;

namespace {

const QString tituloR213 = QStringLiteral("R213 - Relatório Controle Pré Embarque");
// The preview names the report it shows.
const QString tituloPrevia = QStringLiteral("Visualização - Relatório Controle Pré Embarque");

} // namespace

class TstJornadaR213 : public QObject {
    Q_OBJECT

    QString tela_;

    // The preview's page area: below its tool bar, above its status line.
    static QRect areaDaPagina(const QImage& previa) {
        return QRect(0, 70, previa.width(), previa.height() - 100);
    }

    // Waits (without touching anything) until the preview shows paper; the last capture.
    static QImage esperarPapel(TelaX& x, const QString& id, int esperaMs = 8000) {
        QImage imagem;
        QElapsedTimer relogio;
        relogio.start();
        do {
            imagem = x.captura(id);
            const Amostra a = amostrar(imagem, areaDaPagina(imagem));
            if (a.branco > 0.5 && a.escuros > 0)
                return imagem;
            QTest::qWait(200);
        } while (relogio.elapsed() < esperaMs);
        return imagem;
    }

private Q_SLOTS:
    void initTestCase() { PREPARAR_TELA_JORNADA(tela_); }

    void visualizarPaginarAmpliarFechar() {
        teste::BancoTeste banco(Dialeto::Sqlite);
        teste::criarFixtureR213(banco);
        banco.concederEmpresa(1);
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        const QString login = teste::gravarLogin(pasta, banco);
        QVERIFY(!login.isEmpty());

        QProcess hospedeiro;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("DISPLAY"), tela_);
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        ambiente.insert(QStringLiteral("PREEMBARQUE_ROLE_PASSWORD"), banco.senhaPapel());
        ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        hospedeiro.setProcessEnvironment(ambiente);
        hospedeiro.setProcessChannelMode(QProcess::ForwardedChannels);
        hospedeiro.start(
            QStringLiteral(PE_ERP_HOST),
            {QStringLiteral("--login"), login, QStringLiteral("--r213"), QStringLiteral("modal")});
        QVERIFY(hospedeiro.waitForStarted());
        EncerrarAoSair encerrar(hospedeiro);

        TelaX x(tela_, hospedeiro.processId());
#define CONFERIR(condicao, etapa) CONFERIR_NA_TELA(x, "jornada_r213", condicao, etapa)

        const QString r213 = x.janela(tituloR213);
        CONFERIR(!r213.isEmpty(), "janela R213");
        x.focar(r213);

        // Company is first in the tab order; the date next: its text selected, typed over.
        x.teclas({QStringLiteral("Tab"), QStringLiteral("ctrl+a")});
        x.digitar(QStringLiteral("12/12/2026"));
        // The destination by keyboard: the first one starting with U.
        x.teclas({QStringLiteral("Tab"), QStringLiteral("U"), QStringLiteral("alt+v")});

        for (const char* abertura : {"primeira", "segunda"}) {
            const QString previa = x.janela(tituloPrevia, 15000);
            CONFERIR(!previa.isEmpty(), abertura);
            // Nothing touched: the first page must show by itself.
            const QImage primeira = esperarPapel(x, previa);
            const Amostra a = amostrar(primeira, areaDaPagina(primeira));
            CONFERIR(a.branco > 0.5 && a.escuros > 0, abertura);

            x.focar(previa);
            // Last page: another page of paper.
            x.teclas({QStringLiteral("ctrl+End")});
            const QImage ultima = esperarPapel(x, previa);
            CONFERIR(amostrar(ultima, areaDaPagina(ultima)).branco > 0.5, "ultima");
            CONFERIR(ultima.copy(areaDaPagina(ultima)) != primeira.copy(areaDaPagina(primeira)),
                     "ultima");

            // Whole page: grey on both sides of the paper.
            x.teclas({QStringLiteral("ctrl+z"), QStringLiteral("Down")});
            const QImage inteira = x.captura(previa);
            const QRect area = areaDaPagina(inteira);
            const QRect esquerda(area.left() + 2, area.center().y() - 20, 20, 40);
            CONFERIR(amostrar(inteira, esquerda).branco == 0.0, "zoom");
            CONFERIR(
                amostrar(inteira, QRect(area.center() - QPoint(10, 10), QSize(20, 20))).branco >
                    0.5,
                "zoom");

            // Esc closes the preview; the report window stays for another run.
            x.teclas({QStringLiteral("Escape")});
            CONFERIR(QTest::qWaitFor([&] { return !x.existe(tituloPrevia); }, 10000), "fechar");
            CONFERIR(x.existe(tituloR213), "fechar");
            x.focar(r213);
            if (QLatin1String(abertura) == QLatin1String("primeira"))
                x.teclas({QStringLiteral("alt+v")});
        }

        // Alt+S closes the report window; the host goes on.
        x.teclas({QStringLiteral("alt+s")});
        CONFERIR(QTest::qWaitFor([&] { return !x.existe(tituloR213); }, 10000), "sair");
#undef CONFERIR
        QCOMPARE(hospedeiro.state(), QProcess::Running);
    }
};

QTEST_MAIN(TstJornadaR213)
#include "tst_jornada_r213.moc"
