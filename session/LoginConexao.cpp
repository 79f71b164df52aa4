/*
 * Copies the values of a parsed login into a connection's parameters and, when given a login file,
 * opens the connection once they are set.
 */
#include "session/LoginConexao.h"

#include "base/Erros.h"
#include "session/ArquivoLogin.h"
#include "session/Conexao.h"
#include "session/TextoLogin.h"

namespace pe {

void aplicarLogin(const TextoLogin& login, Conexao& conexao) {
    // An empty SERVER NAME is stored as it is; the session connection's antesDeConectar then looks
    // for a default database.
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

void abrirComArquivoLogin(Conexao& conexao, const QString& arquivoLogin) {
    QString erro;
    const std::optional<QByteArray> texto = lerArquivoLogin(arquivoLogin, erro);
    // Thrown before aplicarLogin(), so an unreadable file leaves the connection's parameters as
    // they were.
    if (!texto)
        throw Erro(erro);
    aplicarLogin(lerTextoLogin(texto->constData()), conexao);
    conexao.abrir();
}

} // namespace pe
