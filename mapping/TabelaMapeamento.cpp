/*
 * Keeps each entry under the column name it was added with, searched from the front.
 */
#include "mapping/TabelaMapeamento.h"

namespace pe {

TDeDadosParaJSON& TabelaMapeamento::adicionar(const QString& colunaDataSet, const QString& chaveAPI,
                                              TJSONTipoCampo tipo) {
    auto entrada = std::make_unique<TDeDadosParaJSON>(colunaDataSet, chaveAPI, tipo);
    TDeDadosParaJSON& referencia = *entrada;
    // The entry lives on the heap, so the returned reference survives growth of the list. The key
    // stays as given even if the entry's column is renamed later.
    pares_.emplace_back(colunaDataSet, std::move(entrada));
    return referencia;
}

TDeDadosParaJSON* TabelaMapeamento::buscar(const QString& chave) const {
    for (const auto& [chavePar, entrada] : pares_)
        if (chavePar.compare(chave, Qt::CaseInsensitive) == 0)
            return entrada.get();
    return nullptr;
}

} // namespace pe
