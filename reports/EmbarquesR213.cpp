/*
 * Reads the shipments between two dates with one statement and turns each result row into an
 * EmbarqueR213, in the order the statement delivers them.
 */
#include "reports/EmbarquesR213.h"

#include "session/Consulta.h"

#include <QDateTime>

namespace pe::r213 {

namespace {

QDate comoData(const QVariant& valor) {
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate();
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    // SQLite keeps dates as ISO text.
    return QDate::fromString(valor.toString().left(10), Qt::ISODate);
}

} // namespace

QList<EmbarqueR213> listaEmbarques(Conexao& conexao, const QDate& de, const QDate& ate) {
    Consulta consulta =
        Consulta::doRecurso(conexao, QStringLiteral("/reports"), QStringLiteral("Q_Embarques"));
    consulta.definirData(QStringLiteral("de"), de);
    consulta.definirData(QStringLiteral("ate"), ate);
    consulta.executar();
    QList<EmbarqueR213> embarques;
    // The values are taken by position, so the statement has to deliver company, date and
    // destination in this order. A null number becomes 0.
    while (consulta.proxima())
        embarques.append({consulta.valor(0).toDouble(), comoData(consulta.valor(1)),
                          consulta.valor(2).toDouble()});
    return embarques;
}

} // namespace pe::r213
