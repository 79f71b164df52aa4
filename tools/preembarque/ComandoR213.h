#pragma once
// "preembarque r213": the report's data for one shipment as JSON or CSV.

#include <QStringList>

namespace pe::ferramenta {

// `argumentos` starts with the program name followed by "r213". Returns the exit status.
int comandoR213(const QStringList& argumentos);

} // namespace pe::ferramenta
