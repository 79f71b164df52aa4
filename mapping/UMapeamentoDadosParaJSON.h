#pragma once
// The eight field mapping tables shared with the EcoTrace traceability service. They are built
// when the module loads and released when it unloads; in between they never change. Each
// accessor returns null while the tables are not built.

#include "mapping/TabelaMapeamento.h"

namespace pe {

TabelaMapeamento* MapeamentoLoteAbate();
TabelaMapeamento* MapeamentoNotaFiscalProdutor();
TabelaMapeamento* MapeamentoClassificacaoCarcaca();
TabelaMapeamento* MapeamentoCarcacaPesoLote();
TabelaMapeamento* MapeamentoCarcacaPeso();
TabelaMapeamento* MapeamentoCarcacaLote();
TabelaMapeamento* MapeamentoFornecedorLote();
TabelaMapeamento* MapeamentoLadoCarcaca();

// Builds the eight tables in order (nothing happens when they exist already).
void construirMapeamentos();
// Releases every entry and every table and clears the references.
void liberarMapeamentos() noexcept;

} // namespace pe
