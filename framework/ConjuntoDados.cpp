/*
 * Finds a field by linear search; the first match wins, returned as a reference into campos_.
 */
#include "framework/ConjuntoDados.h"

#include "base/Erros.h"

namespace pe {

CampoDados& ConjuntoDados::FieldByName(const QString& nome) {
    for (CampoDados& campo : campos_)
        if (campo.nome == nome)
            return campo;
    throw Erro(QStringLiteral("Campo '%1' não encontrado").arg(nome));
}

} // namespace pe
