// How both search dialogs look before any search: the disabled Localizar button and the font
// family every control draws with.

#include "search/C_PesquisaGlobal7.h"
#include "search/C_PesquisaGlobal7Report.h"

#include <QApplication>
#include <QFontInfo>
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

    // One family for every control, asked for and drawn: the one the other windows use.
    void umaFamiliaDeFonte_data() { adicionarDialogos(); }
    void umaFamiliaDeFonte() {
        QFETCH(Fabrica, fabrica);
        const auto dialogo = fabrica();
        const QString familia = QStringLiteral("Liberation Sans");
        QList<QWidget*> controles = dialogo->findChildren<QWidget*>();
        controles.prepend(dialogo.get());
        for (const QWidget* controle : std::as_const(controles)) {
            const QString nome =
                QLatin1String(controle->metaObject()->className()) + u' ' + controle->objectName();
            QVERIFY2(controle->font().family() == familia, qPrintable(nome));
            QVERIFY2(QFontInfo(controle->font()).family() == familia, qPrintable(nome));
        }
    }
};

QTEST_MAIN(TstAparenciaPesquisa)
#include "tst_aparencia_pesquisa.moc"
