#pragma once
// An ordered, unsorted list of (lookup key, entry) pairs in insertion order. Keys are compared
// without regard to letter case and may repeat; a lookup finds the first pair with the key.

#include "mapping/UDeDadosParaJSON.h"

#include <memory>
#include <utility>
#include <vector>

namespace pe {

class TabelaMapeamento {
public:
    // Adds a new entry under its data-set column name.
    TDeDadosParaJSON& adicionar(const QString& colunaDataSet, const QString& chaveAPI,
                                TJSONTipoCampo tipo);

    int quantidade() const { return static_cast<int>(pares_.size()); }
    const QString& chave(int posicao) const { return pares_.at(posicao).first; }
    TDeDadosParaJSON& entrada(int posicao) const { return *pares_.at(posicao).second; }
    // The entry of the first pair whose key equals `chave` ignoring case; null when none.
    TDeDadosParaJSON* buscar(const QString& chave) const;

private:
    std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> pares_;
};

} // namespace pe
