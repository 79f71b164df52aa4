#pragma once
// The R213 data in exchange formats: JSON (one object per master row in print order, with the
// check rows it prints) and CSV (one line per check row, its master row's columns in front).

#include "reports/DadosR213.h"

#include <QByteArray>
#include <QJsonDocument>

namespace pe::r213 {

// {"grupos": [{"mestre": {...}, "registros": [{...}, ...]}, ...]}; numbers as JSON numbers,
// dates as ISO 8601 text, texts as they came, null as null.
QJsonDocument paraJson(const QList<LinhaImpressa>& linhas);

// UTF-8, ";"-separated, a heading line first; fields holding ";", quotes or line breaks are
// quoted with inner quotes doubled.
QByteArray paraCsv(const QList<LinhaImpressa>& linhas);

} // namespace pe::r213
