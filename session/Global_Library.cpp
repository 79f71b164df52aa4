#include "session/Global_Library.h"

#include "base/Erros.h"

#include "session/CodigoEmpresa.h"
#include "session/ConexaoTrabalho.h"
#include "session/Configuracao.h"
#include "session/Consulta.h"
#include "session/LogNotificacao.h"
#include "session/Transacao.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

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
    sessao.aoIniciarTransacao = [this](Conexao& c) { iniciarUnidade(c); };

    Conexao& worker = *SQLconectionThreads_;
    iniciarConexaoTrabalho(worker);
    worker.antesDeConectar = [this](Conexao& c) { SQLconectionThreadsBeforeConnect(c); };
    worker.aoIniciarTransacao = [this](Conexao& c) { iniciarUnidade(c); };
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
    empresas_.insert(&Sender, empresaPadrao(Sender));
    semPapel_.remove(&Sender);
    if (Sender.dialeto() == Dialeto::Postgres) {
        // The session itself keeps nothing: each transaction sets it up (iniciarUnidade). One
        // empty transaction proves the role password now, as the opening always did.
        try {
            Transacao(Sender).concluir();
        } catch (const ErroBanco&) {
            // The session runs on without the role until it is opened again.
            semPapel_.insert(&Sender);
            throw;
        }
        return;
    }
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

// A challenge of the server answered with the role password, the role password never sent.
void TGlobal_Library::iniciarUnidade(Conexao& Sender) {
    // Only on a connection that ran the session initialisation, and proved the password then.
    if (FePDVOFFLine || !empresas_.contains(&Sender) || semPapel_.contains(&Sender))
        return;
    Consulta desafio = Consulta::doRecurso(Sender, prefixoSql, QStringLiteral("Desafio"));
    desafio.executar();
    if (!desafio.proxima())
        throw ErroBanco(QStringLiteral("O servidor não propôs o desafio do papel NORVA_USER."));
    const QByteArray texto = desafio.valor(0).toString().toUtf8();
    const QByteArray chave = QMessageAuthenticationCode::hash(desafio.valor(1).toString().toUtf8(),
                                                              Configuracao::senhaPapel().toUtf8(),
                                                              QCryptographicHash::Sha256);
    Consulta unidade = Consulta::doRecurso(Sender, prefixoSql, QStringLiteral("IniciarUnidade"));
    unidade.definirTexto(QStringLiteral("desafio"), QString::fromUtf8(texto));
    unidade.definirTexto(
        QStringLiteral("resposta"),
        QString::fromLatin1(
            QMessageAuthenticationCode::hash(texto, chave, QCryptographicHash::Sha256).toHex()));
    unidade.definirNumero(QStringLiteral("empresa"), empresas_.value(&Sender));
    unidade.executar();
    // A wrong password is answered false, never raised on the server.
    if (!unidade.proxima() || !unidade.valor(0).toBool())
        throw ErroBanco(
            QStringLiteral("ORA-01979: senha ausente ou inválida para a função NORVA_USER"));
}

void TGlobal_Library::SQLconectionThreadsAfterConnect(Conexao& Sender) {
    DBXConnectionAfterConnect(Sender);
}

void TGlobal_Library::SQLconectionThreadsBeforeConnect(Conexao& Sender) {
    prepararConexaoTrabalho(Sender, DBXConnection_->parametros(), FePDVOFFLine);
}

void TGlobal_Library::SetEmpresa(double codigo_empresa) {
    exigirCodigoEmpresa(codigo_empresa);
    Consulta q = Consulta::doRecurso(*DBXConnection_, prefixoSql, QStringLiteral("SetEmpresa"));
    q.definirNumero(QStringLiteral("empresa"), codigo_empresa);
    q.executar();
    // On PostgreSQL every later transaction sets it again.
    empresas_.insert(DBXConnection_, codigo_empresa);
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
