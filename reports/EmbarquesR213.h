#pragma once
// The shipments of a period that R213 prints a sheet for: each company the session's user may
// see, each invoicing date and each destination with at least one order whose boxes the report
// lists.

#include "session/Conexao.h"

#include <QDate>
#include <QList>

namespace pe::r213 {

struct EmbarqueR213 {
    double codigoEmpresa = 0;
    QDate data;
    double idDestinoAbate = 0;
    bool operator==(const EmbarqueR213&) const = default;
};

// In company, date and destination order; `de` and `ate` included.
QList<EmbarqueR213> listaEmbarques(Conexao& conexao, const QDate& de, const QDate& ate);

} // namespace pe::r213
