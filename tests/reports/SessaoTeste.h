#pragma once
// The module's session on a test database: the data module's session connection, logged in
// as the test's login user with the role enabled and the language settings made.

#include "BancoTeste.h"
#include "session/Global_Library.h"

namespace pe::teste {

class SessaoTeste {
public:
    explicit SessaoTeste(const BancoTeste& banco) {
        qputenv("PREEMBARQUE_ROLE_PASSWORD", banco.senhaPapel().toUtf8());
        Conexao& c = sessao_.DBXConnection();
        c.definirParametro(QStringLiteral("Database"), banco.servidor());
        c.definirParametro(QStringLiteral("User_Name"), banco.usuario());
        c.definirParametro(QStringLiteral("Password"), banco.senha());
        c.definirParametro(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
        c.abrir();
    }
    Conexao& conexao() { return sessao_.DBXConnection(); }

private:
    TGlobal_Library sessao_;
};

} // namespace pe::teste
