/*
 * Chooses a target type for each column of a query and converts single values to it.
 * mapearColunas() takes the declared type from the raw SQLite statement or from the driver's field
 * description, and tipoDecimal() turns precision and scale into a target. converter() then applies
 * one such target to one value. The list has one entry per column, in the query's column order,
 * and the caller holds on to it.
 */
#include "session/MapeamentoTipos.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

namespace pe {

namespace {

// "numeric(9)", "NUMBER(12,3)", "date" ... as SQLite keeps a column's declared type.
ColunaMapeada colunaDeclarada(const char* declarado) {
    // SQLite gives no declared type for an expression or a subquery; such a column keeps the
    // driver's value.
    if (!declarado)
        return {TipoMapeado::Original};
    const QString tipo = QString::fromUtf8(declarado).trimmed().toLower();
    if (tipo == QLatin1String("date"))
        return {TipoMapeado::Data};
    if (tipo == QLatin1String("timestamp") || tipo == QLatin1String("datetime"))
        return {TipoMapeado::DataHora};
    // Lower case is enough, since the type was lowered above. "number(12,3)" captures 12 and 3; a
    // bare "numeric" does not match and stays Original.
    static const QRegularExpression decimal(
        QStringLiteral(R"(^(?:numeric|decimal|number)\s*\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\)$)"));
    const auto m = decimal.match(tipo);
    if (!m.hasMatch())
        return {TipoMapeado::Original};
    const int precisao = m.captured(1).toInt();
    const int escala = m.capturedLength(2) ? m.captured(2).toInt() : 0;
    return {tipoDecimal(precisao, escala)};
}

// The handle is a QVariant wrapping the statement pointer. Its type name is checked before the
// cast, because reading another type through it would be undefined. The statement still belongs to
// the query.
sqlite3_stmt* comandoSqlite(const QSqlQuery& q) {
    const QVariant v = q.result() ? q.result()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(v.constData());
}

} // namespace

TipoMapeado tipoDecimal(int precisao, int escala) {
    // Must come first: an unknown precision of -1 would otherwise pass the test for 2 digits and
    // become an Int8.
    if (escala < 0 || precisao < 0)
        return TipoMapeado::Double;
    if (escala >= 1 && escala <= 38 && precisao <= 38)
        return TipoMapeado::Double;
    if (escala != 0)
        return TipoMapeado::Decimal;
    // Each limit keeps the largest value inside its type: 99 in a qint8 (up to 127), 9999 in a
    // qint16 (up to 32767), 99999999 in a qint32.
    if (precisao <= 2)
        return TipoMapeado::Int8;
    if (precisao <= 4)
        return TipoMapeado::Int16;
    if (precisao <= 8)
        return TipoMapeado::Int32;
    return TipoMapeado::Decimal;
}

std::vector<ColunaMapeada> mapearColunas(const QSqlQuery& q) {
    const QSqlRecord registro = q.record();
    std::vector<ColunaMapeada> colunas(static_cast<size_t>(registro.count()));
    const bool sqlite = q.driver() && q.driver()->dbmsType() == QSqlDriver::SQLite;
    sqlite3_stmt* comando = sqlite ? comandoSqlite(q) : nullptr;
    for (int i = 0; i < registro.count(); ++i) {
        ColunaMapeada& c = colunas[static_cast<size_t>(i)];
        if (sqlite) {
            // Without a statement handle the columns stay Original.
            if (comando)
                c = colunaDeclarada(sqlite3_column_decltype(comando, i));
            continue;
        }
        const QSqlField campo = registro.field(i);
        // QPSQL delivers numeric as text under high precision; its length and precision are
        // the declared precision and scale (-1 when the value is computed).
        if (campo.metaType().id() == QMetaType::Double)
            c.tipo = tipoDecimal(campo.length(), campo.precision());
    }
    return colunas;
}

QVariant converter(const QVariant& valor, TipoMapeado tipo) {
    // A null keeps the target's type, so a column has the same type in rows with and without a
    // value.
    const auto nulo = [](QMetaType::Type t) { return QVariant(QMetaType(t)); };
    bool ok = true;
    switch (tipo) {
    case TipoMapeado::Original:
        return valor;
    case TipoMapeado::Double:
        return valor.isNull() ? nulo(QMetaType::Double) : QVariant(valor.toDouble());
    case TipoMapeado::Int8:
        return valor.isNull() ? nulo(QMetaType::SChar)
                              : QVariant::fromValue(static_cast<qint8>(valor.toLongLong()));
    case TipoMapeado::Int16:
        return valor.isNull() ? nulo(QMetaType::Short)
                              : QVariant::fromValue(static_cast<qint16>(valor.toLongLong()));
    case TipoMapeado::Int32:
        return valor.isNull() ? nulo(QMetaType::Int)
                              : QVariant(static_cast<qint32>(valor.toLongLong()));
    case TipoMapeado::Decimal: {
        if (valor.isNull())
            return nulo(QMetaType::LongLong);
        // Read through text so that `ok` tells whether the number fits: 12345678901 becomes a
        // qlonglong, while one of 25 digits fails and is handed on as text.
        const qlonglong inteiro = valor.toString().toLongLong(&ok);
        return ok ? QVariant(inteiro) : QVariant(valor.toString());
    }
    case TipoMapeado::Data:
        if (valor.isNull())
            return nulo(QMetaType::QDate);
        // Text is cut to its date part: "2001-02-03 04:05:06" gives 2001-02-03. Text that is no
        // ISO date gives an invalid QDate.
        if (valor.metaType().id() == QMetaType::QString)
            return QDate::fromString(valor.toString().left(10), Qt::ISODate);
        return valor.toDate();
    case TipoMapeado::DataHora:
        if (valor.isNull())
            return nulo(QMetaType::QDateTime);
        if (valor.metaType().id() == QMetaType::QString)
            return QDateTime::fromString(valor.toString(), Qt::ISODate);
        return valor.toDateTime();
    }
    return valor;
}

} // namespace pe
