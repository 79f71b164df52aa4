#pragma once
// Company codes travel as floating-point numbers but are whole numbers that fit in 32 bits. A
// code that is not such a number (a fraction, out of range, no number at all) is refused here,
// in one line, before it reaches the server or is turned into an integer.

#include <QString>

namespace pe {

// Throws pe::Erro naming the code when it cannot be a company code.
void exigirCodigoEmpresa(double codigo);
// A code read back from the server: the nearest whole number (ties to even), refused only when
// out of range.
int codigoEmpresaInteiro(double codigo);
// A code written as text ("DEFAULT COMPANY", a command line): decimal digits with an optional
// sign, nothing else; throws pe::Erro naming the text otherwise.
int codigoEmpresaDoTexto(const QString& texto);

} // namespace pe
