#pragma once
// The fonts of one layout or rendering run, each made once and kept across pages. A single-line
// text is measured and drawn from one lookup of its glyphs in the font's own tables: the Latin
// texts reports hold need no shaping (the engine turns kerning off and these fonts form no
// ligatures), so measuring and drawing cost a table lookup per character. Any other text (marks,
// other scripts, characters the font lacks) goes through Qt's full text layout.

#include "framework/report/Definicao.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QStringView>

#include <memory>
#include <unordered_map>

class QPainter;

namespace pe::relatorio {

// "Arial" and the other names the reports use resolve to metric-compatible free fonts.
void registrarSubstituicoesFontes();

QFont fonteQt(const Fonte& fonte); // sized in whole logical units

class FonteCarregada {
public:
    explicit FonteCarregada(const Fonte& fonte);

    const QFont& qfont() const { return fonte_; }
    const QFontMetricsF& medidas() const { return medidas_; }
    double alturaTexto() const { return medidas_.ascent() + medidas_.descent(); } // units

    double largura(QStringView texto) const; // logical units
    // Draws one line inside `caixa` (logical units) at its alignment, from one glyph lookup.
    void desenhar(QPainter& pintor, const QRectF& caixa, Qt::Alignment alinhamento,
                  QStringView texto) const;

private:
    bool glifos(QStringView texto) const; // false: the text needs Qt's layout

    QFont fonte_;
    QFontMetricsF medidas_;
    QRawFont bruta_;
    // Scratch space of the last lookup, reused from text to text.
    mutable std::vector<quint32> indices_;
    mutable std::vector<QPointF> avancos_;
};

class Fontes {
public:
    const FonteCarregada& de(const Fonte& fonte);

private:
    std::unordered_map<QString, std::unique_ptr<FonteCarregada>> carregadas_;
    Fonte ultima_; // consecutive texts mostly share a font: it skips the key
    const FonteCarregada* ultimaCarregada_ = nullptr;
};

} // namespace pe::relatorio
