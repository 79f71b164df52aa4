#pragma once
// "preembarque demo [--out FILE]": the demo shipment's R213 as a PDF, creating the demo
// database demo/erp.sqlite (and its login text demo/login.txt) first when it is missing.

#include "tools/preembarque/ComandoComum.h"

#include <QStringList>

namespace pe::ferramenta {

DescricaoComando descricaoDemo();

// `argumentos` starts with the program name followed by "demo". Returns the exit status.
int comandoDemo(const QStringList& argumentos);

} // namespace pe::ferramenta
