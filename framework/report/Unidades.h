#pragma once
// The one logical unit layout and renderers share, 1/1200 inch, and fonts sized in whole units
// of it, so that a text measured during layout takes the same room on every device.

#include <cmath>

namespace pe::relatorio {

inline constexpr double unidadesPorPolegada = 1200.0;
inline constexpr double mmPorPolegada = 25.4;

inline constexpr double mmParaUnidades(double mm) {
    return mm * unidadesPorPolegada / mmPorPolegada;
}
inline constexpr double unidadesParaMm(double u) {
    return u * mmPorPolegada / unidadesPorPolegada;
}
inline constexpr double pontosParaMm(double pt) {
    return pt * mmPorPolegada / 72.0;
}

// A font size in whole logical units: the sizes a text can shrink through.
inline int unidadesDeFonte(double pontos) {
    return static_cast<int>(std::lround(pontos * unidadesPorPolegada / 72.0));
}
inline double pontosDeFonte(int unidades) {
    return unidades * 72.0 / unidadesPorPolegada;
}

} // namespace pe::relatorio
