/*
 * Reads a login file whole, parses it and applies the result to the session's connection before
 * opening it; an unreadable file throws, with its path and Qt's reason, before the connection is
 * touched.
 */
#include "SessaoDemo.h"

#include "framework/Erros.h"
#include "module/LoginConexao.h"
#include "module/TextoLogin.h"
#include "session/Global_Library.h"

#include <QFile>

namespace pesquisademo {

void abrirSessao(pe::TGlobal_Library& sessao, const QString& arquivoLogin) {
    QFile arquivo(arquivoLogin);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw pe::Erro(
            QStringLiteral("Não foi possível ler %1: %2").arg(arquivoLogin, arquivo.errorString()));
    const QByteArray texto = arquivo.readAll();
    const pe::TextoLogin login = pe::lerTextoLogin(texto.constData());

    pe::aplicarLogin(login, sessao.DBXConnection());
    sessao.DBXConnection().abrir();
}

} // namespace pesquisademo
