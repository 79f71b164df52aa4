#pragma once
// A fresh, empty stand-in ERP database for one test: the full schema and server objects on a
// SQLite temp file, or on a new PostgreSQL database of the server named by PE_TEST_PG_URI
// (dropped again at the end), with a login user of its own. Test classes run their database
// cases on both stand-ins through the data column "dialeto" (adicionarDialetos), and skip the
// PostgreSQL rows when PE_TEST_PG_URI is not set (PE_EXIGIR_DIALETO).

#include "session/Dialeto.h"

#include <QMetaType>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <memory>

Q_DECLARE_METATYPE(pe::Dialeto)

namespace pe::teste {

class BancoTeste {
public:
    // Creates the database; throws pe::Erro when it cannot.
    explicit BancoTeste(Dialeto dialeto);
    ~BancoTeste();
    BancoTeste(const BancoTeste&) = delete;
    BancoTeste& operator=(const BancoTeste&) = delete;

    Dialeto dialeto() const { return dialeto_; }
    // The login: SERVER NAME, USER NAME, PASSWORD.
    QString servidor() const { return servidor_; }
    QString usuario() const { return usuario_; }
    QString senha() const { return senha_; }
    QString senhaPapel() const { return senhaPapel_; }
    // The schema owner's connection, for fixture rows (every table open, no role needed).
    QSqlDatabase admin() const;
    // Executes a fixture statement on admin(); fails the test's run with the server's message.
    void executar(const QString& sql) const;
    // Lets the login user work with a company; moves the server clock.
    void concederEmpresa(double codigo) const;
    void deslocarRelogio(qint64 segundos) const;

private:
    Dialeto dialeto_;
    QString servidor_, usuario_, senha_, senhaPapel_;
    QString nomeAdmin_, nomeBanco_, uriServidor_;
    std::unique_ptr<QTemporaryDir> pasta_;
};

bool postgresDisponivel();

// adicionarDialetos: the data column "dialeto" with the rows "sqlite" and "postgres".
// adicionarColunaDialeto: only the column, for tables that combine it with other cases.
void adicionarColunaDialeto();
void adicionarDialetos();

} // namespace pe::teste

// Skips the current data row when its stand-in is not available here.
#define PE_EXIGIR_DIALETO(dialeto)                                                                 \
    do {                                                                                           \
        if ((dialeto) == pe::Dialeto::Postgres && !pe::teste::postgresDisponivel())                \
            QSKIP("PE_TEST_PG_URI is not set: PostgreSQL cases skipped");                          \
    } while (false)
