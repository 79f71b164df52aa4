#pragma once
// Where printing to a file goes unless the person chooses otherwise.

#include <QString>

namespace pe::relatorio {

// "Report.pdf" in the documents folder the desktop names (XDG user directories), or in the home
// folder when that folder does not exist.
QString arquivoImpressaoPadrao();

} // namespace pe::relatorio
