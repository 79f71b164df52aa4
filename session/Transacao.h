#pragma once
// One unit of work on a connection. On PostgreSQL each one is a transaction that begins with the
// connection's session setup (Conexao::aoIniciarTransacao: the role, the language settings, the
// company), because a transaction pooler keeps nothing of a session between transactions and a
// hot standby keeps nothing written. Ended with a rollback unless concluded.

#include "session/Conexao.h"

#include <QString>

namespace pe {

class Transacao {
public:
    enum class Leitura {
        // Any transaction; on SQLite no transaction at all (each statement is its own).
        Comum,
        // Everything read sees one snapshot: REPEATABLE READ READ ONLY on PostgreSQL, one read
        // transaction on SQLite (its snapshot taken by the first read).
        Consistente,
    };

    explicit Transacao(Conexao& conexao, Leitura leitura = Leitura::Comum);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    void concluir();

private:
    void desfazer();
    void comando(const QString& sql);

    Conexao& conexao_;
    bool aberta_ = false;
};

} // namespace pe
