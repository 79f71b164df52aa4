#include "erp/MensagemBanco.h"

#include <QRegularExpression>

namespace pe {

QString mensagemDe(const QSqlError& erro) {
    // Qt's PostgreSQL driver adds the SQLSTATE in brackets, empty when the connection broke
    // before the server could name one.
    static const QRegularExpression codigoVazio(QStringLiteral("\\s*\\(\\)$"));
    const QString servidor = erro.databaseText().simplified().remove(codigoVazio);
    const QString texto = servidor.isEmpty() ? erro.text().simplified() : servidor;
    return texto.isEmpty() ? QStringLiteral("o banco de dados não informou o motivo da falha")
                           : texto;
}

} // namespace pe
