#pragma once
// The interface language: Brazilian Portuguese everywhere, Qt's own texts included (dialog
// buttons, the print dialog, the calendar, command-line help), whatever the machine's locale.

#include <QLocale>
#include <QTranslator>

#include <memory>

namespace pe::idioma {

// The locale of the dates, month names and numbers the windows show.
QLocale localeInterface();

// Qt's Brazilian Portuguese translations, installed into the application object; they leave it
// again when the translator is destroyed. Null when the translation files cannot be read.
std::unique_ptr<QTranslator> instalarTraducaoQt();

// Whether the application object already translates Qt's own texts: a host that installed its
// own translations keeps them.
bool qtJaTraduzido();

} // namespace pe::idioma
