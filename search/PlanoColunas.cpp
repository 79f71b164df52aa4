/*
 * Decides column widths and field-to-column bindings by arithmetic on plain values, with no state
 * kept between calls. The two planners are independent: one shares out pixels, the other maps
 * field positions to grid columns and works out which columns show.
 */
#include "search/PlanoColunas.h"

#include "base/Erros.h"
#include "search/ComandoPesquisa.h"

#include <algorithm>

namespace pe {

QList<int> planejarLarguras(const QList<LarguraColuna>& colunas, int disponivel) {
    QList<int> larguras;
    larguras.reserve(colunas.size());
    // Sums are 64-bit so that the product of leftover and width further down does not overflow an
    // int.
    qint64 total = 0;
    qint64 elasticas = 0;
    for (const LarguraColuna& c : colunas) {
        const int largura = std::max(c.desejada, c.minima);
        larguras.append(largura);
        total += largura;
        if (!c.fixa)
            elasticas += largura;
    }
    if (disponivel <= 0)
        return larguras;
    // Too little room: fixed columns keep their width and each other one is capped at the whole
    // grid, not at a share. With 300 available, columns wanting 500 and 120 with minimum 80 get
    // 300 and 120.
    if (total > disponivel) {
        for (qsizetype i = 0; i < colunas.size(); ++i)
            if (!colunas.at(i).fixa)
                larguras[i] = std::max(colunas.at(i).minima, std::min(larguras.at(i), disponivel));
        return larguras;
    }
    qsizetype quantas = 0;
    for (const LarguraColuna& c : colunas)
        quantas += c.fixa ? 0 : 1;
    // Without elastic columns nobody can take the leftover, and the equal share below would divide
    // by zero.
    if (quantas == 0)
        return larguras;
    // Shares in proportion to the wanted widths (equal shares when none wants any); the pixels
    // that rounding leaves go one each to the first columns.
    const qint64 sobra = disponivel - total;
    qint64 dado = 0;
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        if (colunas.at(i).fixa)
            continue;
        const qint64 parte = elasticas > 0 ? sobra * larguras.at(i) / elasticas : sobra / quantas;
        larguras[i] += static_cast<int>(parte);
        dado += parte;
    }
    // Rounding down loses less than one pixel per elastic column, so one pass is enough. Widths
    // 100 and 50 in 200 leave 50: the shares are 33 and 16, and the missing pixel goes to the
    // first, giving 134 and 66.
    for (qsizetype i = 0; i < colunas.size() && dado < sobra; ++i) {
        if (!colunas.at(i).fixa) {
            ++larguras[i];
            ++dado;
        }
    }
    return larguras;
}

PlanoGradeReport planejarGradeReport(const QStringList& campos, bool multipla,
                                     const QString& nomeCampoAtivo) {
    PlanoGradeReport plano;
    plano.campos.fill(-1);
    plano.visiveis.fill(false);
    if (!nomeCampoAtivo.isEmpty()) {
        for (qsizetype i = 0; i < campos.size(); ++i) {
            if (campos.at(i).compare(nomeCampoAtivo, Qt::CaseInsensitive) == 0) {
                plano.campos[PlanoGradeReport::colunaAtivo] = static_cast<int>(i);
                break;
            }
        }
    }
    qsizetype entradaAtivo = -1;
    qsizetype entradaSel = -1;
    for (qsizetype i = 0; i < campos.size(); ++i) {
        const QString nome = maiusculasBanco(campos.at(i));
        if (!nomeCampoAtivo.isEmpty() && nome == nomeCampoAtivo)
            entradaAtivo = i;
        if (multipla && nome == QLatin1String("SEL"))
            entradaSel = i;
        // Without multiple selection column 0 stays unbound and fields start at column 1, so one
        // field fewer fits.
        const qsizetype coluna = multipla ? i : i + 1;
        if (coluna >= PlanoGradeReport::colunas)
            throw Erro(QStringLiteral("Índice de coluna fora dos limites (%1)").arg(coluna));
        plano.campos[coluna] = static_cast<int>(i);
    }
    plano.camposBusca = campos;
    if (entradaAtivo >= 0) {
        plano.camposBusca.removeAt(entradaAtivo);
        // Removing the flag moves later entries down by one: SEL at 4 with the flag at 2 is now at
        // 3.
        if (entradaSel > entradaAtivo)
            --entradaSel;
    }
    // SEL still counts here: with the flag last, the first hidden column is the flag's.
    const qsizetype n = plano.camposBusca.size() + (multipla ? 0 : 1);
    // For SEL, A, B and a flag, n is 3, so columns 1 and 2 show and column 3 stays hidden. Column
    // 10 is never made visible.
    plano.visiveis[PlanoGradeReport::colunaSelecao] = multipla;
    for (int coluna = 1; coluna < PlanoGradeReport::colunaAtivo; ++coluna)
        plano.visiveis[coluna] = coluna < n;
    if (entradaSel >= 0)
        plano.camposBusca.removeAt(entradaSel);
    return plano;
}

} // namespace pe
