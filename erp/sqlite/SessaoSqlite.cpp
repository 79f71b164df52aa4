/*
 * Logs a user in on an open SQLite connection and equips it to behave as a session of the ERP's
 * server. The password hashes are read first, then the schemas are attached, the functions
 * installed and the authorizer set. That order matters, because the authorizer refuses both the
 * user tables and further attachments. The owner's connection takes the same path without login or
 * authorizer.
 */
#include "erp/sqlite/SessaoSqlite.h"

#include "base/Erros.h"
#include "erp/MensagemBanco.h"
#include "erp/sqlite/EstadoSessao.h"
#include "erp/sqlite/FuncoesCaixa.h"
#include "erp/sqlite/FuncoesOracle.h"
#include "erp/sqlite/FuncoesPostgres.h"
#include "erp/sqlite/ObjetosServidor.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sodium.h>

namespace pe::erp {

namespace {

const char* const esquemas[] = {"norva_fis", "norva_pcp", "norva_pec", "norva_ven"};

// A file SQLite cannot read is named for what is wrong with it (locked, damaged, not a
// database); only a readable database without the ERP's tables is "not an ERP database".
Erro erroDeLeitura(const QSqlDatabase& banco, const QSqlError& erro) {
    const QString texto = mensagemDe(erro);
    // Code 1 is SQLite's general error, so the text must also say that something is missing, as in
    // "no such table: usuario_banco".
    if (erro.nativeErrorCode() == QLatin1String("1") && texto.startsWith(QLatin1String("no such")))
        return Erro(QStringLiteral("O arquivo %1 não é um banco de dados do ERP (%2).")
                        .arg(banco.databaseName(), texto));
    return Erro(QStringLiteral("Não foi possível ler o banco de dados %1: %2.")
                    .arg(banco.databaseName(), texto));
}

// Runs a statement; a failure of its preparation is reported as such, never as the binding
// error that would follow it.
void executar(QSqlDatabase banco, const QString& sql, const QVariantMap& parametros = {}) {
    QSqlQuery q(banco);
    if (!q.prepare(sql))
        throw erroDeLeitura(banco, q.lastError());
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        q.bindValue(it.key(), it.value());
    if (!q.exec())
        throw erroDeLeitura(banco, q.lastError());
}

QByteArray hashDe(QSqlDatabase banco, const QString& tabela, const QString& nome) {
    // The table name is joined into the text because SQL cannot bind an identifier; pass only
    // fixed names here. The user's name is bound.
    QSqlQuery q(banco);
    if (!q.prepare(QStringLiteral("SELECT hash_senha FROM ") + tabela +
                   QStringLiteral(" WHERE nome = :nome")))
        throw erroDeLeitura(banco, q.lastError());
    q.bindValue(QStringLiteral(":nome"), nome);
    if (!q.exec())
        throw erroDeLeitura(banco, q.lastError());
    // An unknown name gives an empty hash, which the callers must treat as no match.
    return q.next() ? q.value(0).toByteArray() : QByteArray();
}

void anexarEsquemas(QSqlDatabase banco) {
    // Each schema name is one more attachment of the connection's own file, so norva_fis and
    // norva_pcp show the same tables. Only norva differs: it lives in memory, belongs to this
    // connection and vanishes with it.
    const QString arquivo = QFileInfo(banco.databaseName()).absoluteFilePath();
    for (const char* esquema : esquemas)
        executar(banco, QStringLiteral("ATTACH DATABASE :arquivo AS ") + QLatin1String(esquema),
                 {{QStringLiteral(":arquivo"), arquivo}});
    executar(banco, QStringLiteral("ATTACH DATABASE ':memory:' AS norva"));
    executar(banco,
             QStringLiteral("CREATE TABLE norva.clausula_in (chave numeric, numero numeric)"));
    // With both columns in the index, the numbers of one key are found without reading the table.
    executar(banco, QStringLiteral("CREATE INDEX norva.clausula_in_chave"
                                   " ON clausula_in (chave, numero)"));
}

// The session's state lives as long as the handle: SQLite runs the destructor when the
// connection closes.
EstadoSessao* instalar(sqlite3* handle, std::unique_ptr<EstadoSessao> estado) {
    // norva_sessao exists to carry the destructor; the functions below and the authorizer merely
    // point to the same state. Registering that name again on this handle would delete the state
    // while they still use it.
    EstadoSessao* e = estado.release();
    sqlite3_create_function_v2(
        handle, "norva_sessao", 0, SQLITE_UTF8, e,
        [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_null(c); }, nullptr, nullptr,
        [](void* p) { delete static_cast<EstadoSessao*>(p); });
    registrarFuncoes(handle, funcoesServidor(), e);
    registrarFuncoes(handle, funcoesOracle(), e);
    registrarFuncoes(handle, funcoesCaixa(), e);
    registrarFuncoes(handle, funcoesPostgres(), e);
    registrarColacaoC(handle);
    // LIKE tells letter case apart, as on the ERP's server (SQLite's default ignores it).
    sqlite3_exec(handle, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    return e;
}

} // namespace

sqlite3* handleSqlite(QSqlDatabase banco) {
    const QVariant v = banco.driver() ? banco.driver()->handle() : QVariant();
    // The type name is checked before the cast below, which would otherwise read another driver's
    // handle as a SQLite pointer.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw Erro(QStringLiteral("A conexão não é uma conexão SQLite."));
    sqlite3* handle = *static_cast<sqlite3* const*>(v.constData());
    if (!handle)
        throw Erro(QStringLiteral("A conexão SQLite não está aberta."));
    return handle;
}

void iniciarSessaoSqlite(QSqlDatabase banco, const QString& usuario, const QString& senha) {
    // A repeated call returns 1, so only a negative result is a failure.
    if (sodium_init() < 0)
        throw Erro(QStringLiteral("Não foi possível iniciar a biblioteca criptográfica."));
    // The name is folded to upper case before the lookup, so "maria" and "MARIA" are one user; the
    // password keeps its case.
    const QString nome = usuario.toUpper();
    const QByteArray hashUsuario = hashDe(banco, QStringLiteral("usuario_banco"), nome);
    const QByteArray senhaUtf8 = senha.toUtf8();
    // An unknown user and a wrong password end in the same message.
    if (hashUsuario.isEmpty() ||
        crypto_pwhash_str_verify(hashUsuario.constData(), senhaUtf8.constData(),
                                 static_cast<unsigned long long>(senhaUtf8.size())) != 0)
        throw Erro(QStringLiteral("ORA-01017: usuário/senha inválidos; logon negado"));

    auto estado = std::make_unique<EstadoSessao>();
    estado->usuario = nome;
    // Read now because papel_banco is closed to the session once the authorizer is set. If the row
    // is missing, the hash stays empty and set_role_norva_user refuses every password.
    estado->hashPapel = hashDe(banco, QStringLiteral("papel_banco"), QStringLiteral("NORVA_USER"));
    anexarEsquemas(banco);
    sqlite3* handle = handleSqlite(banco);
    EstadoSessao* e = instalar(handle, std::move(estado));
    // Set last, since it would deny the ATTACH statements and hash lookups above.
    sqlite3_set_authorizer(handle, autorizar, e);
}

void iniciarAdminSqlite(QSqlDatabase banco) {
    // No authorizer is set on this connection, so the tables are open without a role password; the
    // flags below keep the state consistent with that.
    anexarEsquemas(banco);
    auto estado = std::make_unique<EstadoSessao>();
    estado->admin = true;
    estado->papelAtivo = true;
    estado->usuario = QStringLiteral("NORVA");
    instalar(handleSqlite(banco), std::move(estado));
}

} // namespace pe::erp
