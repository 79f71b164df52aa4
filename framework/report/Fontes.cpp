/*
 * Turns a report's font description into Qt fonts, and measures and draws single lines of text
 * with them. A text takes a fast path when its characters map one to one to glyphs, and Qt's own
 * text layout otherwise; measuring and drawing make that choice through the same lookup, so their
 * widths agree. The lookup leaves its result in scratch vectors of the loaded font, which hold one
 * text at a time. Loaded fonts are cached by family, size and weight.
 */
#include "framework/report/Fontes.h"

#include "framework/report/Unidades.h"

#include <QGlyphRun>
#include <QPainter>

#include <mutex>

namespace pe::relatorio {

void registrarSubstituicoesFontes() {
    static std::once_flag feito;
    std::call_once(feito, [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                                  QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    });
}

QFont fonteQt(const Fonte& fonte) {
    registrarSubstituicoesFontes();
    QFont f(fonte.familia);
    f.setPixelSize(unidadesDeFonte(fonte.pontos));
    f.setBold(fonte.negrito);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

namespace {

// Characters drawn one glyph each, left to right, in the fonts reports use.
bool simples(QChar c) {
    return c.unicode() >= 0x20 && c.unicode() < 0x250 && c.unicode() != 0x7f;
}

} // namespace

FonteCarregada::FonteCarregada(const Fonte& fonte)
    : fonte_(fonteQt(fonte)), medidas_(fonte_), bruta_(QRawFont::fromFont(fonte_)) {}

// On success both vectors hold exactly one entry per character of this text, which the callers'
// loops rely on; after false their contents mean nothing.
bool FonteCarregada::glifos(QStringView texto) const {
    if (!bruta_.isValid())
        return false;
    for (QChar c : texto)
        if (!simples(c))
            return false;
    const int n = static_cast<int>(texto.size());
    indices_.resize(static_cast<size_t>(n));
    avancos_.resize(static_cast<size_t>(n));
    int obtidos = n;
    if (!bruta_.glyphIndexesForChars(texto.data(), n, indices_.data(), &obtidos) || obtidos != n)
        return false;
    for (int i = 0; i < n; ++i)
        if (indices_[static_cast<size_t>(i)] == 0) // missing from the font: Qt picks another
            return false;
    return bruta_.advancesForGlyphIndexes(indices_.data(), avancos_.data(), n);
}

double FonteCarregada::largura(QStringView texto) const {
    if (!glifos(texto))
        return medidas_.horizontalAdvance(texto.toString());
    double soma = 0;
    for (size_t i = 0; i < static_cast<size_t>(texto.size()); ++i)
        soma += avancos_[i].x();
    return soma;
}

void FonteCarregada::desenhar(QPainter& pintor, const QRectF& caixa, Qt::Alignment alinhamento,
                              QStringView texto) const {
    const bool rapido = glifos(texto);
    double largura = 0;
    if (rapido) {
        // The advances become the glyphs' positions along the baseline.
        for (QPointF& avanco : avancos_) {
            // Running sum: advances 5, 6 and 4 become positions 0, 5 and 11, with 15 left as the
            // width. The advances themselves are gone until the next lookup.
            const double proximo = largura + avanco.x();
            avanco = QPointF(largura, 0);
            largura = proximo;
        }
    } else {
        largura = medidas_.horizontalAdvance(texto.toString());
    }
    double x = caixa.left();
    if (alinhamento & Qt::AlignHCenter)
        x = caixa.center().x() - largura / 2;
    else if (alinhamento & Qt::AlignRight)
        x = caixa.right() - largura;
    // y is the baseline, not the top of the letters. In a box from 0 to 20 with ascent 9 and
    // descent 3 it is 9 at the top, 13 centred and 17 at the bottom.
    double y = caixa.top() + medidas_.ascent();
    if (alinhamento & Qt::AlignVCenter)
        y = caixa.center().y() - (medidas_.ascent() + medidas_.descent()) / 2 + medidas_.ascent();
    else if (alinhamento & Qt::AlignBottom)
        y = caixa.bottom() - medidas_.descent();
    if (!rapido) {
        if (pintor.font() != fonte_)
            pintor.setFont(fonte_);
        pintor.drawText(QPointF(x, y), texto.toString());
        return;
    }
    QGlyphRun corrida;
    corrida.setRawFont(bruta_);
    // The run points into the scratch vectors without copying them, so it must be drawn before the
    // next lookup.
    corrida.setRawData(indices_.data(), avancos_.data(), static_cast<int>(texto.size()));
    pintor.drawGlyphRun(QPointF(x, y), corrida);
}

const FonteCarregada& Fontes::de(const Fonte& fonte) {
    if (ultimaCarregada_ && fonte.pontos == ultima_.pontos && fonte.negrito == ultima_.negrito &&
        fonte.familia == ultima_.familia)
        return *ultimaCarregada_;
    const QString chave =
        fonte.familia + u'|' + QString::number(fonte.pontos) + (fonte.negrito ? u'B' : u'R');
    auto it = carregadas_.find(chave);
    // Each font lives behind its own pointer, so references handed out earlier survive a rehash;
    // encaixar holds one while it asks for smaller sizes.
    if (it == carregadas_.end())
        it = carregadas_.emplace(chave, std::make_unique<FonteCarregada>(fonte)).first;
    ultima_ = fonte;
    ultimaCarregada_ = it->second.get();
    return *ultimaCarregada_;
}

} // namespace pe::relatorio
