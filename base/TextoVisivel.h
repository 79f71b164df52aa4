#pragma once
// Text that reaches paper or an exported file shows every character it holds. Control
// characters (a NUL, an escape) and the invisible marks that reorder text (a right-to-left
// override that would print the rest of a traceability field backwards) become U+FFFD, which
// shows where they stood. Line breaks and tabs stay: memos and cells hold them as data.

#include <QString>

namespace pe {

QString textoVisivel(const QString& texto);

} // namespace pe
