#pragma once
// The module-wide objects other folders reach: the module's hidden application window, which
// owns the module's dialogs and windows (whatever it still owns goes when the module unloads),
// and the module's short date format.

#include <QString>

class QWidget;

namespace pe {

// Null while the module is not loaded.
QWidget* janelaAplicacao();
void definirJanelaAplicacao(QWidget* janela);

// "dd/MM/yyyy" with the locale's date separator: the format of every date the module's windows
// show or parse without a format of their own.
QString formatoDataCurta();
// The short date format built from the date separator of the locale's short date format.
QString formatoDataCurtaDoLocale();
void definirFormatoDataCurta(const QString& formato);

} // namespace pe
