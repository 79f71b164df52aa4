// A Qt host loads the module with dlopen, as a Qt ERP would: the module uses the host's
// application object, keeps its hidden window among the host's top-level widgets only while it
// is loaded, and survives load, DBSyncXE, SetEmpresa, LibExit and unload twice in one process.

#include "BancoModulo.h"
#include "CapturaErro.h"

#include <QApplication>
#include <QTest>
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
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("AplicacaoPreEmbarque"))
            return true;
    }
    return false;
}

int janelasR213() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->inherits("pe::TF_RControlePreEmbarqueV3");
    return n;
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

QTEST_MAIN(TstHospedeiroQt)
#include "tst_hospedeiro_qt.moc"
