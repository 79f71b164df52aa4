#include "erp/MensagemBanco.h"

namespace pe {

QString mensagemDe(const QSqlError& erro) {
    const QString servidor = erro.databaseText().simplified();
    const QString texto = servidor.isEmpty() ? erro.text().simplified() : servidor;
    return texto.isEmpty() ? QStringLiteral("o banco de dados não informou o motivo da falha")
                           : texto;
}

} // namespace pe
