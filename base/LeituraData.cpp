#include "base/LeituraData.h"

#include <QRegularExpression>

namespace pe {

namespace {

// Only ASCII digits: QChar::isDigit would also take other scripts' digits, which toInt reads
// differently.
const QRegularExpression& comSeparador() {
    static const QRegularExpression forma(
        QStringLiteral("^([0-9]{1,2})([/.-])([0-9]{1,2})\\2([0-9]{2}|[0-9]{4})$"));
    return forma;
}

const QRegularExpression& soDigitos() {
    static const QRegularExpression forma(
        QStringLiteral("^([0-9]{2})([0-9]{2})([0-9]{2}|[0-9]{4})$"));
    return forma;
}

QDate montar(const QString& dia, const QString& mes, const QString& ano) {
    // A two-digit year is read in this century, as people type it; three digits are a slip.
    const int valorAno = ano.size() == 2 ? 2000 + ano.toInt() : ano.toInt();
    return {valorAno, mes.toInt(), dia.toInt()}; // invalid for a day that does not exist
}

} // namespace

QDate lerData(const QString& texto) {
    const QString limpo = texto.trimmed();
    QRegularExpressionMatch m = comSeparador().match(limpo);
    if (m.hasMatch())
        return montar(m.captured(1), m.captured(3), m.captured(4));
    m = soDigitos().match(limpo);
    if (m.hasMatch())
        return montar(m.captured(1), m.captured(2), m.captured(3));
    return {};
}

} // namespace pe
