/*
 * Describes the R213 sheet as bands of named elements and adjusts them row by row while the pages
 * are produced. The constructor builds the layout once and ties the band events to the object;
 * preparar then loads a run, and has to come before any output. Each master row's event loads that
 * row's check lines into a second pipeline, which the sub-report prints, and oldTipo_ carries the
 * last section title from one check line to the next. Events find elements by name, so a name
 * changed in a layout function must change in its event as well. The free functions at the end run
 * this sequence for a PDF or a print queue.
 */
#include "reports/layout/LayoutR213.h"

#include "base/Erros.h"
#include "framework/report/Desenho.h"
#include "framework/report/FilaImpressao.h"
#include "framework/report/Paginador.h"
#include "session/Lookups.h"

#include "Versao.h"

#include <array>

namespace pe::r213 {

using namespace pe::relatorio;

namespace {

// In millimetres: the 297 of a landscape A4 less two margins of 6.35 gives 284.3. It has to change
// together with the margins set in the constructor.
constexpr double larguraTotal = 284.3;

// Left edge of each of the twelve columns; the last one runs to the right edge.
constexpr std::array<double, 12> colunas{0,      51.864,  67.734,  96.309,  119.327, 142.611,
                                         166.16, 183.622, 201.349, 217.755, 240.241, 259.561};

// Height of the master band when it carries no caption; ppDetailBand1BeforePrint swaps it for a
// taller one when there is one.
constexpr double alturaDetalheMestre = 5.027;
constexpr double alturaLinhaRegistro = 3.969;

double larguraColuna(size_t i) {
    return (i + 1 < colunas.size() ? colunas[i + 1] : larguraTotal) - colunas[i];
}

constexpr Qt::Alignment esquerda = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment esquerdaMeio = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment centro = Qt::AlignHCenter | Qt::AlignTop;

Fonte arial(double pontos, bool negrito) {
    return Fonte{QStringLiteral("Arial"), pontos, negrito};
}

// The text comes as a QString because it may hold accents; the name goes through Latin-1, which
// suffices for the plain ASCII names used here.
Elemento rotulo(const char* nome, QRectF caixa, const QString& texto, Fonte fonte,
                Qt::Alignment alinhamento = esquerda) {
    return {.tipo = TipoElemento::Rotulo,
            .nome = QString::fromLatin1(nome),
            .caixa = caixa,
            .fonte = fonte,
            .alinhamento = alinhamento,
            .texto = texto};
}

// `coluna` names the column of the band's current row that supplies the text, so it must match a
// key that paraMapas or mapasMestre puts in the row's map.
Elemento campo(const char* nome, QRectF caixa, const char* coluna, Fonte fonte,
               Qt::Alignment alinhamento = esquerdaMeio, const QString& formato = {}) {
    return {.tipo = TipoElemento::TextoDados,
            .nome = QString::fromLatin1(nome),
            .caixa = caixa,
            .fonte = fonte,
            .alinhamento = alinhamento,
            .campo = QString::fromLatin1(coluna),
            .formato = formato};
}

// A rule is one side of its box: a vertical one is a box of zero width drawn on its left side,
// which is why even the right border uses Esquerda. With `estica` the rule follows the band when
// it grows.
Elemento linha(const char* nome, QRectF caixa, BordaLinha borda, double peso, bool estica = false) {
    return {.tipo = TipoElemento::Linha,
            .nome = QString::fromLatin1(nome),
            .caixa = caixa,
            .borda = borda,
            .peso = peso,
            .esticaComBanda = estica};
}

Elemento moldura(const char* nome, QRectF caixa) {
    return {.tipo = TipoElemento::Forma,
            .nome = QString::fromLatin1(nome),
            .caixa = caixa,
            .peso = 0.75};
}

void cabecalhoPagina(Banda& b) {
    b.nome = QStringLiteral("ppHeaderBand1");
    b.altura = 48.683;
    b.adicionar(moldura("ppShape14", {0, 0, larguraTotal, 21.423}));
    // The logo's frame. ppLine30 ends at 253.295, just before it, so the rule between the two
    // titles does not run into the logo.
    b.adicionar(moldura("ppShape15", {253.469, 0, 30.958, 21.433}));
    b.adicionar(rotulo("ppLabel7", {1.323, 1.851, 248.444, 5.027},
                       QStringLiteral("PROGRAMA DE AUTOCONTROLE DE RASTREABILIDADE"),
                       arial(8, true), Qt::AlignCenter));
    b.adicionar(linha("ppLine30", {0, 8.733, 253.295, 0.265}, BordaLinha::Base, 0.5));
    b.adicionar(rotulo("ppLabel29", {1.324, 12.167, 248.444, 5.027},
                       QStringLiteral("RELATÓRIO DE PRÉ EMBARQUE DE CARNE IN NATURA PARA OS "
                                      "ESTADOS MEMBROS DA UNIÃO EUROPÉIA"),
                       arial(10, true), Qt::AlignCenter));
    // Placed without a picture: ppHeaderBand1BeforePrint looks this element up by name and fills
    // it, and leaves it alone when it is not visible.
    b.adicionar({.tipo = TipoElemento::Imagem,
                 .nome = QStringLiteral("ppImage1"),
                 .caixa = {253.736, 0.795, 29.369, 19.315}});
    // Starts slightly above the bottom of the title frame (21.152 against 21.423), so the two
    // borders overlap instead of leaving a gap, and ends at 48.676, inside the band's 48.683.
    b.adicionar(moldura("ppShape17", {0, 21.152, larguraTotal, 27.524}));

    const Fonte negrito = arial(8, true);
    b.adicionar(rotulo("ppLabel30", {2.646, 23.812, 44.731, 3.704},
                       QStringLiteral("Nome Estabelecimento:"), negrito));
    // The company fields in this header read the master row, so they show the values of the row
    // that is current when the page header prints.
    b.adicionar(campo("ppDBText1", {51.068, 23.812, 203.2, 3.704}, "ESTABELECIMENTO", negrito));
    b.adicionar(rotulo("ppLabel31", {2.646, 28.309, 44.718, 3.704},
                       QStringLiteral("Localização Estabelecimento:"), negrito));
    b.adicionar(campo("ppDBText2", {51.068, 28.314, 203.2, 3.704}, "LOCALIZACAO", negrito));
    b.adicionar(
        rotulo("ppLabel32", {2.646, 32.543, 44.715, 3.704}, QStringLiteral("SIF:"), negrito));
    b.adicionar(campo("ppDBText3", {51.065, 32.543, 203.2, 3.704}, "SIF", negrito));
    b.adicionar(rotulo("ppLabel33", {2.644, 37.042, 44.715, 3.704},
                       QStringLiteral("Data Embarque:"), negrito));
    b.adicionar(campo("ppDBText18", {51.062, 37.042, 203.2, 3.704}, "DATA_EMBARQUE", negrito));
    b.adicionar(
        rotulo("ppLabel34", {2.644, 41.54, 44.715, 3.704}, QStringLiteral("Romaneio:"), negrito));
    b.adicionar(campo("ppDBText19", {51.063, 41.54, 203.2, 3.704}, "SEQUENCIAL_ROMANEIO", negrito));
}

// One line of a column title, with its top measured from the top of the product header band.
struct Titulo {
    const char* texto;
    double topo;
};

void cabecalhoProduto(Banda& b) {
    b.nome = QStringLiteral("ppGroupHeaderBand1");
    // The vertical rules below depend on this height: the outer ones span it whole, and the inner
    // ones start at 15.875 and are 13.758 long, which ends at 29.633 too.
    b.altura = 29.633;
    const Fonte negrito = arial(8, true);
    const Fonte normal = arial(8, false);
    b.adicionar(
        rotulo("ppLabel1", {2.644, 1.323, 44.715, 3.704}, QStringLiteral("Produto: "), negrito));
    b.adicionar(campo("ppDBText6", {51.058, 1.255, 151.607, 3.727}, "DESCRICAO_PRODUTO", normal));
    b.adicionar(
        rotulo("ppLabel3", {2.641, 6.35, 44.715, 3.704}, QStringLiteral("Volume: "), negrito));
    b.adicionar(
        campo("ppDBText7", {51.178, 6.305, 17.788, 3.485}, "QUANTIDADE_CAIXA_TOTAL", normal));
    b.adicionar(
        rotulo("ppLabel5", {2.638, 11.377, 44.715, 3.704}, QStringLiteral("Pedido:"), negrito));
    // Every order of the group, not only the first: a product shipped in several orders prints
    // all their lines under this one header. The box runs as far as the description's.
    b.adicionar(campo("ppDBText8", {51.122, 11.325, 151.543, 3.485}, "PEDIDOS_DO_GRUPO", normal));

    b.adicionar(linha("", {0, 15.876, larguraTotal, 0.265}, BordaLinha::Base, 0.5));
    b.adicionar(linha("", {0, 29.368, larguraTotal, 0.265}, BordaLinha::Base, 0.5));
    b.adicionar(linha("", {0, 0, 0, 29.633}, BordaLinha::Esquerda, 0.5));
    b.adicionar(linha("", {larguraTotal, 0, 0, 29.633}, BordaLinha::Esquerda, 0.5));
    // Starts at 1 because the left border has already been drawn at x = 0, over the full height of
    // the band and not just beside the titles.
    for (size_t i = 1; i < colunas.size(); ++i)
        b.adicionar(linha("", {colunas[i], 15.875, 0, 13.758}, BordaLinha::Esquerda, 0.5));

    // One entry per column, in the order of `colunas`; the loop below pairs them by index, so a
    // column added to one must be added to the other. Titles of several lines are split by hand,
    // each line with its own top.
    const std::array<std::vector<Titulo>, 12> titulos{{
        {{"Registro Analisado", 20.638}},
        {{"Revisão do", 18.265}, {"Registro", 22.498}},
        {{"Código de", 18.484}, {"Rastreabilidade", 22.717}},
        {{"Animais", 16.669}, {"recebidos", 21.167}, {"pré-habilitados", 25.135}},
        {{"Animais", 18.453}, {"Desclassificados", 22.483}},
        {{"Animais / Peças", 18.373}, {"Habilitadas", 22.361}},
        {{"Data de", 18.484}, {"Produção", 22.959}},
        {{"Data de", 18.518}, {"Embalagem", 23.015}},
        {{"No. de", 18.726}, {"Volumes", 22.959}},
        {{"Peso Líquido", 20.66}},
        {{"Resultado", 18.484}, {"Conferência", 22.959}},
        {{"Rubrica Resp.", 18.726}, {"Revisão", 22.959}},
    }};
    const Fonte titulo = arial(7, true);
    // Each title line gets the full width of its column and is centred in it. The texts are read
    // as UTF-8 because they hold accents: read as Latin-1, "Revisão" would come out garbled.
    for (size_t i = 0; i < titulos.size(); ++i)
        for (const Titulo& t : titulos[i])
            b.adicionar(rotulo("", {colunas[i], t.topo, larguraColuna(i), 3.175},
                               QString::fromUtf8(t.texto), titulo, centro));
}

// A check line's field: element name, source column, box in millimetres within the band, alignment
// and an optional format.
struct ColunaDados {
    const char* nome;
    const char* coluna;
    double esquerda, topo, largura, altura;
    Qt::Alignment alinhamento;
    const char* formato;
};

// The column lines and both borders of the check rows, over the band's whole height.
void linhasDaGrade(Banda& b, bool esticaComBanda) {
    // `colunas` begins with 0, so this loop draws the left border as well; the right one is no
    // column edge and is added after it. The band's height must be set before the call, since it
    // is read here.
    for (double x : colunas)
        b.adicionar(linha("", {x, 0, 0, b.altura}, BordaLinha::Esquerda, 0.5, esticaComBanda));
    b.adicionar(
        linha("", {larguraTotal, 0, 0, b.altura}, BordaLinha::Esquerda, 0.5, esticaComBanda));
}

void detalheRegistro(Banda& b) {
    b.nome = QStringLiteral("ppDetailBand2");
    b.altura = alturaLinhaRegistro;
    // The section title shares the first column with no other field. ppDetailBand2BeforePrint
    // shows it or hides it for each check line.
    b.adicionar({.tipo = TipoElemento::MemoDados,
                 .nome = QStringLiteral("ppDBMemo1"),
                 .caixa = {0.791, 0.53, 49.743, 3.143},
                 .fonte = arial(6, true),
                 .alinhamento = centro,
                 .campo = QStringLiteral("DESCRICAO_TIPO")});

    constexpr Qt::Alignment meio = Qt::AlignHCenter | Qt::AlignTop;
    constexpr Qt::Alignment direita = Qt::AlignRight | Qt::AlignTop;
    // These ten fill columns 1 to 10, counting from 0. Column 0 belongs to the title above, and
    // column 11, "Rubrica Resp. Revisão", gets no field, so its cell prints empty within the grid.
    const std::array<ColunaDados, 10> dados{{
        {"ppDBText5", "REVISAO_REGISTRO", 53.172, 0.508, 13.711, 3.175, meio, "dd/MM/yyyy"},
        {"ppDBText9", "CODIGO_RASTREABILIDADE", 69.309, 0.508, 26.117, 3.44, meio, ""},
        {"ppDBText10", "TOTAL_PRE_HABILITADO", 98.164, 0.529, 20.092, 3.175, meio, ""},
        {"ppDBText11", "NAO_HABILITADO", 121.431, 0.527, 19.297, 3.175, meio, ""},
        {"ppDBText12", "HABILITADO", 144.167, 0.508, 20.674, 3.175, meio, ""},
        {"ppDBText13", "DATA_PRODUCAO", 167.942, 0.508, 14.575, 3.175, meio, ""},
        {"ppDBText14", "DATA_EMBALAGEM", 185.212, 0.526, 14.575, 3.175, meio, ""},
        {"ppDBText15", "VOLUMES", 202.938, 0.529, 13.224, 3.175, direita, ""},
        {"ppDBText16", "PESO_LIQUIDO", 219.343, 0.508, 19.724, 3.175, direita, ""},
        {"ppDBText17", "RESULTADO_CONFERENCIA", 242.104, 0.529, 16.096, 3.175, meio, ""},
    }};
    for (const ColunaDados& c : dados)
        b.adicionar(campo(c.nome, {c.esquerda, c.topo, c.largura, c.altura}, c.coluna,
                          arial(7, false), c.alinhamento, QString::fromLatin1(c.formato)));

    // The grid runs over the line's stretched height so the columns stay continuous.
    linhasDaGrade(b, true);
}

// The section's rule sits on the bottom edge of its thin footer: the grid's lines cross that
// footer too, or they stop a rule's width short of it (a white pixel at some zooms).
void rodapeSecao(Banda& b) {
    b.nome = QStringLiteral("ppGroupFooterBand2");
    // Set before linhasDaGrade, which takes the length of its vertical rules from it.
    b.altura = 0.265;
    b.adicionar(linha("", {0, 0, larguraTotal, b.altura}, BordaLinha::Base, 0.75));
    linhasDaGrade(b, false);
}

// A product shipped in several orders prints a block of check lines per order, each under a
// caption that names its order, ruled as the grid it opens. A product of one order prints none.
constexpr double alturaLegendaPedido = 4.498;

// Lays out the caption and its three rules; its top rule is missing because the header or the
// section above already ends in one. Whether they show, and how tall the band is, gets settled for
// each row in ppDetailBand1BeforePrint, which looks the four up by these names.
void detalheMestre(Banda& b) {
    b.nome = QStringLiteral("ppDetailBand1");
    b.altura = alturaDetalheMestre;
    b.adicionar(
        campo("ppDBTextPedidoBloco", {2.644, 0.529, 100, 3.44}, "PEDIDO_DO_BLOCO", arial(7, true)));
    b.adicionar(
        linha("ppLinePedidoEsquerda", {0, 0, 0, alturaLegendaPedido}, BordaLinha::Esquerda, 0.5));
    b.adicionar(linha("ppLinePedidoDireita", {larguraTotal, 0, 0, alturaLegendaPedido},
                      BordaLinha::Esquerda, 0.5));
    b.adicionar(linha("ppLinePedidoBase", {0, 0, larguraTotal, alturaLegendaPedido},
                      BordaLinha::Base, 0.5));
}

void rodapePagina(Banda& b) {
    b.nome = QStringLiteral("ppFooterBand1");
    b.altura = 4.498;
    const Fonte normal = arial(8, false);
    b.adicionar(linha("ppLine1", {0, 0, larguraTotal, 4.498}, BordaLinha::Topo, 0.75));
    b.adicionar(
        rotulo("ppLabel2", {0, 0.529, 26.374, 3.26}, QStringLiteral("VELMORET Software"), normal));
    b.adicionar(rotulo("ppLabel4", {98.046, 0.529, 10.583, 3.175}, QStringLiteral("Usuário:"),
                       normal, Qt::AlignRight | Qt::AlignTop));
    b.adicionar(campo("ppDBText4", {109.423, 0.287, 46.038, 3.175}, "USUARIO", normal, esquerda));
    // "Página 9999 de 9999" takes 26.8 mm at 8 pt: its box grows leftwards from the same right
    // edge to hold it whole, and the issue moment moves left with its label to stay clear of it.
    b.adicionar(
        rotulo("ppLabel22", {218.186, 0.287, 11.642, 3.175}, QStringLiteral("Emissão:"), normal));
    b.adicionar({.tipo = TipoElemento::DataHora,
                 .nome = QStringLiteral("ppSystemVariable2"),
                 .caixa = {231.145, 0.529, 22.225, 3.704},
                 .fonte = normal,
                 .formato = QStringLiteral("dd/MM/yyyy hh:mm")});
    // The box ends at 254.37 + 28 = 282.37, inside the right border. The issue moment ends at
    // 231.145 + 22.225 = 253.37, which leaves 1 mm between the two.
    b.adicionar({.tipo = TipoElemento::DescricaoPagina,
                 .nome = QStringLiteral("ppSystemVariable3"),
                 .caixa = {254.37, 0.529, 28.0, 3.175},
                 .fonte = normal,
                 .alinhamento = Qt::AlignRight | Qt::AlignTop});
}

// The master rows as the pipeline reads them, each with PEDIDOS_DO_GRUPO: the orders of its
// product group, once each, in print order ("31, 32"); and, in a group of several orders,
// PEDIDO_DO_BLOCO: the caption of its own block ("Pedido 32").
QList<QVariantMap> mapasMestre(const QList<Linha>& mestre) {
    // Keeps the order and number of the rows, so the same index addresses a row in `mestre` and
    // its map here.
    QList<QVariantMap> mapas = paraMapas(mestre);
    const QString agrupamento = QStringLiteral("AGRUPAMENTO");
    // Walks runs of neighbouring rows with equal AGRUPAMENTO. The rows must arrive already
    // grouped: a value that comes back later starts a new run with its own list of orders, just as
    // the report's group would break again.
    for (qsizetype inicio = 0; inicio < mestre.size();) {
        // `fim` is one past the last row of the run. It starts after `inicio`, so each run holds
        // at least one row and the outer loop advances.
        qsizetype fim = inicio + 1;
        while (fim < mestre.size() &&
               mestre[fim].valor(agrupamento) == mestre[inicio].valor(agrupamento))
            ++fim;
        QStringList pedidos;
        for (qsizetype i = inicio; i < fim; ++i) {
            // Orders are compared as the text that will be printed, so two values that look the
            // same on paper count as one order.
            const QString pedido =
                formatarValor(mestre[i].valor(QStringLiteral("SEQUENCIAL_PEDIDO")), {}, {});
            if (!pedidos.contains(pedido))
                pedidos << pedido;
        }
        // A second pass is needed because the first row must already carry the whole list. Rows
        // with orders 31, 31 and 32 all get "31, 32", and the captions "Pedido 31", "Pedido 31"
        // and "Pedido 32".
        for (qsizetype i = inicio; i < fim; ++i) {
            mapas[i].insert(QStringLiteral("PEDIDOS_DO_GRUPO"), pedidos.join(QStringLiteral(", ")));
            // Null in a group of one order: no caption.
            mapas[i].insert(QStringLiteral("PEDIDO_DO_BLOCO"),
                            pedidos.size() > 1
                                ? QVariant(QStringLiteral("Pedido %1")
                                               .arg(formatarValor(mestre[i].valor(QStringLiteral(
                                                                      "SEQUENCIAL_PEDIDO")),
                                                                  {}, {})))
                                : QVariant());
        }
        inicio = fim;
    }
    return mapas;
}

} // namespace

QList<QVariantMap> paraMapas(const QList<Linha>& linhas) {
    QList<QVariantMap> mapas;
    mapas.reserve(linhas.size());
    for (const Linha& l : linhas) {
        QVariantMap mapa;
        // Pairs names and values by position, so a row must have a value for each of its columns.
        // If a name is repeated, the later value replaces the earlier one.
        for (qsizetype i = 0; i < l.colunas().size(); ++i)
            mapa.insert(l.colunas()[i], l.valores()[i]);
        mapas.append(mapa);
    }
    return mapas;
}

// The definition receives pointers to this object's pipelines and lambdas that capture `this`; a
// copy would still point at the original, which is why copying is deleted.
RelatorioR213::RelatorioR213(BuscaLogo buscarLogo) : buscarLogo_(std::move(buscarLogo)) {
    Definicao& d = ppRelatorio_.definicao();
    d.nomeTrabalho = QStringLiteral("Report");
    d.titulo = QStringLiteral("Relatório Controle Pré Embarque");
    d.criadorPdf = QStringLiteral("VELMORET Software - preembarque " PE_VERSAO);
    d.pagina.papel = QPageSize::A4;
    d.pagina.orientacao = QPageLayout::Landscape;
    d.pagina.margens = QMarginsF(6.35, 6.35, 6.35, 6.35);
    d.formatoData = QStringLiteral("dd/MM/yyyy");

    cabecalhoPagina(d.cabecalhoPagina);
    d.cabecalhoPagina.antesImprimir = [this] { ppHeaderBand1BeforePrint(); };
    rodapePagina(d.rodapePagina);

    d.corpo.nome = QStringLiteral("ppRelatorio");
    d.corpo.dados = &BDE_Relatorio_;
    Grupo produto;
    produto.nome = QStringLiteral("ppGroup1");
    // The same column that mapasMestre splits on. They must stay equal, or the header would list
    // the orders of a different set of rows than the ones printed under it.
    produto.campoQuebra = QStringLiteral("AGRUPAMENTO");
    produto.novaPagina = true;
    produto.repetirCabecalho = false;
    cabecalhoProduto(produto.cabecalho);
    produto.rodape.nome = QStringLiteral("ppGroupFooterBand1");
    produto.rodape.altura = 0.265;
    d.corpo.grupos.push_back(std::move(produto));

    // Built completely before it is moved into the master detail band at the end; after that move
    // `sub` is null and can no longer be used.
    auto sub = std::make_unique<Corpo>();
    sub->nome = QStringLiteral("ppChildReport1");
    sub->dados = &BDE_Registros_;
    Grupo secao;
    secao.nome = QStringLiteral("ppGroup2");
    // Sections break on TIPO_RELATORIO, which draws the closing rule, while the printed title
    // follows changes in DESCRICAO_TIPO.
    secao.campoQuebra = QStringLiteral("TIPO_RELATORIO");
    secao.cabecalho.nome = QStringLiteral("ppGroupHeaderBand2");
    rodapeSecao(secao.rodape);
    sub->grupos.push_back(std::move(secao));
    detalheRegistro(sub->detalhe);
    sub->detalhe.antesImprimir = [this] { ppDetailBand2BeforePrint(); };
    sub->detalhe.depoisImprimir = [this] { ppDetailBand2AfterPrint(); };
    sub->sumario.nome = QStringLiteral("ppSummaryBand1");

    detalheMestre(d.corpo.detalhe);
    d.corpo.detalhe.antesImprimir = [this] { ppDetailBand1BeforePrint(); };
    d.corpo.detalhe.subRelatorio = std::move(sub);
}

// May be called again for another run: the last title, the rows and the callback are replaced, and
// check rows left from the run before are cleared. The logos already looked up are kept.
void RelatorioR213::preparar(const QList<Linha>& mestre, RegistrosDaLinha registrosDaLinha,
                             double codigoEmpresa) {
    oldTipo_.clear();
    codigoEmpresa_ = codigoEmpresa;
    mestre_ = mestre;
    registrosDaLinha_ = std::move(registrosDaLinha);
    // Filled from mestre_ in the same order, so the pipeline's position can serve as an index into
    // mestre_ in ppDetailBand1BeforePrint.
    BDE_Relatorio_.definirLinhas(mapasMestre(mestre_));
    BDE_Registros_.definirLinhas({});
}

void RelatorioR213::preparar(const QList<LinhaImpressa>& linhas, double codigoEmpresa) {
    QList<Linha> mestre;
    mestre.reserve(linhas.size());
    for (const LinhaImpressa& linha : linhas)
        mestre.append(linha.mestre);
    // The lambda holds its own copy of the list, because it is called while pages are produced,
    // after this method has returned and the caller's list may be gone. QList shares its data, so
    // the copy is cheap.
    preparar(
        mestre, [linhas](int linha, const Linha&) { return linhas.at(linha).registros; },
        codigoEmpresa);
}

void RelatorioR213::ppHeaderBand1BeforePrint() {
    Elemento& ppImage1 = ppRelatorio_.definicao().elemento(QStringLiteral("ppImage1"));
    if (!ppImage1.visivel)
        return;
    // The stored answer may be a null image, which means the lookup gave nothing or failed. It is
    // used like any other, so the lookup is not repeated on each page.
    const auto pedido = logosPedidos_.constFind(codigoEmpresa_);
    if (pedido != logosPedidos_.constEnd()) {
        ppImage1.imagem = *pedido;
        return;
    }
    QImage imagem;
    try {
        if (buscarLogo_)
            imagem = buscarLogo_(codigoEmpresa_).value_or(QImage());
    } catch (...) {
        // A missing or unreadable logo never stops the report; it is not asked for again.
    }
    // Reached after a failure as well, with `imagem` still null; this is what makes one failed
    // attempt count as an answer.
    logosPedidos_.insert(codigoEmpresa_, imagem);
    ppImage1.imagem = imagem;
}

void RelatorioR213::ppDetailBand1BeforePrint() {
    Definicao& d = ppRelatorio_.definicao();
    // mapasMestre leaves this value null in a group of one order, and that null is the whole
    // signal for having no caption.
    const bool legenda = !BDE_Relatorio_.campo(QStringLiteral("PEDIDO_DO_BLOCO")).isNull();
    for (const char* nome :
         {"ppDBTextPedidoBloco", "ppLinePedidoEsquerda", "ppLinePedidoDireita", "ppLinePedidoBase"})
        d.elemento(QString::fromLatin1(nome)).visivel = legenda;
    d.corpo.detalhe.topoSubRelatorio = legenda ? alturaLegendaPedido : 0;
    // A caption never ends a page alone: its band holds room for the block's first line.
    d.corpo.detalhe.altura =
        legenda ? alturaLegendaPedido + alturaLinhaRegistro : alturaDetalheMestre;
    // Each block reads as a table of its own: its first section is titled.
    if (legenda)
        oldTipo_.clear();
    // The position indexes the rows given to preparar; past their end, or without a callback, the
    // check pipeline is left as it is.
    const int linha = BDE_Relatorio_.posicao();
    if (!registrosDaLinha_ || linha >= mestre_.size())
        return;
    // Replaces the previous master row's check lines before the sub-report reads them.
    BDE_Registros_.definirLinhas(paraMapas(registrosDaLinha_(linha, mestre_[linha])));
}

void RelatorioR213::ppDetailBand2BeforePrint() {
    newTipo_ = BDE_Registros_.campo(QStringLiteral("DESCRICAO_TIPO")).toString();
    // Types A, A, B print the title, hide it, then print it. Just after oldTipo_ was cleared, the
    // first line with a type that is not empty is titled.
    ppRelatorio_.definicao().elemento(QStringLiteral("ppDBMemo1")).visivel = newTipo_ != oldTipo_;
}

// The type is remembered here and not in ppDetailBand2BeforePrint, so asking again about the same
// line before it has printed gives the same answer.
void RelatorioR213::ppDetailBand2AfterPrint() {
    oldTipo_ = BDE_Registros_.campo(QStringLiteral("DESCRICAO_TIPO")).toString();
}

QString mensagemNenhumEmbarque(const ParametrosR213& parametros) {
    // Format 'f' with no decimals writes the codes as plain digits; the default format would turn
    // 12345678 into 1.23457e+07. Passing the texts in one arg call keeps a "%" inside one of them
    // from being taken as a placeholder.
    return QStringLiteral("Nenhum embarque encontrado para a empresa %1, data %2 e destino %3.")
        .arg(QString::number(parametros.codigoEmpresa, 'f', 0),
             parametros.data.toString(QStringLiteral("dd/MM/yyyy")),
             QString::number(parametros.idDestinoAbate, 'f', 0));
}

// Turns the two expected kinds of error into a notice and an empty answer. Other exceptions pass
// through; during paging, the catch-all in ppHeaderBand1BeforePrint stops them.
std::optional<QImage> logoOuAviso(Conexao& conexao, double codigoEmpresa,
                                  const std::function<void(const QString&)>& avisar) {
    try {
        return logoDaEmpresa(conexao, codigoEmpresa);
    } catch (const ErroBanco& erro) {
        // The company's code is added to a database error here, while the message of an Erro below
        // is passed on as it stands.
        if (avisar)
            avisar(QStringLiteral("logotipo da empresa %1 não lido: %2")
                       .arg(QString::number(codigoEmpresa, 'f', 0), erro.mensagem()));
    } catch (const Erro& erro) {
        if (avisar)
            avisar(erro.mensagem());
    }
    return std::nullopt;
}

RelatorioR213::BuscaLogo logoNaConexao(DadosR213& dados,
                                       std::function<void(const QString&)> avisar) {
    // `dados` is captured by reference and used when a page header first needs the logo, so it
    // must outlive the lookup and the report that holds it. `avisar` is moved in and belongs to
    // the lambda.
    return [&dados, avisar = std::move(avisar)](double empresa) {
        return logoOuAviso(dados.conexao(), empresa, avisar);
    };
}

QString nomeTrabalhoR213(const ParametrosR213& parametros) {
    return QStringLiteral("R213 empresa %1 %2 destino %3")
        .arg(QString::number(parametros.codigoEmpresa, 'f', 0),
             parametros.data.toString(QStringLiteral("dd/MM/yyyy")),
             QString::number(parametros.idDestinoAbate, 'f', 0));
}

QString nomeArquivoR213(const ParametrosR213& parametros) {
    // The date is written without the slashes of the job name, as a slash would separate folders
    // in a path. With the year first, one company's files also sort by date.
    return QStringLiteral("R213_%1_%2_%3.pdf")
        .arg(QString::number(parametros.codigoEmpresa, 'f', 0),
             parametros.data.toString(QStringLiteral("yyyyMMdd")),
             QString::number(parametros.idDestinoAbate, 'f', 0));
}

namespace {

// One run read and laid out for an output that is not the screen.
class FolhaR213 {
public:
    FolhaR213(DadosR213& dados, const ParametrosR213& parametros,
              const std::function<void(const QString&)>& avisar)
        : r213_(logoNaConexao(dados, avisar)) {
        // The rows are read here, but the logo waits until pages are produced, so `dados` must
        // still be usable then.
        r213_.preparar(dados.executar(parametros), parametros.codigoEmpresa);
        if (r213_.semGrupos())
            throw Erro(mensagemNenhumEmbarque(parametros));
        // Replaces the general "Report" set by the layout's constructor, and has to happen before
        // the definition is handed to the print queue.
        r213_.ppRelatorio().definicao().nomeTrabalho = nomeTrabalhoR213(parametros);
    }
    Relatorio& relatorio() { return r213_.ppRelatorio(); }

private:
    RelatorioR213 r213_;
};

} // namespace

void gerarPdfR213(DadosR213& dados, const ParametrosR213& parametros, const QString& arquivo,
                  const std::function<void(const QString&)>& avisar) {
    // An empty run throws from this line, before the output path is touched.
    FolhaR213 folha(dados, parametros, avisar);
    folha.relatorio().gravarPdf(arquivo);
}

QString imprimirR213(DadosR213& dados, const ParametrosR213& parametros, const QString& fila,
                     int copias, const std::function<void(const QString&)>& avisar) {
    FolhaR213 folha(dados, parametros, avisar);
    // The pages are finished before anything is sent to the queue, so an error while laying them
    // out leaves no job behind. `paginas` keeps them alive through the call below.
    const PaginasProntas paginas = folha.relatorio().gerarPaginas();
    return imprimirNaFila(*paginas, folha.relatorio().definicao(),
                          {.fila = fila, .copias = copias});
}

} // namespace pe::r213
