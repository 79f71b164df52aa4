#pragma once
// Deterministic demo plant data for the stand-in ERP databases.

#include <QDate>
#include <QSqlDatabase>

namespace pe::erp {

struct EmbarqueDemo {
    int codigoEmpresa = 0;
    QDate dataFaturamento;
    int idDestinoAbate = 0;
};

// Fills an empty stand-in schema (already created, connected as its owner) with `escala`
// weeks of one plant's work. Same input, same rows.
void gerarDadosDemo(QSqlDatabase banco, int escala);
// The same inside a transaction the caller has begun and will end.
void gerarDadosDemoNaTransacao(QSqlDatabase banco, int escala);

// The documented demo shipment, present in every scale.
EmbarqueDemo embarqueDemo();

} // namespace pe::erp
