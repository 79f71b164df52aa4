#include "base/TextoVisivel.h"

namespace pe {

namespace {

bool invisivel(char16_t c) {
    if (c == u'\t' || c == u'\n' || c == u'\r')
        return false;
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) ||      // C0, DEL and C1 controls
           c == 0x061c || c == 0x200e || c == 0x200f || // Arabic, left and right marks
           (c >= 0x202a && c <= 0x202e) ||              // embeddings and overrides
           (c >= 0x2066 && c <= 0x2069);                // isolates
}

} // namespace

QString textoVisivel(const QString& texto) {
    QString resultado = texto;
    for (QChar& c : resultado)
        if (invisivel(c.unicode()))
            c = QChar::ReplacementCharacter;
    return resultado;
}

} // namespace pe
