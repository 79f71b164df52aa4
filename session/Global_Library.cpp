#include "session/Global_Library.h"

#include "base/Erros.h"

#include "session/CodigoEmpresa.h"
#include "session/Configuracao.h"
#include "session/Consulta.h"
#include "session/LogNotificacao.h"

namespace pe {

namespace {

TGlobal_Library* instancia = nullptr;

const QString prefixoSql = QStringLiteral("/session");

// "DEFAULT COMPANY": 0 when missing; otherwise a whole number, and anything else is refused
// rather than read as some company nobody chose ("1,5" as 2, "1.5" as 0).
double empresaPadrao(const Conexao& conexao) {
    const QString texto = conexao.parametros().valor(QStringLiteral("DEFAULT COMPANY"));
    return texto.isEmpty() ? 0.0 : codigoEmpresaDoTexto(texto);
}

} // namespace

TGlobal_Library::TGlobal_Library(QObject* parent)
    : QObject(parent), DBXConnection_(new Conexao(QStringLiteral("OracleConnection"), this)),
      SQLconectionThreads_(new Conexao(QStringLiteral("OracleConnection"), this)) {
    Conexao& sessao = *DBXConnection_;
    sessao.definirParametro(QStringLiteral("DriverID"), QStringLiteral("Ora"));
    sessao.definirParametro(QStringLiteral("Database"), Configuracao::bancoPadrao());
    sessao.definirParametro(QStringLiteral("User_Name"), Configuracao::usuarioPadrao());
    sessao.definirParametro(QStringLiteral("Password"), Configuracao::senhaPadrao());
    sessao.usaMapeamentoTipos = true;
    // A login without SERVER NAME falls back on the settings' default database, as the message
    // that asks for it promises.
    sessao.antesDeConectar = [](Conexao& c) {
        if (!c.parametros().valor(QStringLiteral("Database")).isEmpty())
            return;
        try {
            c.definirParametro(QStringLiteral("Database"),
                               Configuracao::exigir(QStringLiteral("padrao/banco"),
                                                    "PREEMBARQUE_DEFAULT_DATABASE"));
        } catch (const Erro& erro) {
            throw Erro(QStringLiteral("Nenhum banco de dados foi informado: o login não tem "
                                      "SERVER NAME. %1")
                           .arg(erro.mensagem()));
        }
    };
    sessao.aposConectar = [this](Conexao& c) { DBXConnectionAfterConnect(c); };

    Conexao& worker = *SQLconectionThreads_;
    const QList<QPair<QString, QString>> iniciais = {
        {QStringLiteral("DataBase"), QStringLiteral("Database Name")},
        {QStringLiteral("User_Name"), QStringLiteral("user")},
        {QStringLiteral("Password"), QStringLiteral("password")},
        {QStringLiteral("DriverName"), QStringLiteral("Oracle")},
        {QStringLiteral("RowsetSize"), QStringLiteral("20")},
        {QStringLiteral("BlobSize"), QStringLiteral("-1")},
        {QStringLiteral("ErrorResourceFile"), QString()},
        {QStringLiteral("Oracle TransIsolation"), QStringLiteral("ReadCommited")},
        {QStringLiteral("OS Authentication"), QStringLiteral("False")},
        {QStringLiteral("Multiple Transaction"), QStringLiteral("False")},
        {QStringLiteral("Trim Char"), QStringLiteral("False")},
    };
    for (const auto& [nome, valor] : iniciais)
        worker.definirParametro(nome, valor);
    worker.antesDeConectar = [this](Conexao& c) { SQLconectionThreadsBeforeConnect(c); };
    FormCreate();
}

TGlobal_Library::~TGlobal_Library() {
    if (instancia == this)
        instancia = nullptr;
}

void TGlobal_Library::FormCreate() {
    SQLconectionThreads_->fechar();
}

Conexao& TGlobal_Library::DBXConnection() {
    return *DBXConnection_;
}

Conexao& TGlobal_Library::SQLconectionThreads() {
    return *SQLconectionThreads_;
}

bool TGlobal_Library::ePDVOFFLine() const {
    return FePDVOFFLine;
}

void TGlobal_Library::setEPDVOFFLine(bool valor) {
    FePDVOFFLine = valor;
}

void TGlobal_Library::DBXConnectionAfterConnect(Conexao& Sender) {
    if (FePDVOFFLine)
        return;
    Consulta papel = Consulta::doRecurso(Sender, prefixoSql, QStringLiteral("SetRole"));
    papel.definirTexto(QStringLiteral("senha"), Configuracao::senhaPapel());
    papel.executar();
    // A wrong password is answered false, never raised on the server: a failing statement's
    // text, with the password in it, would go to the server's log.
    if (!papel.proxima() || !papel.valor(0).toBool())
        throw ErroBanco(
            QStringLiteral("ORA-01979: senha ausente ou inválida para a função NORVA_USER"));
    Consulta::doRecurso(Sender, prefixoSql, QStringLiteral("SetNlsParameters")).executar();
    Consulta empresa = Consulta::doRecurso(Sender, prefixoSql, QStringLiteral("SetEmpresa"));
    empresa.definirNumero(QStringLiteral("empresa"), empresaPadrao(Sender));
    empresa.executar();
}

void TGlobal_Library::SQLconectionThreadsAfterConnect(Conexao& Sender) {
    DBXConnectionAfterConnect(Sender);
}

void TGlobal_Library::SQLconectionThreadsBeforeConnect(Conexao& Sender) {
    if (!FePDVOFFLine) {
        Sender.substituirParametros(DBXConnection_->parametros());
    } else {
        const ParametrosConexao& sessao = DBXConnection_->parametros();
        const QString empresa = sessao.valor(QStringLiteral("DEFAULT COMPANY"));
        Sender.definirParametro(QStringLiteral("DriverName"), QStringLiteral("Oracle (Core Lab)"));
        Sender.definirParametro(QStringLiteral("ConnectionName"),
                                QStringLiteral("Oracle (Core Lab)"));
        Sender.definirParametro(QStringLiteral("LibraryName"), QStringLiteral("dbexpoda.dll"));
        Sender.definirParametro(QStringLiteral("GetDriverFunc"), QStringLiteral("getSQLDriverORA"));
        Sender.definirParametro(QStringLiteral("DATABASE"),
                                sessao.valor(QStringLiteral("DATABASE")));
        Sender.definirParametro(QStringLiteral("USER_NAME"), QStringLiteral("NORVA$PDV"));
        Sender.definirParametro(QStringLiteral("PASSWORD"), Configuracao::senhaOffline());
        if (!empresa.isEmpty())
            Sender.definirParametro(QStringLiteral("DEFAULT COMPANY"), empresa);
    }
    Sender.definirParametro(QStringLiteral("EnableBCD"), QStringLiteral("False"));
}

void TGlobal_Library::SetEmpresa(double codigo_empresa) {
    exigirCodigoEmpresa(codigo_empresa);
    Consulta q = Consulta::doRecurso(*DBXConnection_, prefixoSql, QStringLiteral("SetEmpresa"));
    q.definirNumero(QStringLiteral("empresa"), codigo_empresa);
    q.executar();
}

void TGlobal_Library::SaveLog(const QString& msg, const QString& Nome) {
    gravarNotificacao(pastaLog(), QDateTime::currentDateTime(), msg, Nome);
}

TGlobal_Library* Global_Library() {
    return instancia;
}

void definirGlobal_Library(TGlobal_Library* novaInstancia) {
    instancia = novaInstancia;
}

} // namespace pe
