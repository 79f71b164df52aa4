#pragma once
// "preembarque arquivo": the audit archive of a period (every sheet as PDF/A and JSON, the
// checksums and the manifest), and "--verificar DIR", which checks an archive against its
// manifest.

#include "tools/preembarque/ComandoComum.h"

#include <QStringList>

namespace pe::ferramenta {

DescricaoComando descricaoArquivo();

// `argumentos` starts with the program name followed by "arquivo". Returns the exit status.
int comandoArquivo(const QStringList& argumentos);

} // namespace pe::ferramenta
