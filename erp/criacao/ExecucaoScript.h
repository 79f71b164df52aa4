#pragma once
// Running the creation scripts, kept as resources of this library.

#include <QSqlDatabase>
#include <QString>

namespace pe::erp {

// Runs every statement of the script on `banco` (split by dividirComandos); throws pe::Erro with
// the server's message and the failing statement's first line.
void executarScript(QSqlDatabase banco, const QString& texto);

// The text of a resource file; throws pe::Erro when it does not exist.
QString lerRecurso(const QString& caminho);

} // namespace pe::erp
