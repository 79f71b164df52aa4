#pragma once
// Splits scripts and blocks into statements: separated by ";" at the end of a line, PostgreSQL
// dollar-quoted bodies kept whole, comment-only pieces dropped.

#include <QStringList>

namespace pe::erp {

QStringList dividirComandos(const QString& texto);

} // namespace pe::erp
