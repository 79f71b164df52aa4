#pragma once
// The libpq session under one of Qt's PostgreSQL connections: found by its handle, kept quiet
// on standard error, and asked why it ended.

#include <QSqlDatabase>
#include <QString>

typedef struct pg_conn PGconn;

namespace pe::erp {

// The libpq connection of a Qt PostgreSQL connection; null for any other driver or a closed one.
PGconn* conexaoPostgres(const QSqlDatabase& banco);

// libpq prints the server's notices and warnings (a shutdown's "terminating connection") on
// standard error by default. These go to the debug level of the logging category
// "preembarque.servidor" instead: the failure they announce reaches the user as its message.
void desviarAvisosDoServidor(const QSqlDatabase& banco);

// libpq's own account of the connection's last failure, on one line; empty when it has none.
QString motivoDaConexao(const QSqlDatabase& banco);

} // namespace pe::erp
