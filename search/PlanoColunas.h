#pragma once
// The column planning of the search grids as plain data: which of the multi-selection grid's
// eleven fixed columns shows which field and which of them are shown, and how wide each shown
// column of either grid is. No widget here: the dialogs measure, these decide.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace pe {

// One shown column: the width its title and values want, the width it never goes below, and
// whether it keeps its width whatever the grid's (the tick column).
struct LarguraColuna {
    int desejada = 0;
    int minima = 0;
    bool fixa = false;
};

// The widths of the shown columns, in their order. Each column is as wide as it wants, never
// below its minimum. Width of `disponivel` left over is spread over the columns that are not
// fixed, in proportion to what they want, so the columns fill the grid exactly. When they want
// more than `disponivel`, nothing is squeezed below its minimum and the grid scrolls; a single
// column is kept to `disponivel` (a very long value does not make one column wider than the
// grid) unless its minimum is wider.
QList<int> planejarLarguras(const QList<LarguraColuna>& colunas, int disponivel);

// The multi-selection grid: column 0 the tick box, 1 to 9 the shown fields, 10 the flag.
struct PlanoGradeReport {
    static constexpr int colunas = 11;
    static constexpr int colunaSelecao = 0;
    static constexpr int colunaAtivo = 10;

    std::array<int, colunas> campos; // the field each grid column shows, -1 for none
    std::array<bool, colunas> visiveis;
    QStringList camposBusca; // the search fields offered, flag and SEL taken out
};

// Plans the grid for the result's field names. The flag field (`nomeCampoAtivo`, upper case;
// the last match wins) is bound to column 10 and dropped from the search fields; with
// `multipla` field i goes to column i (SEL first), otherwise to column i + 1. Columns past the
// last field of the search list stay hidden, so a flag placed last never shows as a column.
// More fields than columns throw pe::Erro.
PlanoGradeReport planejarGradeReport(const QStringList& campos, bool multipla,
                                     const QString& nomeCampoAtivo);

} // namespace pe
