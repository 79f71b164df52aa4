#pragma once
// "preembarque sessao" (also "session"): opens the session of a login text and prints its user,
// company and the server clock.

#include "tools/preembarque/ComandoComum.h"

#include <QStringList>

namespace pe::ferramenta {

DescricaoComando descricaoSessao();

// `argumentos` starts with the program name followed by "sessao" or "session". Returns the exit
// status.
int comandoSessao(const QStringList& argumentos);

} // namespace pe::ferramenta
