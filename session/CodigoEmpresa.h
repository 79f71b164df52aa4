#pragma once
// Company codes travel as floating-point numbers but are whole numbers that fit in 32 bits. A
// code that does not round into that range (or is no number at all) is refused here, before it
// reaches the server or is turned into an integer.

namespace pe {

// Throws pe::Erro naming the code when it cannot be a company code.
void exigirCodigoEmpresa(double codigo);
// The nearest whole number (ties to even), after the same check.
int codigoEmpresaInteiro(double codigo);

} // namespace pe
