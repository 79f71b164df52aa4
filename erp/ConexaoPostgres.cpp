/*
 * Reaches the libpq connection that Qt's driver holds, and on top of it installs a notice handler
 * that logs instead of printing, and reads the last error text. Without a PostgreSQL handle the
 * first does nothing and the second returns an empty string.
 */
#include "erp/ConexaoPostgres.h"

#include <QLoggingCategory>
#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>

namespace pe::erp {

namespace {

Q_LOGGING_CATEGORY(avisosDoServidor, "preembarque.servidor", QtWarningMsg)

void registrarAviso(void*, const char* mensagem) {
    qCDebug(avisosDoServidor, "%s", qUtf8Printable(QString::fromUtf8(mensagem).simplified()));
}

} // namespace

PGconn* conexaoPostgres(const QSqlDatabase& banco) {
    const QVariant alca = banco.driver() ? banco.driver()->handle() : QVariant();
    // Qt names the type by its typedef or by its struct, depending on the build.
    if (!alca.isValid() ||
        (qstrcmp(alca.typeName(), "PGconn*") != 0 && qstrcmp(alca.typeName(), "pg_conn*") != 0))
        return nullptr;
    // handle() wraps the PGconn pointer itself, so the variant's data is the address of that
    // pointer and is dereferenced once.
    return *static_cast<PGconn* const*>(alca.constData());
}

void desviarAvisosDoServidor(const QSqlDatabase& banco) {
    if (PGconn* conexao = conexaoPostgres(banco))
        PQsetNoticeProcessor(conexao, registrarAviso, nullptr);
}

QString motivoDaConexao(const QSqlDatabase& banco) {
    PGconn* conexao = conexaoPostgres(banco);
    return conexao ? QString::fromUtf8(PQerrorMessage(conexao)).simplified() : QString();
}

} // namespace pe::erp
