#pragma once
// The small pictures of the preview window's and the multi-selection dialog's buttons, drawn
// here instead of shipped as files. Qt derives the disabled state of each from the normal one.

#include <QIcon>

namespace pe::figuras {

enum class Figura {
    Sair,
    Imprime,
    Primeira,
    Anterior,
    Proxima,
    Ultima,
    MarcarTodos,
    DesmarcarTodos,
    InverterMarcas
};

QIcon icone(Figura figura);

} // namespace pe::figuras
