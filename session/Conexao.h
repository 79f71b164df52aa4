#pragma once
// A database connection with its own parameter list, before/after-connect events and on-demand
// opening, over Qt SQL. The "Database" parameter chooses the driver: a postgresql:// URI (QPSQL),
// "sqlite:<path>" or a path to an existing file (QSQLITE); anything else is refused.

#include "session/Dialeto.h"
#include "session/ParametrosConexao.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>

#include <functional>

namespace pe {

class Conexao : public QObject {
    Q_OBJECT
public:
    Conexao(const QString& nomeConexao, QObject* parent = nullptr);
    ~Conexao() override; // closes and removes the Qt connection

    QString nomeConexao() const;

    const ParametrosConexao& parametros() const;
    // Changing a parameter of an open connection closes it (it reopens on demand).
    void definirParametro(const QString& nome, const QString& valor);
    void removerParametro(const QString& nome);
    void substituirParametros(const ParametrosConexao& parametros);

    // Opens with the current parameters; runs antesDeConectar before and aposConectar after.
    // A failed login throws pe::ErroBanco and leaves the connection closed. An exception from
    // aposConectar leaves the connection open and propagates.
    void abrir();
    void fechar();
    bool aberta() const;
    // The open Qt connection, opening it on demand first.
    QSqlDatabase banco();
    // The one-line message of a failed statement on this connection. When the connection no
    // longer answers (the server restarted or ended the session), it is closed and forgotten, so
    // that the next use opens it again with the whole initialisation, and the message says so.
    // Nobody may hold a copy of banco() while calling it.
    QString mensagemDeFalha(const QSqlError& erro);
    // Whether that message promises the reopening: true where the session lives on (the module);
    // a command that exits right after the failure turns it off for the whole process.
    static void anunciarReabertura(bool anunciar);
    Dialeto dialeto(); // opens on demand
    // Refuses, before anything of it runs, a text that PostgreSQL would run as several
    // statements (it runs every statement of a text it is given whole; Qt hands it the text
    // whole). Parsed as one unnamed prepared statement; SQLite's driver refuses one by itself.
    void exigirUmComando(const QString& sql);

    std::function<void(Conexao&)> antesDeConectar;
    std::function<void(Conexao&)> aposConectar;
    // Runs first in every transaction of the module on PostgreSQL (Transacao.h), in it.
    std::function<void(Conexao&)> aoIniciarTransacao;

    // Whether the type mapping rules apply to this connection's result columns.
    bool usaMapeamentoTipos = false;

private:
    void descartar();

    QString nomeConexao_;
    QString nomeQt_;
    ParametrosConexao parametros_;
    bool aberta_ = false;
    Dialeto dialeto_ = Dialeto::Oracle;
    QString arquivoSqlite_; // the open SQLite database's file, for the causes of its failures
};

} // namespace pe
