#pragma once
// "preembarque r213": one shipment's R213, as data (JSON or CSV) or on paper (PDF or printer).

#include "tools/preembarque/ComandoComum.h"

#include <QStringList>

namespace pe::ferramenta {

DescricaoComando descricaoR213();

// `argumentos` starts with the program name followed by "r213". Returns the exit status.
int comandoR213(const QStringList& argumentos);

} // namespace pe::ferramenta
