// The exports called in the module's own process, on both stand-in databases: the login text
// reaches the session, the company rules hold, errors are reported (never thrown, never with
// the password), LibExit releases in order and refuses later calls, unload cleans up.

#include "BancoModulo.h"

#include "framework/ObjetosModulo.h"
#include "framework/TratamentoErros.h"
#include "mapping/UMapeamentoDadosParaJSON.h"
#include "module/Exports.h"
#include "module/Modulo.h"
#include "search/C_PesquisaGlobal7.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "session/Global_Library.h"
#include "session/Lookups.h"

#include <QDialog>
#include <QPointer>
#include <QTest>

#include <limits>

using namespace pe;
using teste::BancoModulo;

class TstExportacoes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void cargaCriaObjetosDoModulo();
    void descargaDestroiOQueSobrou();
    void empresaDoLogin_data();
    void empresaDoLogin();
    void dbSyncXERefazAEmpresaPadrao_data() { teste::adicionarDialetos(); }
    void dbSyncXERefazAEmpresaPadrao();
    void loginErradoNaoMostraSenha_data();
    void loginErradoNaoMostraSenha();
    void erroDoServidorNaoEscapa_data() { teste::adicionarDialetos(); }
    void erroDoServidorNaoEscapa();
    void empresaInvalida_data();
    void empresaInvalida();
    void libExitLiberaERecusa();

private:
    QStringList erros_;
};

void TstExportacoes::init() {
    erros_.clear();
    definirReceptorErro([this](const QString& mensagem) { erros_ << mensagem; });
    modulo::carregar();
    QCOMPARE(modulo::estado(), modulo::Estado::Carregado);
}

void TstExportacoes::cleanup() {
    modulo::descarregar();
    restaurarReceptorErro();
}

void TstExportacoes::cargaCriaObjetosDoModulo() {
    QWidget* janela = janelaAplicacao();
    QVERIFY(janela);
    QVERIFY(!janela->isVisible());
    QVERIFY(Global_Library());
    QCOMPARE(Global_Library()->parent(), janela);
    QVERIFY(F_PesquisaGlobal7() && F_PesquisaGlobal7Report());
    QCOMPARE(F_PesquisaGlobal7()->parentWidget(), janela);
    QCOMPARE(F_PesquisaGlobal7Report()->parentWidget(), janela);
    QVERIFY(!Global_Library()->DBXConnection().aberta());
    QVERIFY(MapeamentoLoteAbate() && MapeamentoLadoCarcaca());
    // The test runs under C.UTF-8, whose short format has no separator of its own.
    QCOMPARE(formatoDataCurta(), QStringLiteral("dd/MM/yyyy"));
    QVERIFY(erros_.isEmpty());
}

void TstExportacoes::descargaDestroiOQueSobrou() {
    // A modeless window the module still owns at unload, without LibExit.
    QPointer<QDialog> janelaSemDono = new QDialog(janelaAplicacao());
    janelaSemDono->show();
    QPointer<TGlobal_Library> global = Global_Library();
    QPointer<QWidget> pesquisa = F_PesquisaGlobal7();

    modulo::descarregar();
    QVERIFY(!janelaSemDono && !global && !pesquisa);
    QCOMPARE(Global_Library(), nullptr);
    QCOMPARE(F_PesquisaGlobal7(), nullptr);
    QCOMPARE(F_PesquisaGlobal7Report(), nullptr);
    QCOMPARE(janelaAplicacao(), nullptr);
    QCOMPARE(MapeamentoLoteAbate(), nullptr);
    QCOMPARE(modulo::estado(), modulo::Estado::Descarregado);

    // Loaded again in the same process, the module works as new.
    modulo::carregar();
    QCOMPARE(modulo::estado(), modulo::Estado::Carregado);
    QVERIFY(Global_Library() && F_PesquisaGlobal7() && MapeamentoLoteAbate());
}

void TstExportacoes::empresaDoLogin_data() {
    teste::adicionarColunaDialeto();
    QTest::addColumn<bool>("lfMinusculas"); // lone LF line ends and lower-case names
    QTest::addColumn<QString>("empresa");   // null: no DEFAULT COMPANY line
    QTest::addColumn<int>("esperada");
    for (auto [nome, dialeto] :
         {std::pair{"sqlite", Dialeto::Sqlite}, std::pair{"postgres", Dialeto::Postgres}}) {
        QTest::addRow("%s crlf", nome) << dialeto << false << "12" << 12;
        QTest::addRow("%s minusculas e lf", nome) << dialeto << true << "7" << 7;
        QTest::addRow("%s sem empresa", nome) << dialeto << false << QString() << 0;
        QTest::addRow("%s empresa vazia", nome) << dialeto << false << "" << 0;
    }
}

