// erp-host driven with real key strokes and clicks: the typed login reaches the module whole,
// the company switch and a wrong login behave, the report buttons follow the module's exports,
// and closing the module unloads it.

#include "BancoModulo.h"
#include "CapturaErro.h"
#include "JanelaHospedeiro.h"
#include "Versao.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>

#include <dlfcn.h>

using erphost::JanelaHospedeiro;

class TstErpHost : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loginDigitado_data() { pe::teste::adicionarDialetos(); }
    void loginDigitado();
    void versaoNaBarraDeStatus();
    void senhaDoEndereco();
};

namespace {

template <typename T> T* filho(QWidget& janela, const char* nome) {
    T* w = janela.findChild<T*>(QLatin1String(nome));
    if (!w)
        qFatal("erp-host has no %s", nome);
    return w;
}

void digitar(QWidget& janela, const char* campo, const QString& texto) {
    auto* edicao = filho<QLineEdit>(janela, campo);
    edicao->clear();
    QTest::keyClicks(edicao, texto);
}

bool exportaRelatorio() {
    void* modulo = dlopen(PE_MODULO_SO, RTLD_NOW | RTLD_NOLOAD);
    if (!modulo)
        return false;
    const bool tem = dlsym(modulo, "Ex_F_RControlePreEmbarqueV3") != nullptr;
    dlclose(modulo);
    return tem;
}

} // namespace

void TstErpHost::loginDigitado() {
    QFETCH(pe::Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    pe::teste::BancoModulo banco(dialeto);
    JanelaHospedeiro janela(QStringLiteral(PE_MODULO_SO));
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QCOMPARE(filho<QPushButton>(janela, "r213Modal")->isEnabled(), exportaRelatorio());
    QCOMPARE(filho<QPushButton>(janela, "r213NaoModal")->isEnabled(), exportaRelatorio());

    digitar(janela, "servidor", banco.banco.servidor());
    digitar(janela, "usuario", banco.banco.usuario());
    digitar(janela, "senha", banco.banco.senha()); // holds "="
    digitar(janela, "empresaPadrao", QStringLiteral("12"));
    {
        pe::teste::CapturaErro captura;
        // Enter in the login's last field connects, as the button does.
        QTest::keyClick(filho<QLineEdit>(janela, "empresaPadrao"), Qt::Key_Return);
        auto* empresa = filho<QSpinBox>(janela, "empresa");
        QCOMPARE(empresa->value(), 12);
        empresa->selectAll();
        QTest::keyClicks(empresa, QStringLiteral("7"));
        QTest::mouseClick(filho<QPushButton>(janela, "trocarEmpresa"), Qt::LeftButton);
        const QByteArray erros = captura.texto();
        QVERIFY2(erros.isEmpty(), erros.constData());
    }
    {
        pe::teste::CapturaErro captura;
        // An unknown user: the throwaway PostgreSQL cluster trusts every password.
        digitar(janela, "usuario", QStringLiteral("ninguem_aqui"));
        digitar(janela, "senha", QStringLiteral("Nao=Mostrar42"));
        QTest::mouseClick(filho<QPushButton>(janela, "conectar"), Qt::LeftButton);
        const QByteArray erros = captura.texto();
        QCOMPARE(erros.count('\n'), 1);
        QVERIFY2(!erros.contains("Nao=Mostrar42"), erros.constData());
    }

    QTest::mouseClick(filho<QPushButton>(janela, "encerrar"), Qt::LeftButton);
    QVERIFY(!dlopen(PE_MODULO_SO, RTLD_NOW | RTLD_NOLOAD));
    QVERIFY(!filho<QPushButton>(janela, "conectar")->isEnabled());
    QVERIFY(!filho<QPushButton>(janela, "trocarEmpresa")->isEnabled());
    QVERIFY(!filho<QPushButton>(janela, "r213Modal")->isEnabled());
}

// An administrator reads the running version off the window, next to the module's messages.
void TstErpHost::versaoNaBarraDeStatus() {
    JanelaHospedeiro janela(QStringLiteral(PE_MODULO_SO));
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    const auto* versao = filho<QLabel>(janela, "versao");
    QVERIFY(janela.statusBar()->isAncestorOf(versao));
    QVERIFY(versao->isVisible());
    QCOMPARE(versao->text(), QStringLiteral("preembarque " PE_VERSAO));
}

// An address that carries its password shows it nowhere: not in the Servidor field, not in the
// status bar, not in the module's error; the password moves to the masked field and still
// reaches the module.
void TstErpHost::senhaDoEndereco() {
    JanelaHospedeiro janela(QStringLiteral(PE_MODULO_SO));
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    janela.preencherLogin("SERVER NAME=postgresql://DEMO:s3gr%40do@127.0.0.1:1/erp\r\n"
                          "USER NAME=DEMO\r\n");
    QCOMPARE(filho<QLineEdit>(janela, "servidor")->text(),
             QStringLiteral("postgresql://DEMO@127.0.0.1:1/erp"));
    QCOMPARE(filho<QLineEdit>(janela, "senha")->text(), QStringLiteral("s3gr@do"));

    digitar(janela, "servidor", QStringLiteral("postgresql://DEMO:outra@127.0.0.1:1/erp"));
    pe::teste::CapturaErro captura;
    QTest::mouseClick(filho<QPushButton>(janela, "conectar"), Qt::LeftButton);
    const QByteArray erros = captura.texto();
    QCOMPARE(erros.count('\n'), 1);
    const QString situacao = filho<QLabel>(janela, "situacao")->text();
    for (const QString& texto :
         {QString::fromUtf8(erros), situacao, filho<QLineEdit>(janela, "servidor")->text()}) {
        QVERIFY2(!texto.contains(QLatin1String("outra")), qPrintable(texto));
        QVERIFY2(!texto.contains(QLatin1String("s3gr")), qPrintable(texto));
    }
    QVERIFY2(situacao.contains(QLatin1String("postgresql://DEMO@127.0.0.1:1/erp")),
             qPrintable(situacao));
}

QTEST_MAIN(TstErpHost)
#include "tst_erp_host.moc"
