#include "framework/ObjetosModulo.h"

#include <QLocale>

namespace pe {

namespace {

// A plain pointer: it is read during unload, possibly after the library's static destructors.
QWidget*& janela() {
    static QWidget* instancia = nullptr;
    return instancia;
}

QString& formato() {
    static QString instancia = QStringLiteral("dd/MM/yyyy");
    return instancia;
}

} // namespace

QWidget* janelaAplicacao() {
    return janela();
}

void definirJanelaAplicacao(QWidget* instancia) {
    janela() = instancia;
}

QString formatoDataCurta() {
    return formato();
}

QString formatoDataCurtaDoLocale() {
    // The separator is the first character of the locale's short format that is not part of a
    // field or a quoted text; a format without one keeps "/".
    const QString curto = QLocale().dateFormat(QLocale::ShortFormat);
    QChar separador = u'/';
    for (const QChar c : curto) {
        if (!c.isLetter() && c != u'\'' && !c.isSpace()) {
            separador = c;
            break;
        }
    }
    return QStringLiteral("dd") + separador + QStringLiteral("MM") + separador +
           QStringLiteral("yyyy");
}

void definirFormatoDataCurta(const QString& novo) {
    formato() = novo;
}

} // namespace pe
