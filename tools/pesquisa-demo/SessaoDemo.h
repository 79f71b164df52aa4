#pragma once
// The database session of the demo program, opened from a login text file as the host hands it
// to the module (NAME=VALUE lines).

#include <QString>

namespace pe {
class TGlobal_Library;
}

namespace pesquisademo {

// Opens the session connection of `sessao` with the login of file `arquivoLogin`; throws
// pe::Erro when the file cannot be read or the login fails.
void abrirSessao(pe::TGlobal_Library& sessao, const QString& arquivoLogin);

} // namespace pesquisademo
