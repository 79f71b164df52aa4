#pragma once
// Which database a "SERVER NAME" names: a postgresql:// URI (QPSQL), "sqlite:<path>" or the
// path of an existing file (QSQLITE), anything else an Oracle connect identifier (QOCI).

#include <QSqlDatabase>
#include <QString>

namespace pe::erp {

struct EnderecoServidor {
    enum class Tipo { Postgres, Sqlite, Oracle };
    Tipo tipo = Tipo::Oracle;
    QString texto;   // the SERVER NAME as given
    QString caminho; // SQLite: the database file
    QString host;
    int porta = -1;
    QString banco;
    QString usuario; // PostgreSQL: user of the URI, used when the login names none
    QString senha;
    QString opcoes; // PostgreSQL: the URI's query items as connect options
};

EnderecoServidor interpretarServidor(const QString& servidor);

// A new, closed Qt connection for `endereco` with the given login (empty user or password
// leave the URI's or the driver's defaults). Throws pe::Erro when the driver is missing.
QSqlDatabase criarConexaoQt(const EnderecoServidor& endereco, const QString& nomeQt,
                            const QString& usuario, const QString& senha);

} // namespace pe::erp
