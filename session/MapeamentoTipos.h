#pragma once
// The session connection's type mapping rules, tried in order, the first match deciding:
//   decimal with a fractional part (scale 1 to 38)   -> double
//   whole decimal of 0 to 2 digits                   -> qint8
//   whole decimal of 3 or 4 digits                   -> qint16
//   whole decimal of 5 to 8 digits                   -> qint32
// A whole decimal of 9 or more digits stays a decimal, delivered exactly: qlonglong while it
// fits, its text beyond. A decimal of unknown precision (a computed value) is a double.
// Dates stay dates and date-times are QDateTime.
//
// Precision and scale come from the driver: QPSQL gives numeric(p,s) as the field's length and
// precision; on SQLite they are read from the column's declared type.

#include <QSqlQuery>
#include <QVariant>

#include <vector>

namespace pe {

enum class TipoMapeado { Original, Double, Int8, Int16, Int32, Decimal, Data, DataHora };

struct ColunaMapeada {
    TipoMapeado tipo = TipoMapeado::Original;
};

// Decides the target type of each column of the executed query `q`.
std::vector<ColunaMapeada> mapearColunas(const QSqlQuery& q);

// The target type for a declared decimal of `precisao` digits and `escala` decimals (-1:
// unknown).
TipoMapeado tipoDecimal(int precisao, int escala);

QVariant converter(const QVariant& valor, TipoMapeado tipo);

} // namespace pe
