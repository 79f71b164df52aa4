// A Qt host loads the module with dlopen, as a Qt ERP would: the module uses the host's
// application object, keeps its hidden window among the host's top-level widgets only while it
// is loaded, and survives load, DBSyncXE, SetEmpresa, LibExit and unload twice in one process.
// A modeless report window that outlives LibExit answers a run with a message, never with the
// session it no longer has (run it under AddressSanitizer).

#include "BancoModulo.h"
#include "CapturaErro.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <dlfcn.h>

#include <cstdint>
#include <memory>

namespace {

using DBSyncXE_t = void (*)(std::int32_t, std::int32_t, const char*);
using SetEmpresa_t = void (*)(double);
using LibExit_t = void (*)();
using Relatorio_t = void (*)(std::int32_t, std::uint8_t);

bool temJanelaDoModulo() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("AplicacaoPreEmbarque"))
            return true;
    return false;
}

QList<QWidget*> janelasAbertasR213() {
    QList<QWidget*> janelas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("pe::TF_RControlePreEmbarqueV3"))
            janelas << w;
    return janelas;
}

int janelasR213() {
    return int(janelasAbertasR213().size());
}

// Unloads the module also when a check fails, so the next data row loads it afresh.
struct Descarregar {
    void operator()(void* modulo) const { dlclose(modulo); }
};
using ModuloAberto = std::unique_ptr<void, Descarregar>;

} // namespace

class TstHospedeiroQt : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cicloCompleto_data();
    void cicloCompleto();
    void janelaDepoisDeLibExit_data();
    void janelaDepoisDeLibExit();
};

void TstHospedeiroQt::cicloCompleto_data() {
    pe::teste::adicionarDialetos();
}

void TstHospedeiroQt::cicloCompleto() {
    QFETCH(pe::Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    pe::teste::BancoModulo banco(dialeto);
    const QByteArray login = banco.login();
    QCoreApplication* aplicacao = QCoreApplication::instance();

    for (int volta = 1; volta <= 2; ++volta) {
        ModuloAberto aberto(dlopen(PE_MODULO_SO, RTLD_NOW | RTLD_LOCAL));
        void* modulo = aberto.get();
        QVERIFY2(modulo, dlerror());
        QVERIFY(temJanelaDoModulo());
        QCOMPARE(QCoreApplication::instance(), aplicacao);
        auto dbSync = reinterpret_cast<DBSyncXE_t>(dlsym(modulo, "DBSyncXE"));
        auto setEmpresa = reinterpret_cast<SetEmpresa_t>(dlsym(modulo, "SetEmpresa"));
        auto libExit = reinterpret_cast<LibExit_t>(dlsym(modulo, "LibExit"));
        QVERIFY(dbSync && setEmpresa && libExit);

        auto relatorio =
            reinterpret_cast<Relatorio_t>(dlsym(modulo, "Ex_F_RControlePreEmbarqueV3"));

        pe::teste::CapturaErro captura;
        dbSync(0, 0, login.constData());
        setEmpresa(1);
        if (relatorio) {
            relatorio(0, 0);
            relatorio(0, 0);
        }
        libExit();
        libExit();
        const QByteArray erros = captura.texto();
        QVERIFY2(erros.isEmpty(), erros.constData());
        // Modeless report windows outlive LibExit; the unload takes them.
        QCOMPARE(janelasR213(), relatorio ? 2 : 0);

        QCOMPARE(dlclose(aberto.release()), 0);
        QVERIFY(!dlopen(PE_MODULO_SO, RTLD_NOW | RTLD_NOLOAD));
        QVERIFY(!temJanelaDoModulo());
        QCOMPARE(janelasR213(), 0);
        QCOMPARE(QCoreApplication::instance(), aplicacao);
    }
}

void TstHospedeiroQt::janelaDepoisDeLibExit_data() {
    pe::teste::adicionarColunaDialeto();
    QTest::addColumn<QString>("botao");
    for (auto [nome, dialeto] :
         {std::pair{"sqlite", pe::Dialeto::Sqlite}, std::pair{"postgres", pe::Dialeto::Postgres}}) {
        QTest::addRow("%s visualiza", nome) << dialeto << QStringLiteral("B_Visualiza");
        QTest::addRow("%s imprime", nome) << dialeto << QStringLiteral("B_Imprime");
    }
}

void TstHospedeiroQt::janelaDepoisDeLibExit() {
    QFETCH(pe::Dialeto, dialeto);
    QFETCH(QString, botao);
    PE_EXIGIR_DIALETO(dialeto);
    pe::teste::BancoModulo banco(dialeto);
    const QByteArray login = banco.login();

    ModuloAberto aberto(dlopen(PE_MODULO_SO, RTLD_NOW | RTLD_LOCAL));
    void* modulo = aberto.get();
    QVERIFY2(modulo, dlerror());
    auto dbSync = reinterpret_cast<DBSyncXE_t>(dlsym(modulo, "DBSyncXE"));
    auto libExit = reinterpret_cast<LibExit_t>(dlsym(modulo, "LibExit"));
    auto relatorio = reinterpret_cast<Relatorio_t>(dlsym(modulo, "Ex_F_RControlePreEmbarqueV3"));
    QVERIFY(dbSync && libExit && relatorio);

    pe::teste::CapturaErro antes;
    dbSync(0, 0, login.constData());
    relatorio(0, 0);
    const QByteArray abertura = antes.texto();
    QVERIFY2(abertura.isEmpty(), abertura.constData());
    const QList<QWidget*> janelas = janelasAbertasR213();
    QCOMPARE(janelas.size(), 1);
    QWidget* janela = janelas.first();
    auto* empresa = janela->findChild<QComboBox*>(QStringLiteral("DBLookupComboBoxEmpresa"));
    auto* destino = janela->findChild<QComboBox*>(QStringLiteral("DBLookupComboBox1"));
    auto* executar = janela->findChild<QToolButton*>(botao);
    QVERIFY(empresa && destino && executar);
    // The test database has no companies or destinations: any keys will do, the run only has
    // to reach the database.
    for (QComboBox* lista : {empresa, destino}) {
        lista->addItem(QStringLiteral("1"), 1.0);
        lista->setCurrentIndex(lista->count() - 1);
    }

    libExit();
    pe::teste::CapturaErro depois;
    QTest::mouseClick(executar, Qt::LeftButton);
    const QByteArray erro = depois.texto();
    QCOMPARE(erro.count('\n'), 1);
    QVERIFY2(erro.contains("LibExit"), erro.constData());
    // Still there, and a second click is answered the same way.
    QVERIFY(janela->isVisible());
    pe::teste::CapturaErro deNovo;
    QTest::mouseClick(executar, Qt::LeftButton);
    QCOMPARE(deNovo.texto(), erro);

    QCOMPARE(dlclose(aberto.release()), 0);
    QCOMPARE(janelasR213(), 0);
}

QTEST_MAIN(TstHospedeiroQt)
#include "tst_hospedeiro_qt.moc"
