/*
 * Turns the joined report rows into JSON or CSV in memory. JSON keeps the nesting, with the check
 * rows in an array beside their master row, while CSV flattens it and repeats the master values
 * before each check row. A CSV value goes through textoCsv first and campoCsv last, so the quoting
 * also covers an added apostrophe.
 */
#include "reports/ExportaR213.h"

#include "base/TextoVisivel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace pe::r213 {

namespace {

QJsonValue paraValorJson(const QVariant& valor) {
    if (valor.isNull())
        return QJsonValue::Null;
    switch (valor.typeId()) {
    case QMetaType::Double:
        return valor.toDouble();
    case QMetaType::QDate:
        return valor.toDate().toString(Qt::ISODate);
    default:
        // Exported text shows what it holds, as the printed sheet does.
        return textoVisivel(valor.toString());
    }
}

// QJsonObject sorts its keys and holds each once, so the column order is not kept and the last of
// two equal names wins.
QJsonObject paraObjeto(const Linha& linha) {
    QJsonObject objeto;
    for (qsizetype i = 0; i < linha.colunas().size(); ++i)
        objeto.insert(linha.colunas().at(i), paraValorJson(linha.valores().at(i)));
    return objeto;
}

// A spreadsheet runs a cell that starts with one of these as a formula.
bool pareceFormula(const QString& texto) {
    static const QString inicios = QStringLiteral("=+-@\t\r");
    if (texto.isEmpty() || !inicios.contains(texto.front()))
        return false;
    // The server's "-" for nothing and its negative numbers ("-3,5", "-1.234,5", "-,5") are data.
    static const QRegularExpression numeroNegativo(QStringLiteral("^-[0-9.]*,?[0-9]*$"));
    // "-3,5" matches and stays as it is, and so does "-" alone, since everything after the sign is
    // optional. "-2+3" does not match and counts as a formula.
    return !numeroNegativo.match(texto).hasMatch();
}

QString textoCsv(const QVariant& valor) {
    if (valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::Double:
        // Writes a decimal point whatever the locale: 1234.5 gives "1234.5".
        return QString::number(valor.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return valor.toDate().toString(Qt::ISODate);
    default: {
        // A leading apostrophe makes the spreadsheet show the text instead of running it.
        const QString texto = textoVisivel(valor.toString());
        return pareceFormula(texto) ? QLatin1Char('\'') + texto : texto;
    }
    }
}

QString campoCsv(const QString& texto) {
    static const QString especiais = QStringLiteral(";\"\r\n");
    for (const QChar c : texto) {
        if (especiais.contains(c)) {
            QString citado = texto;
            // Inner quotes are doubled before the outer ones are added: a;"b" becomes "a;""b""".
            citado.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            return QLatin1Char('"') + citado + QLatin1Char('"');
        }
    }
    return texto;
}

void acrescentarLinhaCsv(QByteArray& saida, const QStringList& campos) {
    QStringList citados;
    citados.reserve(campos.size());
    for (const QString& campo : campos)
        citados.append(campoCsv(campo));
    saida.append(citados.join(QLatin1Char(';')).toUtf8());
    saida.append("\r\n");
}

} // namespace

QJsonDocument paraJson(const QList<LinhaImpressa>& linhas) {
    QJsonArray grupos;
    for (const LinhaImpressa& linha : linhas) {
        QJsonArray registros;
        for (const Linha& registro : linha.registros)
            registros.append(paraObjeto(registro));
        grupos.append(QJsonObject{{QStringLiteral("mestre"), paraObjeto(linha.mestre)},
                                  {QStringLiteral("registros"), registros}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("grupos"), grupos}});
}

QByteArray paraCsv(const QList<LinhaImpressa>& linhas) {
    QByteArray saida;
    bool cabecalho = false;
    for (const LinhaImpressa& linha : linhas) {
        for (const Linha& registro : linha.registros) {
            if (!cabecalho) {
                // The header comes from the first check row found, so the later rows must have the
                // same columns in the same order. A master row without check rows gives no line,
                // and with no check rows at all the result is empty, without a header.
                acrescentarLinhaCsv(saida, linha.mestre.colunas() + registro.colunas());
                cabecalho = true;
            }
            QStringList campos;
            for (const QVariant& valor : linha.mestre.valores() + registro.valores())
                campos.append(textoCsv(valor));
            acrescentarLinhaCsv(saida, campos);
        }
    }
    return saida;
}

} // namespace pe::r213
