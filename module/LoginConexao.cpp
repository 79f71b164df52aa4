#include "module/LoginConexao.h"

#include "module/TextoLogin.h"
#include "session/Conexao.h"

namespace pe {

void aplicarLogin(const TextoLogin& login, Conexao& conexao) {
    conexao.definirParametro(QStringLiteral("Database"),
                             login.valor(QStringLiteral("SERVER NAME")));
    conexao.definirParametro(QStringLiteral("User_Name"), login.valor(QStringLiteral("USER NAME")));
    conexao.definirParametro(QStringLiteral("Password"), login.valor(QStringLiteral("PASSWORD")));
    const QString empresa = login.valor(QStringLiteral("DEFAULT COMPANY"));
    if (empresa.isEmpty())
        conexao.removerParametro(QStringLiteral("DEFAULT COMPANY"));
    else
        conexao.definirParametro(QStringLiteral("DEFAULT COMPANY"), empresa);
}

} // namespace pe
