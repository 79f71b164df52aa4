#pragma once
// "preembarque db create": a stand-in ERP database with its server objects (and demo data).

#include "tools/preembarque/ComandoComum.h"

#include <QStringList>

namespace pe::ferramenta {

DescricaoComando descricaoDb();

// `argumentos` starts with the program name followed by "db". Returns the exit status.
int comandoDb(const QStringList& argumentos);

} // namespace pe::ferramenta
