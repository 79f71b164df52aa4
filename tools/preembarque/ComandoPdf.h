#pragma once
// "preembarque r213 ... --pdf FILE | --print": the R213 report of one shipment on paper.

#include <QStringList>

namespace pe {
class TGlobal_Library;
}

namespace pe::ferramenta {

// `argumentos` starts with the program name followed by "r213". With --pdf or --print the
// report is produced here; any other r213 call goes on to comandoR213 (data as JSON or CSV).
int comandoR213Completo(const QStringList& argumentos);
int comandoR213Papel(const QStringList& argumentos);

// Opens the session connection with the login text of `arquivoLogin` (NAME=VALUE lines).
void abrirSessao(TGlobal_Library& sessao, const QString& arquivoLogin);

} // namespace pe::ferramenta
