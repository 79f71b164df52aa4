#include "session/Conexao.h"

#include "erp/ConexaoPostgres.h"
#include "erp/EnderecoServidor.h"
#include "erp/MensagemBanco.h"
#include "erp/sqlite/SessaoSqlite.h"
#include "session/Consulta.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>

#include <memory>

namespace pe {

namespace {

// Qt needs a unique name per connection; several of ours share "OracleConnection".
QString nomeQtUnico(const QString& nome) {
    static QAtomicInt contador;
    return nome + QLatin1Char('#') + QString::number(contador.fetchAndAddRelaxed(1));
}

// Every literal of the module's statements is written for standard_conforming_strings on (a
// backslash is a letter). A role, a database or the server name's options may turn it off;
// the session turns it back on and makes sure it took.
void exigirAspasPadrao(QSqlDatabase& banco) {
    QSqlQuery q(banco);
    if (!q.exec(QStringLiteral("SET standard_conforming_strings = on")))
        throw ErroBanco(mensagemDe(q.lastError()));
    if (!q.exec(QStringLiteral("SHOW standard_conforming_strings")))
        throw ErroBanco(mensagemDe(q.lastError()));
    if (!q.next() || q.value(0).toString() != QLatin1String("on"))
        throw ErroBanco(QStringLiteral("O servidor não aceitou standard_conforming_strings = on."));
}

// The stand-in's Oracle and SQLite names (dual, nvl, to_char of a number, json_each) live in
// norva_compat, its server functions (usuario, permissao_empresa, formata_cod_rastreabilidade) in
// norva and norva_pcp, and the module's statements name them all unqualified, as SQLite knows
// them. A role or a database may set a search_path of its own; the session pins the server's
// (norva.caminho_de_busca: module schemas only, the temporary schema last), and every
// transaction pins it again (norva.iniciar_unidade), for behind a pooler another client may have
// changed this one. Both statements name what they call with its schema.
void fixarCaminhoDeBusca(QSqlDatabase& banco) {
    QSqlQuery q(banco);
    if (!q.exec(QStringLiteral(
            "SELECT pg_catalog.set_config('search_path', norva.caminho_de_busca(), false)")))
        throw ErroBanco(mensagemDe(q.lastError()));
}

// Qt's PostgreSQL driver reads the server version with a statement of its own when it opens; a
// role's or database's statement_timeout may cancel it, and Qt then warns on standard error and
// takes the server for one it cannot serve well. Its warning is kept from standard error and the
// opening fails in one line instead.
bool versaoNaoLida = false;
QtMessageHandler tratadorAnterior = nullptr;

void filtrarAvisoDeVersao(QtMsgType tipo, const QMessageLogContext& contexto,
                          const QString& texto) {
    if (tipo == QtWarningMsg &&
        (texto == QLatin1String("This version of PostgreSQL is not supported and may not work.") ||
         texto.startsWith(QLatin1String("The server version of this PostgreSQL is unknown")))) {
        versaoNaoLida = true;
        return;
    }
    if (tratadorAnterior)
        tratadorAnterior(tipo, contexto, texto);
}

// The filter stands only while the driver opens: a handler left in place would outlive the
// module once the host unloads it, and the host's next warning would call into unmapped code.
class FiltroAvisoDeVersao {
public:
    FiltroAvisoDeVersao() {
        versaoNaoLida = false;
        tratadorAnterior = qInstallMessageHandler(filtrarAvisoDeVersao);
    }
    ~FiltroAvisoDeVersao() {
        qInstallMessageHandler(tratadorAnterior);
        tratadorAnterior = nullptr;
    }
    FiltroAvisoDeVersao(const FiltroAvisoDeVersao&) = delete;
    FiltroAvisoDeVersao& operator=(const FiltroAvisoDeVersao&) = delete;
};

bool abrirSemAvisoDeVersao(QSqlDatabase& banco) {
    bool aberto = false;
    {
        const FiltroAvisoDeVersao filtro;
        aberto = banco.open();
    }
    if (aberto && versaoNaoLida)
        throw ErroBanco(QStringLiteral("O servidor não respondeu à leitura da sua versão (um "
                                       "statement_timeout do usuário ou do banco curto demais?)."));
    return aberto;
}

bool reaberturaAnunciada = true;

QString mensagemDeConexaoPerdida(const QString& motivo) {
    if (!reaberturaAnunciada)
        return QStringLiteral("A conexão com o banco de dados foi perdida (%1).").arg(motivo);
    return QStringLiteral("A conexão com o banco de dados foi perdida (%1); ela será reaberta no "
                          "próximo uso.")
        .arg(motivo);
}

Dialeto dialetoDoDriver(const QString& driver) {
    if (driver == QLatin1String("QPSQL"))
        return Dialeto::Postgres;
    if (driver == QLatin1String("QSQLITE"))
        return Dialeto::Sqlite;
    return Dialeto::Oracle;
}

} // namespace

Conexao::Conexao(const QString& nomeConexao, QObject* parent)
    : QObject(parent), nomeConexao_(nomeConexao), nomeQt_(nomeQtUnico(nomeConexao)) {}

Conexao::~Conexao() {
    descartar();
}

QString Conexao::nomeConexao() const {
    return nomeConexao_;
}

const ParametrosConexao& Conexao::parametros() const {
    return parametros_;
}

void Conexao::definirParametro(const QString& nome, const QString& valor) {
    if (aberta_ && parametros_.valor(nome) != valor)
        fechar();
    parametros_.definir(nome, valor);
}

void Conexao::removerParametro(const QString& nome) {
    if (aberta_ && parametros_.contem(nome))
        fechar();
    parametros_.remover(nome);
}

void Conexao::substituirParametros(const ParametrosConexao& parametros) {
    if (aberta_)
        fechar();
    parametros_.substituirPor(parametros);
}

void Conexao::abrir() {
    if (aberta_)
        return;
    if (antesDeConectar)
        antesDeConectar(*this);
    const QString servidor = parametros_.valor(QStringLiteral("Database"));
    const QString usuario = parametros_.valor(QStringLiteral("User_Name"));
    const QString senha = parametros_.valor(QStringLiteral("Password"));
    if (servidor.isEmpty())
        throw ErroBanco(QStringLiteral("Nenhum banco de dados foi informado para a conexão."));
    const erp::EnderecoServidor endereco = erp::interpretarServidor(servidor);
    if (endereco.tipo == erp::EnderecoServidor::Tipo::Sqlite &&
        !QFileInfo(endereco.caminho).isFile())
        throw ErroBanco(QStringLiteral("Banco de dados não encontrado: %1").arg(endereco.caminho));

    descartar();
    arquivoSqlite_ =
        endereco.tipo == erp::EnderecoServidor::Tipo::Sqlite ? endereco.caminho : QString();
    try {
        QSqlDatabase banco = erp::criarConexaoQt(endereco, nomeQt_, usuario, senha);
        if (!abrirSemAvisoDeVersao(banco))
            throw ErroBanco(mensagemDe(banco.lastError()));
        if (endereco.tipo == erp::EnderecoServidor::Tipo::Sqlite)
            erp::iniciarSessaoSqlite(banco, usuario, senha);
        if (endereco.tipo == erp::EnderecoServidor::Tipo::Postgres) {
            erp::desviarAvisosDoServidor(banco);
            // A server that ends the session while Qt sets it up: open() succeeds, with no error,
            // and the connection is already closed.
            if (!banco.isOpen())
                throw ErroBanco(mensagemDeConexaoPerdida(erp::motivoDaConexao(banco)));
            exigirAspasPadrao(banco);
            fixarCaminhoDeBusca(banco);
        }
        dialeto_ = dialetoDoDriver(banco.driverName());
    } catch (const Erro& e) {
        descartar();
        throw ErroBanco(comCausaDaPasta(e.mensagem(), arquivoSqlite_));
    }
    aberta_ = true;
    if (aposConectar)
        aposConectar(*this);
}

void Conexao::fechar() {
    aberta_ = false;
    if (QSqlDatabase::contains(nomeQt_))
        QSqlDatabase::database(nomeQt_, false).close();
}

// Closes and forgets the Qt connection, so the next opening starts a new database session.
void Conexao::descartar() {
    aberta_ = false;
    if (!QSqlDatabase::contains(nomeQt_))
        return;
    QSqlDatabase::database(nomeQt_, false).close();
    QSqlDatabase::removeDatabase(nomeQt_);
}

bool Conexao::aberta() const {
    return aberta_;
}

QSqlDatabase Conexao::banco() {
    abrir();
    return QSqlDatabase::database(nomeQt_, false);
}

QString Conexao::mensagemDeFalha(const QSqlError& erro) {
    if (!aberta_)
        return mensagemDe(erro);
    if (dialeto_ == Dialeto::Sqlite)
        return comCausaDaPasta(mensagemDe(erro), arquivoSqlite_);
    QString motivo;
    {
        // Qt's PostgreSQL connection counts as open only while libpq's session lives; asking a
        // closed one would only add a warning of Qt's beside this message.
        const QSqlDatabase banco = QSqlDatabase::database(nomeQt_, false);
        // A statement that failed inside a transaction leaves it aborted until it ends, and the
        // probe below would fail too: libpq already knows the session is alive.
        PGconn* pg = erp::conexaoPostgres(banco);
        if (pg && PQstatus(pg) == CONNECTION_OK && PQtransactionStatus(pg) == PQTRANS_INERROR)
            return mensagemDe(erro);
        if (banco.isOpen()) {
            QSqlQuery teste(banco);
            if (teste.exec(QStringLiteral("SELECT 1")))
                return mensagemDe(erro);
        }
        // A statement refused on a closed connection has no text of its own; libpq says why.
        if (erro.text().trimmed().isEmpty())
            motivo = erp::motivoDaConexao(banco);
        if (motivo.isEmpty())
            motivo = mensagemDe(erro);
    }
    // Forgotten at once, its last copy gone: while Qt's driver lives, every query still prepared
    // on the dead session tries to free its statement when it ends, and warns on standard error.
    descartar();
    return mensagemDeConexaoPerdida(motivo);
}

void Conexao::anunciarReabertura(bool anunciar) {
    reaberturaAnunciada = anunciar;
}

void Conexao::exigirUmComando(const QString& sql) {
    PGconn* pg = erp::conexaoPostgres(banco());
    if (pg == nullptr)
        return;
    const std::unique_ptr<PGresult, decltype(&PQclear)> resultado(
        PQprepare(pg, "", sql.toUtf8().constData(), 0, nullptr), PQclear);
    if (resultado && PQresultStatus(resultado.get()) == PGRES_COMMAND_OK)
        return;
    if (PQstatus(pg) != CONNECTION_OK)
        throw ErroBanco(mensagemDeFalha(QSqlError()));
    const char* primaria =
        resultado ? PQresultErrorField(resultado.get(), PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    throw ErroBanco(QString::fromUtf8(primaria ? primaria : PQerrorMessage(pg)).simplified());
}

Dialeto Conexao::dialeto() {
    abrir();
    return dialeto_;
}

} // namespace pe
