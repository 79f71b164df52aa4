// How both search dialogs look before any search: the disabled Localizar button.

#include "search/C_PesquisaGlobal7.h"
#include "search/C_PesquisaGlobal7Report.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace pe;

namespace {

using Fabrica = std::function<std::unique_ptr<DialogoPesquisa>()>;

const Fabrica simples = [] { return std::make_unique<TF_PesquisaGlobal7>(nullptr); };
const Fabrica multipla = [] { return std::make_unique<TF_PesquisaGlobal7Report>(nullptr); };

void adicionarDialogos() {
    QTest::addColumn<Fabrica>("fabrica");
    QTest::newRow("selecao simples") << simples;
    QTest::newRow("selecao multipla") << multipla;
}

} // namespace

Q_DECLARE_METATYPE(Fabrica)

class TstAparenciaPesquisa : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Enabled, the button's text is navy; disabled, it greys as every disabled button does.
    void localizarDesabilitado_data() { adicionarDialogos(); }
    void localizarDesabilitado() {
        QFETCH(Fabrica, fabrica);
        const auto dialogo = fabrica();
        auto* botao = dialogo->findChild<QToolButton*>(QStringLiteral("B_Localiza"));
        QVERIFY(botao);
        QVERIFY(!botao->isEnabled());
        const QPalette& paleta = botao->palette();
        const QColor marinho(0, 0, 128);
        QCOMPARE(paleta.color(QPalette::Active, QPalette::ButtonText), marinho);
        QCOMPARE(paleta.color(QPalette::Inactive, QPalette::ButtonText), marinho);
        QCOMPARE(paleta.color(QPalette::Disabled, QPalette::ButtonText),
                 QApplication::palette(botao).color(QPalette::Disabled, QPalette::ButtonText));
        QVERIFY(paleta.color(QPalette::Disabled, QPalette::ButtonText) != marinho);
    }
};

QTEST_MAIN(TstAparenciaPesquisa)
#include "tst_aparencia_pesquisa.moc"
