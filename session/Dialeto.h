#pragma once
// Which SQL dialect a connection speaks; chosen once per connection from its driver.

#include <QString>

namespace pe {

enum class Dialeto { Postgres, Sqlite, Oracle };

// The folder name of the dialect's statement files: "postgres", "sqlite", "oracle".
QString nomePasta(Dialeto dialeto);

// Reads a statement from the resources: the dialect's own file ":<prefixo>/sql/<dialect
// folder>/<nome>.sql" where one exists, else the text both stand-ins accept,
// ":<prefixo>/sql/<nome>.sql" (for example textoSql("/reports", Dialeto::Sqlite, "Q_Relatorio")).
// Throws pe::Erro when neither exists.
QString textoSql(const QString& prefixo, Dialeto dialeto, const QString& nome);

} // namespace pe
