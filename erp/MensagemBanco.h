#pragma once
// The text of a database failure as the user reads it.

#include <QSqlError>
#include <QString>

namespace pe {

// The server's text when there is one, else the driver's; on one line, and never empty.
QString mensagemDe(const QSqlError& erro);

// A SQLite failure caused by the database's folder rather than by the statement: no space left
// there, or a folder the user cannot write, where SQLite must create the -wal and -shm files
// even to read; or a database file the user cannot read at all. The message with that cause
// named first; `mensagem` alone otherwise.
QString comCausaDaPasta(const QString& mensagem, const QString& arquivoSqlite);

} // namespace pe
