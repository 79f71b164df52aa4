#pragma once
// Deterministic demo plant data for the stand-in ERP databases.

#include <QDate>
#include <QSqlDatabase>

#include <functional>

namespace pe::erp {

struct EmbarqueDemo {
    int codigoEmpresa = 0;
    QDate dataFaturamento;
    int idDestinoAbate = 0;
};

// Told how far the work got: the phase and `feito` of its `total` steps.
using AvisoProgresso = std::function<void(const QString& fase, int feito, int total)>;

// Fills an empty stand-in schema (already created, connected as its owner) with `escala`
// weeks of one plant's work. Same input, same rows. `progresso`, when given, hears of every day
// written and of the closing step.
void gerarDadosDemo(QSqlDatabase banco, int escala, const AvisoProgresso& progresso = {});
// The same inside a transaction the caller has begun and will end.
void gerarDadosDemoNaTransacao(QSqlDatabase banco, int escala,
                               const AvisoProgresso& progresso = {});

// The documented demo shipment, present in every scale.
EmbarqueDemo embarqueDemo();

} // namespace pe::erp
