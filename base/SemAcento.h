#pragma once
// Text as a search compares it with names: the accents and other combining marks taken off the
// letters ("Frigorífico" reads "Frigorifico"), so that a person who types without them still
// finds the name. Letter case is left as it is.

#include <QString>

namespace pe {

QString semAcento(const QString& texto);

} // namespace pe
