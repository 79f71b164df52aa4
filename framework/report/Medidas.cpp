/*
 * Fits texts into boxes given in millimetres, measuring in logical units. encaixar first estimates
 * a smaller font size by proportion, then lowers it one unit at a time until the real measure
 * agrees or a lower bound ends the search. quebrarLinhas splits a text at line feeds and lets Qt
 * wrap each paragraph by words.
 */
#include "framework/report/Medidas.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>

namespace pe::relatorio {

double alturaLinha(const Fonte& fonte) {
    return unidadesParaMm(QFontMetricsF(fonteQt(fonte)).lineSpacing());
}

TextoEncaixado encaixar(const QString& texto, const Fonte& fonte, const QSizeF& caixa,
                        Encaixe encaixe, Fontes& fontes) {
    const double largura = mmParaUnidades(caixa.width());
    const double altura = mmParaUnidades(caixa.height());
    const FonteCarregada& carregada = fontes.de(fonte);
    const double natural = carregada.largura(texto);
    const double alto = carregada.alturaTexto();
    if (natural <= largura && alto <= altura)
        return {texto, fonte};

    // Start from the size the proportions give, then step down until the measure agrees.
    const int original = unidadesDeFonte(fonte.pontos);
    // A text 12 units high in a box of 9 turns size 100 into 75.
    const int pelaAltura = alto > altura ? static_cast<int>(original * altura / alto) : original;
    const int pelaLargura =
        natural > largura ? static_cast<int>(original * largura / natural) : original;
    // Rounded up so that the floor is not below pontosMinimosValor, and capped at the original
    // size so that a smaller font never grows.
    const int minimo = std::min(
        original, static_cast<int>(std::ceil(pontosMinimosValor * unidadesPorPolegada / 72.0)));
    // With original 100, height limit 90, width limit 30 and floor 60, Reduzir starts at 30 and
    // ReduzirECortar at 60. The height limit may still go below the floor.
    int tamanho = encaixe == Encaixe::Reduzir ? std::min(pelaAltura, pelaLargura)
                                              : std::min(pelaAltura, std::max(pelaLargura, minimo));
    for (tamanho = std::max(1, tamanho);; --tamanho) {
        Fonte menor = fonte;
        menor.pontos = pontosDeFonte(tamanho);
        const FonteCarregada& m = fontes.de(menor);
        const bool cabeAltura = m.alturaTexto() <= altura || tamanho == 1;
        if (cabeAltura && m.largura(texto) <= largura)
            return {texto, menor};
        if (cabeAltura && encaixe == Encaixe::ReduzirECortar && tamanho <= minimo)
            return {m.medidas().elidedText(texto, Qt::ElideRight, largura), menor};
        // Size 1 ends the search: the text is returned whole even if it is still too wide.
        if (tamanho == 1)
            return {texto, menor};
    }
}

QStringList quebrarLinhas(const QString& texto, const Fonte& fonte, double largura) {
    Fontes fontes;
    return quebrarLinhas(texto, fonte, largura, fontes);
}

QStringList quebrarLinhas(const QString& texto, const Fonte& fonte, double largura,
                          Fontes& fontes) {
    QStringList linhas;
    if (texto.isEmpty())
        return linhas;
    const double larguraUnidades = mmParaUnidades(largura);
    // A one-line text that fits needs no line layout: it is its own only line.
    if (!texto.contains(u'\n') && !texto.contains(u'\r') &&
        fontes.de(fonte).largura(texto) <= larguraUnidades) {
        linhas << texto.trimmed();
        return linhas;
    }
    const QFont f = fontes.de(fonte).qfont();
    QTextOption opcao;
    // Word wrap does not split a word wider than the line, so such a line comes back too wide; the
    // paginator shrinks it through encaixar.
    opcao.setWrapMode(QTextOption::WordWrap);
    QString normalizado = texto;
    normalizado.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& paragrafo : normalizado.split(QLatin1Char('\n'))) {
        if (paragrafo.trimmed().isEmpty()) {
            // Blank paragraphs keep their place: two line feeds between a and b give three lines.
            linhas << QString();
            continue;
        }
        QTextLayout layout(paragrafo, f);
        layout.setTextOption(opcao);
        layout.beginLayout();
        for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
            linha.setLineWidth(larguraUnidades);
            linhas << paragrafo.mid(linha.textStart(), linha.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return linhas;
}

} // namespace pe::relatorio
