#pragma once
// The one reading of a date a person types, for the windows' date field and the command line
// alike: day, month and year in that order, so the same text means the same day everywhere.

#include <QDate>
#include <QString>

namespace pe {

// Accepts "04/12/2026", "4/12/26", "4-12-2026", "4.12.2026" (one kind of separator: '/', '-'
// or '.'), and the digits alone: "04122026" or "041226". Day and month take one or two digits
// with a separator, the year two (read in this century, "26" is 2026) or four. Blanks around
// the text are ignored. Anything else, or a day that does not exist (31/02), is an invalid
// date.
QDate lerData(const QString& texto);

} // namespace pe
