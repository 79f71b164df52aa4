#pragma once
// Text measuring in millimetres: line height, fitting a text to its box, breaking it into lines.

#include "framework/report/Definicao.h"
#include "framework/report/Fontes.h"
#include "framework/report/Unidades.h"

#include <QStringList>

namespace pe::relatorio {

double alturaLinha(const Fonte& fonte); // mm

// How a text too large for its box is brought inside it (the box's width and the font's height).
enum class Encaixe {
    Reduzir,        // the font shrinks until the whole text fits: nothing is lost
    ReduzirECortar, // the font shrinks down to pontosMinimosValor, then the text ends in "…"
};

// The smallest size a data value shrinks to before it is cut: still readable on paper.
inline constexpr double pontosMinimosValor = 5.0;

struct TextoEncaixado {
    QString texto;
    Fonte fonte;
};

// The text and font that fit `caixa` (mm); a text that fits is returned unchanged.
TextoEncaixado encaixar(const QString& texto, const Fonte& fonte, const QSizeF& caixa,
                        Encaixe encaixe, Fontes& fontes);

// Breaks a text into the lines that fit `largura` mm, at word boundaries; line feeds start new
// lines. An empty text gives no line.
QStringList quebrarLinhas(const QString& texto, const Fonte& fonte, double largura);
QStringList quebrarLinhas(const QString& texto, const Fonte& fonte, double largura, Fontes& fontes);

} // namespace pe::relatorio
