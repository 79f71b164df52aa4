/*
 * Validates company codes from doubles or text against the range of int, with one shared error
 * message. The double checks share noIntervalo, which must pass before any cast, since converting
 * an out-of-range double to int is undefined.
 */
#include "session/CodigoEmpresa.h"

#include "base/Erros.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace pe {

namespace {

constexpr double menor = std::numeric_limits<int>::min();
constexpr double maior = std::numeric_limits<int>::max();

Erro invalido(const QString& codigo) {
    return Erro(QStringLiteral("Código de empresa inválido (um número inteiro de %1 a %2): %3")
                    .arg(std::numeric_limits<int>::min())
                    .arg(std::numeric_limits<int>::max())
                    .arg(codigo));
}

bool noIntervalo(double inteiro) {
    return std::isfinite(inteiro) && inteiro >= menor && inteiro <= maior;
}

} // namespace

void exigirCodigoEmpresa(double codigo) {
    // 17 significant digits show the exact double that was refused, such as 2.5.
    if (!noIntervalo(codigo) || codigo != std::trunc(codigo))
        throw invalido(QString::number(codigo, 'g', 17));
}

int codigoEmpresaInteiro(double codigo) {
    // Rounding comes before the range check, so 2147483647.4 is accepted as 2147483647.
    const double inteiro = std::nearbyint(codigo);
    if (!noIntervalo(inteiro))
        throw invalido(QString::number(codigo, 'g', 17));
    return static_cast<int>(inteiro);
}

int codigoEmpresaDoTexto(const QString& texto) {
    static const QRegularExpression inteiro(QStringLiteral("^[+-]?[0-9]{1,20}$"));
    bool ok = inteiro.match(texto).hasMatch();
    // Twenty digits can still overflow 64 bits; toLongLong then clears ok.
    const qlonglong valor = ok ? texto.toLongLong(&ok) : 0;
    if (!ok || valor < menor || valor > maior)
        throw invalido(texto);
    return static_cast<int>(valor);
}

} // namespace pe
