#pragma once
// Turns an open QSQLITE connection on a stand-in file into a database session of that server.

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

namespace pe::erp {

// The module's session: checks the login against the file's users (throws pe::Erro with the
// server's "logon denied" message when it does not match), attaches the schemas, gives the
// session its private staging table and installs the server functions, Oracle's functions and
// the authorizer that keeps the ERP tables closed until the role is enabled.
void iniciarSessaoSqlite(QSqlDatabase banco, const QString& usuario, const QString& senha);

// The schema owner's connection (creation, demo data, test fixtures): the same names and
// functions, every table open. In an explicit transaction, write through the unqualified table
// names: the schema names are further attachments of the same file.
void iniciarAdminSqlite(QSqlDatabase banco);

// The handle under a QSQLITE connection; throws pe::Erro for another driver.
sqlite3* handleSqlite(QSqlDatabase banco);

} // namespace pe::erp
