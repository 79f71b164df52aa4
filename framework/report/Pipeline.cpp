/*
 * Holds the rows in memory and serves fields from the current one. Both loaders store column names
 * in upper case and rewind to the first row, and campo upper-cases the name it looks for, so the
 * two sides must keep folding alike.
 */
#include "framework/report/Pipeline.h"

#include "base/Erros.h"

#include <algorithm>

namespace pe::relatorio {

PipelineMemoria::PipelineMemoria(const QList<QVariantMap>& linhas) {
    definirLinhas(linhas);
}

void PipelineMemoria::definirLinhas(const QList<QVariantMap>& linhas) {
    linhas_.clear();
    linhas_.reserve(linhas.size());
    for (const QVariantMap& linha : linhas) {
        QVariantMap maiusculas;
        // Keys come in sorted order, so of two that differ only in case the later wins: {Nome: 1,
        // nome: 2} becomes {NOME: 2}.
        for (auto it = linha.cbegin(); it != linha.cend(); ++it)
            maiusculas.insert(it.key().toUpper(), it.value());
        linhas_.push_back(std::move(maiusculas));
    }
    posicao_ = 0;
}

PipelineMemoria::PipelineMemoria(QList<QVariantMap>&& linhas) {
    definirLinhas(std::move(linhas));
}

void PipelineMemoria::definirLinhas(QList<QVariantMap>&& linhas) {
    linhas_.clear();
    linhas_.reserve(linhas.size());
    for (QVariantMap& linha : linhas) {
        const auto minuscula = std::find_if(linha.keyBegin(), linha.keyEnd(),
                                            [](const QString& nome) { return !nome.isUpper(); });
        if (minuscula == linha.keyEnd()) {
            linhas_.push_back(std::move(linha));
            continue;
        }
        QVariantMap maiusculas;
        for (auto it = linha.cbegin(); it != linha.cend(); ++it)
            maiusculas.insert(it.key().toUpper(), it.value());
        linhas_.push_back(std::move(maiusculas));
    }
    linhas = {};
    posicao_ = 0;
}

void PipelineMemoria::irPara(int linha) {
    // The row count itself is the end position: with 3 rows, 9 becomes 3 and -1 becomes 0.
    posicao_ = std::clamp(linha, 0, contagem());
}

QVariant PipelineMemoria::campo(const QString& nome) const {
    // Tested before the name, so at the end even an unknown one gives an empty value.
    if (fim())
        return {};
    const QVariantMap& linha = linhas_[static_cast<size_t>(posicao_)];
    const auto it = linha.constFind(nome.toUpper());
    if (it == linha.cend())
        throw Erro(QStringLiteral("Campo inexistente no relatório: %1").arg(nome));
    return it.value();
}

} // namespace pe::relatorio
