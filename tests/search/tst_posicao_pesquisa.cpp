// Where both search dialogs open on a real X server (the offscreen platform places windows
// exactly where asked and cannot show a misplaced one): centred on the screen, or over the
// parent's window when there is one, and always whole on the screen.

#include "AmbientePesquisa.h"
#include "search/C_PesquisaGlobal7.h"
#include "search/C_PesquisaGlobal7Report.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <memory>

using namespace pe;
using namespace pe::teste;

namespace {

std::unique_ptr<DialogoPesquisa> criar(bool multipla, QWidget* pai) {
    if (multipla)
        return std::make_unique<TF_PesquisaGlobal7Report>(pai);
    return std::make_unique<TF_PesquisaGlobal7>(pai);
}

// Opens the dialog on the item table; the test's steps run once it shows.
void abrir(DialogoPesquisa& dialogo) {
    if (auto* simples = qobject_cast<TF_PesquisaGlobal7*>(&dialogo)) {
        simples->Open(sqlItens, 1, 2, 3, pgStyle::pgWordSearch, QStringLiteral("CODIGO"));
        return;
    }
    auto& multipla = static_cast<TF_PesquisaGlobal7Report&>(dialogo);
    multipla.parametrosPesquisa.Sql = sqlItens;
    multipla.Open();
}

} // namespace

class TstPosicaoPesquisa : public QObject {
    Q_OBJECT

    std::unique_ptr<AmbientePesquisa> ambiente_;

private Q_SLOTS:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("PE_TEST_DISPLAY is not set: no X server (scripts/test.sh starts one)");
        ambiente_ = std::make_unique<AmbientePesquisa>(Dialeto::Sqlite);
        ambiente_->ativar();
    }
    void cleanupTestCase() { ambiente_.reset(); }

    void abreCentralizado_data() {
        QTest::addColumn<bool>("multipla");
        QTest::addColumn<bool>("comPai");
        QTest::addColumn<QRect>("quadroPai");
        const QRect meio(30, 40, 700, 500);
        const QRect canto(0, 0, 200, 100);
        QTest::newRow("simples sem pai") << false << false << meio;
        QTest::newRow("simples sobre o pai") << false << true << meio;
        QTest::newRow("simples sobre pai pequeno no canto") << false << true << canto;
        QTest::newRow("multipla sem pai") << true << false << meio;
        QTest::newRow("multipla sobre o pai") << true << true << meio;
        QTest::newRow("multipla sobre pai pequeno no canto") << true << true << canto;
    }
    void abreCentralizado() {
        QFETCH(bool, multipla);
        QFETCH(bool, comPai);
        QFETCH(QRect, quadroPai);
        QWidget pai;
        pai.setGeometry(quadroPai);
        if (comPai) {
            pai.show();
            QVERIFY(QTest::qWaitForWindowExposed(&pai));
        }
        const auto dialogo = criar(multipla, comPai ? &pai : nullptr);
        QPoint centro, esperado;
        QRect quadro, tela;
        Roteiro roteiro(*dialogo, [&] {
            QVERIFY(QTest::qWaitForWindowExposed(dialogo.get()));
            quadro = dialogo->frameGeometry();
            tela = dialogo->screen()->availableGeometry();
            centro = quadro.center();
            esperado = comPai ? pai.frameGeometry().center()
                              : dialogo->screen()->availableGeometry().center();
        });
        abrir(*dialogo);
        QVERIFY(roteiro.executou);
        // Whole on the screen, even over a parent too small to centre on.
        QVERIFY(tela.contains(quadro));
        if (quadroPai.width() < quadro.width())
            return;
        QVERIFY2((centro - esperado).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("centre (%1, %2), expected (%3, %4)")
                                .arg(centro.x())
                                .arg(centro.y())
                                .arg(esperado.x())
                                .arg(esperado.y())));
    }
};

// The X server of the journeys, when the test command started one.
int main(int argc, char** argv) {
    const QByteArray tela = qgetenv("PE_TEST_DISPLAY");
    if (!tela.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", tela);
    }
    QApplication aplicacao(argc, argv);
    TstPosicaoPesquisa teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_posicao_pesquisa.moc"
