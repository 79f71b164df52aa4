/*
 * Fills the parameter list of a worker connection without opening it. One function sets the
 * starting values, the other brings the list up to date for the next opening, from the session's
 * parameters or the offline login. Changes go through the connection's own setters, so a worker
 * that is open gets closed when a value really changes.
 */
#include "session/ConexaoTrabalho.h"

#include "session/Conexao.h"
#include "session/Configuracao.h"

namespace pe {

void iniciarConexaoTrabalho(Conexao& worker) {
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
}

void prepararConexaoTrabalho(Conexao& worker, const ParametrosConexao& sessao, bool offline) {
    if (!offline) {
        // The whole list is replaced, so the starting options vanish here unless the session
        // carries them too.
        worker.substituirParametros(sessao);
    } else {
        // An empty company is not written, so one that the worker already holds from an earlier
        // preparation stays.
        const QString empresa = sessao.valor(QStringLiteral("DEFAULT COMPANY"));
        worker.definirParametro(QStringLiteral("DriverName"), QStringLiteral("Oracle (Core Lab)"));
        worker.definirParametro(QStringLiteral("ConnectionName"),
                                QStringLiteral("Oracle (Core Lab)"));
        worker.definirParametro(QStringLiteral("LibraryName"), QStringLiteral("dbexpoda.dll"));
        worker.definirParametro(QStringLiteral("GetDriverFunc"), QStringLiteral("getSQLDriverORA"));
        worker.definirParametro(QStringLiteral("DATABASE"),
                                sessao.valor(QStringLiteral("DATABASE")));
        worker.definirParametro(QStringLiteral("USER_NAME"), QStringLiteral("NORVA$PDV"));
        worker.definirParametro(QStringLiteral("PASSWORD"), Configuracao::senhaOffline());
        if (!empresa.isEmpty())
            worker.definirParametro(QStringLiteral("DEFAULT COMPANY"), empresa);
    }
    // Set after both branches: the replacement above would drop a value set earlier, and one
    // copied from the session must give way to this one.
    worker.definirParametro(QStringLiteral("EnableBCD"), QStringLiteral("False"));
}

} // namespace pe
