#pragma once
// The layout pass: one run over the data turns a definition into its pages. Band events run
// here, once for every band printed.

#include "framework/report/Definicao.h"
#include "framework/report/Pagina.h"

#include <QDateTime>
#include <QLocale>

namespace pe::relatorio {

ListaPaginas paginar(Definicao& definicao, const QDateTime& momento);

// The text of a field value as a data text prints it: dates and times in `formato` (or
// `formatoData` when it has none), numbers in their shortest form with the locale's decimal
// character and no group separator.
QString formatarValor(const QVariant& valor, const QString& formato, const QString& formatoData,
                      const QLocale& localidade = QLocale(QLocale::Portuguese, QLocale::Brazil));

// Fits an image of `tamanho` into `caixa` keeping its aspect ratio, centred both ways.
QRectF ajustarProporcional(const QSizeF& tamanho, const QRectF& caixa);

} // namespace pe::relatorio
