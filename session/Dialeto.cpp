/*
 * Finds the text of a named SQL statement for a database dialect among the program's resources,
 * preferring the dialect's own folder to the shared one.
 */
#include "session/Dialeto.h"

#include "base/Erros.h"

#include <QFile>

namespace pe {

QString nomePasta(Dialeto dialeto) {
    switch (dialeto) {
    case Dialeto::Postgres:
        return QStringLiteral("postgres");
    case Dialeto::Sqlite:
        return QStringLiteral("sqlite");
    case Dialeto::Oracle:
        return QStringLiteral("oracle");
    }
    return {};
}

QString textoSql(const QString& prefixo, Dialeto dialeto, const QString& nome) {
    const QString pasta = QLatin1Char(':') + prefixo + QStringLiteral("/sql/");
    const QString arquivoSql = nome + QStringLiteral(".sql");
    QFile arquivo(pasta + nomePasta(dialeto) + QLatin1Char('/') + arquivoSql);
    // For "lista" on PostgreSQL, sql/postgres/lista.sql is tried first and then sql/lista.sql, so
    // a dialect needs its own file only where its text differs.
    if (!arquivo.exists())
        arquivo.setFileName(pasta + arquivoSql);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("O comando %1 não existe para o banco %2.")
                       .arg(nome, nomePasta(dialeto)));
    QString texto = QString::fromUtf8(arquivo.readAll());
    // Strips line breaks only; other blanks at the end stay.
    while (texto.endsWith(QLatin1Char('\n')) || texto.endsWith(QLatin1Char('\r')))
        texto.chop(1);
    return texto;
}

} // namespace pe
