/*
 * Opens the owner's connection to an ERP database and fills it through SQL texts read from
 * resources, where the driver decides which folder is used. abrirAdmin comes first and
 * criarEsquema next; users, company grants and the clock offset need the schema in place. SQLite
 * receives passwords as libsodium hashes. PostgreSQL receives a login user's password as a SCRAM
 * verifier, and the role password as it is, with statement logging turned off around it.
 */
#include "erp/criacao/CriacaoBanco.h"

#include "base/Erros.h"
#include "base/OcultaSenha.h"
#include "erp/ConexaoPostgres.h"
#include "erp/EnderecoServidor.h"
#include "erp/MensagemBanco.h"
#include "erp/criacao/ExecucaoScript.h"
#include "erp/sqlite/SessaoSqlite.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>
#include <sodium.h>

#include <memory>

namespace pe::erp {

namespace {

bool ehSqlite(const QSqlDatabase& banco) {
    return banco.driverName() == QLatin1String("QSQLITE");
}

// The same statement name can exist in both folders, each in its own dialect, so callers pass one
// name for either database.
QString pasta(const QSqlDatabase& banco) {
    return ehSqlite(banco) ? QStringLiteral(":/erp/sqlite/") : QStringLiteral(":/erp/postgres/");
}

// Keys of parametros are placeholders with their colon, such as ":nome", and must match those in
// the resource text.
void executar(QSqlDatabase banco, const QString& recurso, const QVariantMap& parametros) {
    QSqlQuery q(banco);
    q.prepare(lerRecurso(pasta(banco) + QStringLiteral("sql/") + recurso + QStringLiteral(".sql")));
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        q.bindValue(it.key(), it.value());
    if (!q.exec())
        throw Erro(mensagemDe(q.lastError()));
}

// The SCRAM-SHA-256 verifier of `senha` for the role `nome`, computed here by libpq the way the
// server stores it: the password itself is never sent.
QString verificadorScram(const QSqlDatabase& banco, const QString& nome, const QString& senha) {
    // The live connection is required even though nothing is sent: PQerrorMessage reads the reason
    // of a failure from it.
    PGconn* conexao = conexaoPostgres(banco);
    if (conexao == nullptr)
        throw Erro(QStringLiteral("A conexão não é do PostgreSQL."));
    // libpq allocated the string, so it must go back through PQfreemem and not through delete.
    const std::unique_ptr<char, void (*)(void*)> verificador(
        PQencryptPasswordConn(conexao, senha.toUtf8().constData(), nome.toUtf8().constData(),
                              "scram-sha-256"),
        PQfreemem);
    if (!verificador)
        throw Erro(QStringLiteral("Não foi possível calcular o verificador da senha: %1")
                       .arg(QString::fromUtf8(PQerrorMessage(conexao)).simplified()));
    return QString::fromLatin1(verificador.get());
}

// A name that is taken is refused here, before any statement that could fail with a secret in it.
void exigirUsuarioNovo(QSqlDatabase banco, const QString& nome) {
    QSqlQuery q(banco);
    q.prepare(lerRecurso(pasta(banco) + QStringLiteral("sql/usuario_existe.sql")));
    q.bindValue(QStringLiteral(":nome"), nome);
    if (!q.exec())
        throw Erro(mensagemDe(q.lastError()));
    if (q.next())
        throw Erro(QStringLiteral("O usuário %1 já existe no servidor.").arg(nome));
}

// The result carries its own salt and cost parameters, so two calls with one password give
// different strings; checking a login needs a libsodium verification, not a comparison of texts.
QString hashSenha(const QString& senha) {
    // sodium_init answers 1 when the library is already initialised, so only a negative value is a
    // failure.
    if (sodium_init() < 0)
        throw Erro(QStringLiteral("Não foi possível iniciar a biblioteca criptográfica."));
    const QByteArray utf8 = senha.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw Erro(QStringLiteral("Memória insuficiente para calcular o hash da senha."));
    return QString::fromLatin1(hash);
}

// The settings that make the server log a statement's text: before, after or on error.
constexpr const char* configuracoesRegistro[] = {"log_statement", "log_min_duration_statement",
                                                 "log_min_error_statement"};

// Columns are read by position: the query must return them in the order of configuracoesRegistro.
// The keys already carry the colon, so the map can be passed unchanged to definir_registro.
QVariantMap registroAtual(QSqlDatabase banco) {
    QSqlQuery q(banco);
    if (!q.exec(lerRecurso(pasta(banco) + QStringLiteral("sql/registro_atual.sql"))) || !q.next())
        throw Erro(mensagemDe(q.lastError()));
    QVariantMap valores;
    int coluna = 0;
    for (const char* nome : configuracoesRegistro)
        valores.insert(QLatin1Char(':') + QLatin1String(nome), q.value(coluna++).toString());
    return valores;
}

// The role password goes to the server once, when the database is made. Its statement is kept
// out of the server's log, whatever the log settings, for the rest of a transaction of its own
// (or of the caller's, whose settings come back right after it).
void definirSenhaPapelPostgres(QSqlDatabase banco, const QString& senhaPapel) {
    PGconn* conexao = conexaoPostgres(banco);
    if (conexao == nullptr)
        throw Erro(QStringLiteral("A conexão não é do PostgreSQL."));
    // An idle connection has no transaction open, so this function starts and ends its own.
    // Otherwise it works inside the caller's and leaves the commit or rollback to the caller.
    const bool transacaoPropria = PQtransactionStatus(conexao) == PQTRANS_IDLE;
    if (transacaoPropria && !banco.transaction())
        throw Erro(mensagemDe(banco.lastError()));
    try {
        // Read before the silencing, or the values put back at the end would be the silenced ones.
        const QVariantMap antes = registroAtual(banco);
        // Not prepared: a refused statement leaves no prepared statement to free in the
        // aborted transaction.
        QSqlQuery silenciar(banco);
        if (!silenciar.exec(
                lerRecurso(pasta(banco) + QStringLiteral("sql/silenciar_registro.sql"))))
            throw Erro(QStringLiteral("A senha do papel NORVA_USER só é gravada com o registro de "
                                      "comandos do servidor desligado, o que o administrador "
                                      "não pode fazer: %1")
                           .arg(mensagemDe(silenciar.lastError())));
        executar(banco, QStringLiteral("definir_senha_papel"),
                 {{QStringLiteral(":senha"), senhaPapel}});
        // Matters when the caller's transaction goes on: its later statements are logged as
        // before.
        executar(banco, QStringLiteral("definir_registro"), antes);
    } catch (...) {
        // A transaction of the caller's is left for the caller to roll back; the exception tells
        // it to.
        if (transacaoPropria)
            banco.rollback();
        throw;
    }
    if (transacaoPropria && !banco.commit())
        throw Erro(mensagemDe(banco.lastError()));
}

} // namespace

// The connection stays registered in Qt under nomeQt after a successful return, so the caller must
// close it and remove that name, as criarArquivoSqlite does. On failure the name is released here.
QSqlDatabase abrirAdmin(const QString& servidor, const QString& nomeQt, bool criarArquivo) {
    if (servidor.isEmpty())
        throw Erro(QStringLiteral("Nenhum servidor de banco de dados foi informado."));
    const EnderecoServidor endereco = interpretarServidor(servidor);
    // Checked before opening, because SQLite would otherwise create an empty file in place of the
    // missing one.
    if (endereco.tipo == EnderecoServidor::Tipo::Sqlite && !criarArquivo &&
        !QFileInfo(endereco.caminho).isFile())
        throw Erro(QStringLiteral("Banco de dados não encontrado: %1").arg(endereco.caminho));
    QSqlDatabase banco = criarConexaoQt(endereco, nomeQt, {}, {});
    if (!banco.open()) {
        const QString erro = mensagemDe(banco.lastError());
        // Qt wants no QSqlDatabase object still using a connection when it is removed, so this one
        // is emptied first. The error text was copied before, while the connection still held it.
        banco = QSqlDatabase();
        QSqlDatabase::removeDatabase(nomeQt);
        // A URI may carry a password: the message names the server without it.
        const QString semSenha = endereco.tipo == EnderecoServidor::Tipo::Postgres
                                     ? enderecoSemCredenciais(servidor)
                                     : servidor;
        throw Erro(QStringLiteral("Não foi possível conectar a %1: %2").arg(semSenha, erro));
    }
    desviarAvisosDoServidor(banco);
    if (endereco.tipo == EnderecoServidor::Tipo::Sqlite) {
        QSqlQuery q(banco);
        // The table usuario_banco marks a file that already has its schema. A new file lacks it,
        // the count is 0 and the session start is left to criarEsquema.
        q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'usuario_banco'"));
        if (q.next() && q.value(0).toInt() == 1)
            iniciarAdminSqlite(banco);
    }
    return banco;
}

// Opens no transaction around the scripts: after a failure halfway, the statements already run
// stay unless the caller wrapped the call, for instance in emUmaTransacao.
void criarEsquema(QSqlDatabase banco, const QString& senhaPapel) {
    // Refused before the first script, so the database is still untouched.
    if (senhaPapel.isEmpty())
        throw Erro(QStringLiteral("A senha do papel NORVA_USER não pode ser vazia."));
    if (ehSqlite(banco)) {
        executarScript(banco, lerRecurso(QStringLiteral(":/erp/sqlite/esquema.sql")));
        executarScript(banco, lerRecurso(QStringLiteral(":/erp/sqlite/objetos.sql")));
        executar(banco, QStringLiteral("definir_senha_papel"),
                 {{QStringLiteral(":hash"), hashSenha(senhaPapel)}});
        // abrirAdmin skipped this on a file without usuario_banco, so it is done here once the
        // scripts have run.
        iniciarAdminSqlite(banco);
        return;
    }
    // The schema script runs first and the others follow in this order; keep it when adding one.
    executarScript(banco, lerRecurso(QStringLiteral(":/erp/postgres/esquema.sql")));
    executarScript(banco, lerRecurso(QStringLiteral(":/erp/postgres/objetos.sql")));
    executarScript(banco, lerRecurso(QStringLiteral(":/erp/postgres/funcoes_oracle.sql")));
    executarScript(banco, lerRecurso(QStringLiteral(":/erp/postgres/funcoes_caixa.sql")));
    executarScript(banco, lerRecurso(QStringLiteral(":/erp/postgres/funcoes_sqlite.sql")));
    executarScript(banco, lerRecurso(QStringLiteral(":/erp/postgres/funcoes_texto.sql")));
    definirSenhaPapelPostgres(banco, senhaPapel);
}

QStringList comandosDeSuperusuarioPendentes(QSqlDatabase banco) {
    if (ehSqlite(banco))
        return {};
    QSqlQuery q(banco);
    if (!q.exec(lerRecurso(pasta(banco) + QStringLiteral("sql/pendencias_superusuario.sql"))) ||
        !q.next())
        throw Erro(mensagemDe(q.lastError()));
    // The query answers one row with two flags, in the order tested below; a flag that is true
    // adds its statement, so an empty list means nothing is pending.
    QStringList comandos;
    if (q.value(0).toBool())
        comandos << QStringLiteral("ALTER FUNCTION pg_catalog.numeric_eq(numeric, numeric) "
                                   "LEAKPROOF");
    if (q.value(1).toBool())
        comandos << QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC");
    return comandos;
}

// A pe::Erro raised on either path is caught here and thrown again with its text passed through
// ocultarSenhas, since a server message can quote the values of a statement.
void criarUsuario(QSqlDatabase banco, const QString& nome, const QString& senha) {
    try {
        if (ehSqlite(banco)) {
            executar(banco, QStringLiteral("criar_usuario"),
                     {{QStringLiteral(":nome"), nome.toUpper()},
                      {QStringLiteral(":hash"), hashSenha(senha)}});
            return;
        }
        // Upper-case, as the ERP's server stores its users; the login asks for the same name.
        const QString nomeServidor = nome.toUpper();
        // Must stay ahead of the next statement, which carries the verifier.
        exigirUsuarioNovo(banco, nomeServidor);
        executar(banco, QStringLiteral("criar_usuario"),
                 {{QStringLiteral(":nome"), nomeServidor},
                  {QStringLiteral(":verificador"), verificadorScram(banco, nomeServidor, senha)}});
    } catch (const Erro& erro) {
        throw Erro(ocultarSenhas(erro.mensagem(), senha));
    }
}

// The name is upper-cased as in criarUsuario, so "maria" here finds the user stored as "MARIA".
void concederEmpresa(QSqlDatabase banco, const QString& usuario, double codigoEmpresa) {
    executar(banco, QStringLiteral("conceder_empresa"),
             {{QStringLiteral(":usuario"), usuario.toUpper()},
              {QStringLiteral(":codigo_empresa"), codigoEmpresa}});
}

void definirDeslocamentoRelogio(QSqlDatabase banco, qint64 segundos) {
    executar(banco, QStringLiteral("definir_deslocamento_relogio"),
             {{QStringLiteral(":segundos"), segundos}});
}

} // namespace pe::erp
