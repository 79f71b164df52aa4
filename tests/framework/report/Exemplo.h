/*
 * Builds a complete report in memory for tests to lay out. The row helper makes the data, the two
 * element helpers make texts and rules, and the struct puts them into bands over its own data
 * source. Tests build it first, then change its definition or replace its rows, and only then
 * paginate.
 */
#pragma once
// A small report for the engine's tests: A6 portrait, 10 mm margins (printable 85 x 128 mm),
// a 15 mm page header, an 8 mm page footer, so 105 mm of body per page.

#include "framework/report/Definicao.h"
#include "framework/report/Pipeline.h"

#include <QList>
#include <QVariantMap>

#include <utility>

// Inside the engine's namespace so that it names the engine's types as the engine does.
namespace pe::relatorio::exemplo {

// A label carries its fixed text, while other kinds carry the name of a field: "TÍTULO" goes to
// texto, "NOME" to campo.
inline Elemento texto(TipoElemento tipo, const QString& nome, QRectF caixa, const QString& valor,
                      Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter) {
    Elemento e;
    e.tipo = tipo;
    e.nome = nome;
    e.caixa = caixa;
    e.alinhamento = alinhamento;
    (tipo == TipoElemento::Rotulo ? e.texto : e.campo) = valor;
    return e;
}

// The box only gives the position; the line drawn is the edge of it chosen by borda. With estica
// the line follows its band when the band grows.
inline Elemento linha(QRectF caixa, BordaLinha borda, bool estica = false) {
    Elemento e;
    e.tipo = TipoElemento::Linha;
    e.caixa = caixa;
    e.borda = borda;
    e.peso = 0.5;
    e.esticaComBanda = estica;
    return e;
}

// Numbering restarts in each group: {A, 2}, {B, 1} gives A-1, A-2, B-1, and a quantity of 0 gives
// no rows. The keys are written "Grupo" and "nome" while the elements ask for "GRUPO" and "NOME",
// so the tests also rely on field lookup ignoring case.
inline QList<QVariantMap> linhasMestre(const QList<std::pair<QString, int>>& grupos) {
    QList<QVariantMap> linhas;
    for (const auto& [grupo, quantidade] : grupos)
        for (int i = 1; i <= quantidade; ++i)
            linhas.append({{QStringLiteral("Grupo"), grupo},
                           {QStringLiteral("nome"), QStringLiteral("%1-%2").arg(grupo).arg(i)}});
    return linhas;
}

// Master rows (GRUPO, NOME), one 10 mm detail line each, optionally grouped on GRUPO.
struct Simples {
    PipelineMemoria mestre;
    Definicao def;

    explicit Simples(const QList<QVariantMap>& linhas, bool agrupar = false) : mestre(linhas) {
        def.pagina.papel = QPageSize::A6;
        def.pagina.orientacao = QPageLayout::Portrait;
        def.pagina.margens = QMarginsF(10, 10, 10, 10);
        // The definition points into this same object, so a copied or moved Simples would still
        // read the rows of the first one.
        def.corpo.dados = &mestre;

        def.cabecalhoPagina.nome = QStringLiteral("cabecalho");
        def.cabecalhoPagina.altura = 15;
        def.cabecalhoPagina.adicionar(texto(TipoElemento::Rotulo, QStringLiteral("titulo"),
                                            {0, 0, 85, 5}, QStringLiteral("TÍTULO"),
                                            Qt::AlignCenter));
        def.rodapePagina.nome = QStringLiteral("rodape");
        def.rodapePagina.altura = 8;
        def.rodapePagina.adicionar(linha({0, 0, 85, 1}, BordaLinha::Topo));
        // No field is given, since the text is the page description made during layout. The box
        // ends at 45 + 40 = 85 mm, the right edge of the printable width.
        Elemento pagina = texto(TipoElemento::DescricaoPagina, QStringLiteral("pagina"),
                                {45, 1, 40, 5}, QString(), Qt::AlignRight | Qt::AlignVCenter);
        def.rodapePagina.adicionar(pagina);

        def.corpo.detalhe.nome = QStringLiteral("detalhe");
        def.corpo.detalhe.altura = 10;
        // The text starts 2 mm below the top of its band; the pagination tests add these 2 mm to
        // the positions they expect.
        def.corpo.detalhe.adicionar(texto(TipoElemento::TextoDados, QStringLiteral("nome"),
                                          {2, 2, 60, 5}, QStringLiteral("NOME")));

        if (agrupar) {
            Grupo g;
            g.nome = QStringLiteral("grupo");
            g.campoQuebra = QStringLiteral("grupo");
            g.cabecalho.nome = QStringLiteral("cabecalhoGrupo");
            g.cabecalho.altura = 10;
            g.cabecalho.adicionar(texto(TipoElemento::TextoDados, QStringLiteral("grupo"),
                                        {0, 2, 40, 5}, QStringLiteral("GRUPO")));
            g.rodape.nome = QStringLiteral("rodapeGrupo");
            g.rodape.altura = 2;
            // The rule is the bottom edge of a box as high as the band, so it closes the group 2
            // mm below its last row.
            g.rodape.adicionar(linha({0, 0, 85, 2}, BordaLinha::Base));
            def.corpo.grupos.push_back(std::move(g));
        }
    }
};

} // namespace pe::relatorio::exemplo