void TstExportacoes::empresaDoLogin() {
    QFETCH(Dialeto, dialeto);
    QFETCH(bool, lfMinusculas);
    QFETCH(QString, empresa);
    QFETCH(int, esperada);
    PE_EXIGIR_DIALETO(dialeto);
    BancoModulo banco(dialeto);
    QByteArray login = banco.login(empresa);
    if (lfMinusculas) {
        login.replace("\r\n", "\n");
        for (const char* chave : {"SERVER NAME=", "USER NAME=", "PASSWORD=", "DEFAULT COMPANY="})
            login.replace(chave, QByteArray(chave).toLower());
    }

    DBSyncXE(0, 0, login.constData());
    QVERIFY2(erros_.isEmpty(), qPrintable(erros_.join(u'\n')));
    QVERIFY(Global_Library()->DBXConnection().aberta());
    QCOMPARE(GetEmpresaAtual(), esperada);
    // The password, "=" included, reached the connection whole.
    QCOMPARE(Global_Library()->DBXConnection().parametros().valor(QStringLiteral("Password")),
             banco.banco.senha());
}

void TstExportacoes::dbSyncXERefazAEmpresaPadrao() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    BancoModulo banco(dialeto);
    const QByteArray login = banco.login(QStringLiteral("1"));
    DBSyncXE(0, 0, login.constData());
    SetEmpresa(7);
    QCOMPARE(GetEmpresaAtual(), 7);
    // The same login again: the session is opened again and selects the default company.
    DBSyncXE(0, 0, login.constData());
    QCOMPARE(GetEmpresaAtual(), 1);
    QVERIFY2(erros_.isEmpty(), qPrintable(erros_.join(u'\n')));
}

void TstExportacoes::loginErradoNaoMostraSenha_data() {
    teste::adicionarColunaDialeto();
    QTest::addColumn<QString>("servidor"); // replaces the SERVER NAME; %1: the wrong password
    QTest::addColumn<QString>("usuario");  // replaces the USER NAME when not empty
    QTest::addColumn<bool>("senhaErrada"); // the wrong password as PASSWORD (else the right one)
    QTest::newRow("sqlite: senha errada") << Dialeto::Sqlite << QString() << QString() << true;
    // The stand-in names the missing file in its message.
    QTest::newRow("sqlite: senha no caminho")
        << Dialeto::Sqlite << QStringLiteral("sqlite:/nao/existe/%1/erp.sqlite") << QString()
        << true;
    QTest::newRow("sqlite: senha na uri do servidor")
        << Dialeto::Sqlite << QStringLiteral("sqlite://x:%1@h/nao/existe/erp.sqlite") << QString()
        << false;
    // The throwaway cluster trusts every password: an unknown user fails the login there.
    QTest::newRow("postgres: usuario desconhecido")
        << Dialeto::Postgres << QString() << QStringLiteral("ninguem_aqui") << true;
}

void TstExportacoes::loginErradoNaoMostraSenha() {
    QFETCH(Dialeto, dialeto);
    QFETCH(QString, servidor);
    QFETCH(QString, usuario);
    QFETCH(bool, senhaErrada);
    PE_EXIGIR_DIALETO(dialeto);
    BancoModulo banco(dialeto);
    const QString errada = QStringLiteral("Nao=Mostrar42");
    QByteArray login = senhaErrada ? banco.loginComSenha(errada) : banco.login();
    if (!servidor.isEmpty())
        login.replace(banco.banco.servidor().toUtf8(), servidor.arg(errada).toUtf8());
    if (!usuario.isEmpty())
        login.replace(banco.banco.usuario().toUtf8(), usuario.toUtf8());
    DBSyncXE(0, 0, login.constData());
    QCOMPARE(erros_.size(), 1);
    QVERIFY2(!erros_.first().contains(errada), qPrintable(erros_.first()));
    QVERIFY(!Global_Library()->DBXConnection().aberta());

    // The module stays usable: the right login works afterwards.
    erros_.clear();
    DBSyncXE(0, 0, banco.login(QStringLiteral("12")).constData());
    QVERIFY2(erros_.isEmpty(), qPrintable(erros_.join(u'\n')));
    QCOMPARE(GetEmpresaAtual(), 12);
}

void TstExportacoes::erroDoServidorNaoEscapa() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    BancoModulo banco(dialeto);
    DBSyncXE(0, 0, banco.login(QStringLiteral("12")).constData());
    SetEmpresa(-1); // the server refuses it
    QCOMPARE(erros_.size(), 1);
    QVERIFY2(erros_.first().contains(QStringLiteral("empresa inválida")),
             qPrintable(erros_.first()));
    QCOMPARE(GetEmpresaAtual(), 12);
    SetEmpresa(7);
    QCOMPARE(GetEmpresaAtual(), 7);
    QCOMPARE(erros_.size(), 1);
}

