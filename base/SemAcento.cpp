#include "base/SemAcento.h"

#include <algorithm>

namespace pe {

QString semAcento(const QString& texto) {
    // Plain ASCII, by far the common case, has nothing to take off.
    if (std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return texto;
    const QString decomposto = texto.normalized(QString::NormalizationForm_D);
    QString resultado;
    resultado.reserve(decomposto.size());
    for (const QChar c : decomposto)
        if (c.category() != QChar::Mark_NonSpacing)
            resultado.append(c);
    return resultado.normalized(QString::NormalizationForm_C);
}

} // namespace pe
