/*
 * Turns a login text into connection parameters, either from a text already parsed or from a file
 * that is read, parsed and used to open the connection at once.
 */
#include "module/LoginConexao.h"

#include "framework/Erros.h"
#include "module/TextoLogin.h"
#include "session/Conexao.h"

#include <QFile>

namespace pe {

void aplicarLogin(const TextoLogin& login, Conexao& conexao) {
    conexao.definirParametro(QStringLiteral("Database"),
                             login.valor(QStringLiteral("SERVER NAME")));
    conexao.definirParametro(QStringLiteral("User_Name"), login.valor(QStringLiteral("USER NAME")));
    conexao.definirParametro(QStringLiteral("Password"), login.valor(QStringLiteral("PASSWORD")));
    const QString empresa = login.valor(QStringLiteral("DEFAULT COMPANY"));
    // A reused connection may still hold the company of an earlier login, so an empty value has to
    // take the parameter away instead of leaving it as it was.
    if (empresa.isEmpty())
        conexao.removerParametro(QStringLiteral("DEFAULT COMPANY"));
    else
        conexao.definirParametro(QStringLiteral("DEFAULT COMPANY"), empresa);
}

void abrirComArquivoLogin(Conexao& conexao, const QString& arquivoLogin) {
    QFile arquivo(arquivoLogin);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Erro(
            QStringLiteral("não foi possível ler %1: %2").arg(arquivoLogin, arquivo.errorString()));
    const QByteArray texto = arquivo.readAll();
    aplicarLogin(lerTextoLogin(texto.constData()), conexao);
    conexao.abrir();
}

} // namespace pe