void TstExportacoes::empresaInvalida_data() {
    teste::adicionarColunaDialeto();
    QTest::addColumn<QString>("empresaLogin"); // DEFAULT COMPANY; empty: 12, then SetEmpresa
    QTest::addColumn<double>("codigo");        // for SetEmpresa
    QTest::addColumn<int>("esperada");         // the session's company afterwards
    const double infinito = std::numeric_limits<double>::infinity();
    for (auto [nome, dialeto] :
         {std::pair{"sqlite", Dialeto::Sqlite}, std::pair{"postgres", Dialeto::Postgres}}) {
        // A refused default company leaves the new session without one.
        QTest::addRow("%s login 1e308", nome) << dialeto << "1e308" << 0.0 << 0;
        QTest::addRow("%s login -1e308", nome) << dialeto << "-1e308" << 0.0 << 0;
        QTest::addRow("%s login 2^31", nome) << dialeto << "2147483648" << 0.0 << 0;
        QTest::addRow("%s login inf", nome) << dialeto << "inf" << 0.0 << 0;
        // Nobody chose company 2 or 0 for these.
        QTest::addRow("%s login 1,5", nome) << dialeto << "1,5" << 0.0 << 0;
        QTest::addRow("%s login 1.5", nome) << dialeto << "1.5" << 0.0 << 0;
        QTest::addRow("%s login doze", nome) << dialeto << "doze" << 0.0 << 0;
        QTest::addRow("%s login espaço", nome) << dialeto << " 12" << 0.0 << 0;
        // A refused SetEmpresa keeps the company the session had.
        QTest::addRow("%s SetEmpresa 1e308", nome) << dialeto << "" << 1e308 << 12;
        QTest::addRow("%s SetEmpresa 2^31 - 0,5", nome) << dialeto << "" << 2147483647.5 << 12;
        QTest::addRow("%s SetEmpresa infinito", nome) << dialeto << "" << infinito << 12;
        QTest::addRow("%s SetEmpresa 0,4", nome) << dialeto << "" << 0.4 << 12;
        QTest::addRow("%s SetEmpresa 7,5", nome) << dialeto << "" << 7.5 << 12;
        QTest::addRow("%s SetEmpresa nan", nome)
            << dialeto << "" << std::numeric_limits<double>::quiet_NaN() << 12;
    }
}

// A code that no company code can be (a fraction, beyond 32 bits, no number) is refused in one
// line, never turned into some other company (1e308 read back as -2147483648, 1,5 as 2).
void TstExportacoes::empresaInvalida() {
    QFETCH(Dialeto, dialeto);
    QFETCH(QString, empresaLogin);
    QFETCH(double, codigo);
    QFETCH(int, esperada);
    PE_EXIGIR_DIALETO(dialeto);
    BancoModulo banco(dialeto);
    if (empresaLogin.isEmpty()) {
        DBSyncXE(0, 0, banco.login(QStringLiteral("12")).constData());
        QVERIFY2(erros_.isEmpty(), qPrintable(erros_.join(u'\n')));
        SetEmpresa(codigo);
    } else {
        DBSyncXE(0, 0, banco.login(empresaLogin).constData());
    }
    QCOMPARE(erros_.size(), 1);
    QVERIFY2(erros_.first().contains(QStringLiteral("Código de empresa inválido")),
             qPrintable(erros_.first()));
    QCOMPARE(GetEmpresaAtual(), esperada);
}

void TstExportacoes::libExitLiberaERecusa() {
    QPointer<TGlobal_Library> global = Global_Library();
    QPointer<QDialog> pesquisa = F_PesquisaGlobal7();
    QPointer<QDialog> pesquisaReport = F_PesquisaGlobal7Report();
    LibExit();
    QVERIFY(!global && !pesquisa && !pesquisaReport);
    QCOMPARE(Global_Library(), nullptr);
    QCOMPARE(F_PesquisaGlobal7(), nullptr);
    QCOMPARE(F_PesquisaGlobal7Report(), nullptr);
    LibExit();
    QVERIFY(erros_.isEmpty());

    SetEmpresa(1);
    DBSyncXE(0, 0, "SERVER NAME=sqlite:/nada\r\n");
    Ex_F_RControlePreEmbarqueV3(0, 1);
    QCOMPARE(erros_.size(), 3);
    QVERIFY2(erros_[0].contains(QStringLiteral("SetEmpresa")) &&
                 erros_[0].contains(QStringLiteral("LibExit")),
             qPrintable(erros_[0]));
    QVERIFY2(erros_[1].contains(QStringLiteral("DBSyncXE")), qPrintable(erros_[1]));
    QCOMPARE(erros_[2], QStringLiteral("Ex_F_RControlePreEmbarqueV3 recusada: o módulo já foi "
                                       "encerrado por LibExit."));
    QCOMPARE(modulo::estado(), modulo::Estado::Encerrado);
}

QTEST_MAIN(TstExportacoes)
#include "tst_exportacoes.moc"
