#pragma once
// A readable text form of a page list, one drawing object a line, for comparing layouts.

#include "framework/report/Pagina.h"

#include <QString>

namespace pe::relatorio {

QString despejar(const ListaPaginas& paginas);

} // namespace pe::relatorio
