/*
 * Page geometry and name lookup for a report definition. Both named lookups hand a visitor to the
 * same recursive walk: page header, page footer, then the body's group bands, detail and summary,
 * entering a sub-report right after the band that holds it. The first match in that order wins, so
 * a duplicate name hides the later ones.
 */
#include "framework/report/Definicao.h"

#include "base/Erros.h"

namespace pe::relatorio {

// The reference lasts only until the next element is added, since the vector may move its
// contents.
Elemento& Banda::adicionar(Elemento elemento) {
    elementos.push_back(std::move(elemento));
    return elementos.back();
}

Elemento* Banda::elemento(const QString& nomeProcurado) {
    for (Elemento& e : elementos)
        if (e.nome == nomeProcurado)
            return &e;
    return nullptr;
}

QPageLayout ConfiguracaoPagina::layoutQt() const {
    return QPageLayout(QPageSize(papel), orientacao, QMarginsF(), QPageLayout::Millimeter);
}

QSizeF ConfiguracaoPagina::tamanho() const {
    // A4 is 210 x 297 here; landscape swaps it to 297 x 210.
    const QSizeF retrato = QPageSize(papel).size(QPageSize::Millimeter);
    return orientacao == QPageLayout::Landscape ? retrato.transposed() : retrato;
}

QRectF ConfiguracaoPagina::areaImpressao() const {
    return QRectF(QPointF(0, 0), tamanho()).marginsRemoved(margens);
}

namespace {

template <typename Visita> void percorrer(Corpo& corpo, Visita&& visita) {
    for (Grupo& g : corpo.grupos) {
        visita(g.cabecalho);
        visita(g.rodape);
    }
    visita(corpo.detalhe);
    visita(corpo.sumario);
}

template <typename Visita> bool procurar(Banda& banda, Visita& visita) {
    if (visita(banda))
        return true;
    if (!banda.subRelatorio)
        return false;
    bool achou = false;
    // Testing achou first matters: one more visit after a match would let the visitor of
    // Definicao::elemento overwrite its found pointer with null.
    percorrer(*banda.subRelatorio, [&](Banda& b) { achou = achou || procurar(b, visita); });
    return achou;
}

template <typename Visita> bool procurarEm(Definicao& d, Visita visita) {
    bool achou = procurar(d.cabecalhoPagina, visita) || procurar(d.rodapePagina, visita);
    percorrer(d.corpo, [&](Banda& b) { achou = achou || procurar(b, visita); });
    return achou;
}

} // namespace

Elemento& Definicao::elemento(const QString& nome) {
    Elemento* achado = nullptr;
    procurarEm(*this, [&](Banda& b) { return (achado = b.elemento(nome)) != nullptr; });
    if (!achado)
        throw Erro(QStringLiteral("Elemento inexistente no relatório: %1").arg(nome));
    return *achado;
}

Banda& Definicao::banda(const QString& nome) {
    Banda* achada = nullptr;
    procurarEm(*this, [&](Banda& b) {
        if (b.nome == nome)
            achada = &b;
        return achada != nullptr;
    });
    if (!achada)
        throw Erro(QStringLiteral("Banda inexistente no relatório: %1").arg(nome));
    return *achada;
}

} // namespace pe::relatorio
