#pragma once
// "preembarque listar": the companies and destinations a login may use, with the codes that
// --empresa and --destino take, read as the R213 window reads its two lists.

#include "tools/preembarque/ComandoComum.h"

#include <QStringList>

namespace pe::ferramenta {

DescricaoComando descricaoListar();

// `argumentos` starts with the program name followed by "listar". Returns the exit status.
int comandoListar(const QStringList& argumentos);

} // namespace pe::ferramenta
