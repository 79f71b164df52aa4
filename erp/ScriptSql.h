#pragma once
// Runs scripts and blocks: statements separated by ";" at the end of a line, PostgreSQL
// dollar-quoted bodies kept whole, comment-only pieces dropped.

#include <QSqlDatabase>
#include <QStringList>

namespace pe::erp {

QStringList dividirComandos(const QString& texto);

// Runs every statement of the script on `banco`; throws pe::Erro with the server's message and
// the failing statement's first line.
void executarScript(QSqlDatabase banco, const QString& texto);

// The text of a resource file; throws pe::Erro when it does not exist.
QString lerRecurso(const QString& caminho);

} // namespace pe::erp
