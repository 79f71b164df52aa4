#pragma once
// A laid-out page read back as a test sees it: its texts in drawing order, and the text run
// that shows a given value.

#include "framework/report/Pagina.h"

#include <QString>
#include <QStringList>

#include <variant>

namespace pe::teste {

inline QStringList textos(const relatorio::Pagina& pagina) {
    QStringList lista;
    for (const relatorio::ObjetoDesenho& o : pagina.objetos)
        if (const auto* t = std::get_if<relatorio::TextoDesenho>(&o))
            lista << t->texto;
    return lista;
}

inline const relatorio::TextoDesenho* acharTexto(const relatorio::Pagina& pagina,
                                                 const QString& valor) {
    for (const relatorio::ObjetoDesenho& o : pagina.objetos)
        if (const auto* t = std::get_if<relatorio::TextoDesenho>(&o); t && t->texto == valor)
            return t;
    return nullptr;
}

} // namespace pe::teste
