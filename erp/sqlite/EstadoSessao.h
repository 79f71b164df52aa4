#pragma once
// What the SQLite stand-in keeps for one database session (one connection): the login user,
// whether the application role is enabled, the language settings and the current company.

#include <QByteArray>
#include <QString>

#include <optional>

namespace pe::erp {

struct EstadoSessao {
    QString usuario;      // as logged in, upper case
    QByteArray hashPapel; // the role password's hash, read when the session starts
    bool admin = false;   // the schema owner's connection: every table, no role needed
    bool papelAtivo = false;
    bool nls = false; // language settings made: "," decimal, "." groups, DD/MM/YYYY
    std::optional<double> empresa;
    int consultaInterna = 0; // > 0 while a server function reads the server's own tables
};

} // namespace pe::erp
