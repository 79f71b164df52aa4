#include "session/CodigoEmpresa.h"

#include "base/Erros.h"

#include <cmath>
#include <limits>

namespace pe {

void exigirCodigoEmpresa(double codigo) {
    constexpr double menor = std::numeric_limits<int>::min();
    constexpr double maior = std::numeric_limits<int>::max();
    const double inteiro = std::nearbyint(codigo);
    if (std::isfinite(inteiro) && inteiro >= menor && inteiro <= maior)
        return;
    throw Erro(QStringLiteral("Código de empresa fora do intervalo aceito (%1 a %2): %3")
                   .arg(std::numeric_limits<int>::min())
                   .arg(std::numeric_limits<int>::max())
                   .arg(QString::number(codigo)));
}

int codigoEmpresaInteiro(double codigo) {
    exigirCodigoEmpresa(codigo);
    return static_cast<int>(std::nearbyint(codigo));
}

} // namespace pe
