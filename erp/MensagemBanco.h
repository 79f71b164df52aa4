#pragma once
// The text of a database failure as the user reads it.

#include <QSqlError>
#include <QString>

namespace pe {

// The server's text when there is one, else the driver's; on one line, and never empty.
QString mensagemDe(const QSqlError& erro);

} // namespace pe
