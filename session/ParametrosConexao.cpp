/*
 * Keeps connection parameters as a list of name and value pairs, found by one linear search that
 * ignores case.
 */
#include "session/ParametrosConexao.h"

namespace pe {

namespace {

template <typename Lista> auto encontrar(Lista& itens, const QString& nome) {
    return std::find_if(
        itens.begin(), itens.end(),
        [&](const auto& item) { return item.first.compare(nome, Qt::CaseInsensitive) == 0; });
}

} // namespace

bool ParametrosConexao::contem(const QString& nome) const {
    return encontrar(itens_, nome) != itens_.end();
}

// A missing name and an empty value both read as empty; contem() tells them apart.
QString ParametrosConexao::valor(const QString& nome) const {
    const auto it = encontrar(itens_, nome);
    return it == itens_.end() ? QString() : it->second;
}

// Returns whether anything changed. An existing entry keeps its first spelling: setting "DATABASE"
// after "Database" changes only the value.
bool ParametrosConexao::definir(const QString& nome, const QString& valor) {
    const auto it = encontrar(itens_, nome);
    if (it == itens_.end()) {
        itens_.append({nome, valor});
        return true;
    }
    if (it->second == valor)
        return false;
    it->second = valor;
    return true;
}

bool ParametrosConexao::remover(const QString& nome) {
    const auto it = encontrar(itens_, nome);
    if (it == itens_.end())
        return false;
    itens_.erase(it);
    return true;
}

} // namespace pe
