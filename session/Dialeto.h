#pragma once
// Which SQL dialect a connection speaks; chosen once per connection from its driver.

#include <QString>

namespace pe {

enum class Dialeto { Postgres, Sqlite, Oracle };

// The folder name of the dialect's statement files: "postgres", "sqlite", "oracle".
QString nomePasta(Dialeto dialeto);

// Reads the statement file ":<prefixo>/sql/<dialect folder>/<nome>.sql" from the resources
// (for example textoSql("/reports", Dialeto::Sqlite, "Q_Relatorio")). Throws pe::Erro when the
// statement does not exist for that dialect.
QString textoSql(const QString& prefixo, Dialeto dialeto, const QString& nome);

} // namespace pe
