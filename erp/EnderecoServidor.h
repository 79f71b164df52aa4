#pragma once
// Which database a "SERVER NAME" names: a postgresql:// URI (QPSQL; the scheme in any letter
// case), "sqlite:<path>" or the path of an existing file (QSQLITE). Anything else is refused.

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

namespace pe::erp {

struct EnderecoServidor {
    enum class Tipo { Postgres, Sqlite };
    Tipo tipo = Tipo::Sqlite;
    QString texto;   // the SERVER NAME as given
    QString caminho; // SQLite: the database file
    QString host;    // a socket folder too ("%2Ftmp" in the URI)
    int porta = -1;
    QString banco;
    QString usuario; // PostgreSQL: user of the URI, used when the login names none
    QString senha;
    // PostgreSQL: the URI's query parameters, decoded, for libpq as keyword and value. As in
    // libpq's URIs, a later keyword (host, port, dbname) takes the place of the address's own.
    QList<QPair<QString, QString>> opcoes;
};

// Throws pe::Erro, in one line that masks the user information, for a PostgreSQL address that
// is not a well-formed URI, and for any other address (an Oracle connect identifier, whatever
// drivers are installed).
EnderecoServidor interpretarServidor(const QString& servidor);

// `servidor` with whatever stands between the slashes after ":" and the last "@" replaced by
// "****".
QString enderecoSemCredenciais(const QString& servidor);

// A new, closed Qt connection for `endereco` with the given login (empty user or password
// leave the URI's or the driver's defaults). Throws pe::Erro when the driver is missing.
QSqlDatabase criarConexaoQt(const EnderecoServidor& endereco, const QString& nomeQt,
                            const QString& usuario, const QString& senha);

} // namespace pe::erp
