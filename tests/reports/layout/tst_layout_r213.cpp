// R213 on paper from prepared rows: page structure, group and section logic, columns, logo,
// and the PDF it gives.
#include "LeituraPagina.h"
#include "LeituraPdf.h"
#include "LinhasR213.h"

#include "framework/report/Desenho.h"
#include "framework/report/Paginador.h"
#include "framework/report/Unidades.h"
#include "reports/layout/LayoutR213.h"

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace pe::relatorio;
using namespace r213teste;
using pe::r213::RelatorioR213;
using pe::teste::acharTexto;
using pe::teste::textos;

namespace {

const QDateTime momento(QDate(2026, 12, 14), QTime(9, 30));
const QString titulo1 = QStringLiteral("PROGRAMA DE AUTOCONTROLE DE RASTREABILIDADE");
const QString titulo2 = QStringLiteral(
    "RELATÓRIO DE PRÉ EMBARQUE DE CARNE IN NATURA PARA OS ESTADOS MEMBROS DA UNIÃO EUROPÉIA");
constexpr double margem = 6.35;
constexpr double topoRodape = 210 - margem - 4.498;

// Three products: picanha with three short sections, acém with 60 lines of the section picanha
// ends with (two pages), fraldinha without check lines.
struct Cenario {
    QList<Linha> linhasMestre{
        r213teste::mestre(100, QStringLiteral("1001 - PICANHA"), 500, QStringLiteral("3 Caixas")),
        r213teste::mestre(200, QStringLiteral("2001 - ACEM"), 500, QStringLiteral("60 Caixas")),
        r213teste::mestre(300, QStringLiteral("3001 - FRALDA"), 501, QStringLiteral("1 Caixas"))};
    QMap<double, QList<Linha>> registros{
        {100, secao(1, QStringLiteral("RECEPÇÃO"), QStringLiteral("P"), 2) +
                  secao(2, QStringLiteral("ABATE"), QStringLiteral("Q"), 2) +
                  secao(3, QStringLiteral("DESOSSA"), QStringLiteral("R"), 1)},
        {200, secao(3, QStringLiteral("DESOSSA"), QStringLiteral("A"), 60)}};
    // Rows of an order, where an order has rows of its own; else its product's.
    QMap<double, QList<Linha>> registrosDoPedido;
    int linhasPreparadas = 0;
    int logosPedidos = 0;
    std::function<std::optional<QImage>()> logo = [] { return std::optional<QImage>(); };
    RelatorioR213 r213{[this](double) {
        ++logosPedidos;
        return logo();
    }};

    ListaPaginas gerar() {
        r213.preparar(linhasMestre, [this](int, const Linha& mestre) {
            ++linhasPreparadas;
            const double pedido = mestre.valor(QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble();
            if (registrosDoPedido.contains(pedido))
                return registrosDoPedido.value(pedido);
            return registros.value(mestre.valor(QStringLiteral("SEQUENCIAL_PRODUTO")).toDouble());
        });
        return *r213.ppRelatorio().gerarPaginas(momento);
    }
};

QList<int> paginasCom(const ListaPaginas& paginas, const QString& texto) {
    QList<int> lista;
    for (size_t i = 0; i < paginas.size(); ++i)
        if (acharTexto(paginas[i], texto))
            lista << static_cast<int>(i) + 1;
    return lista;
}

int contar(const ListaPaginas& paginas, const QString& texto) {
    int n = 0;
    for (const Pagina& p : paginas)
        n += static_cast<int>(textos(p).count(texto));
    return n;
}

} // namespace

class TstLayoutR213 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cadaProdutoEmPaginasProprias() {
        Cenario c;
        const ListaPaginas paginas = c.gerar();
        QCOMPARE(paginas.size(), size_t(4));
        QCOMPARE(c.linhasPreparadas, 3);
        for (size_t i = 0; i < paginas.size(); ++i) {
            const QStringList t = textos(paginas[i]);
            QCOMPARE(paginas[i].tamanho, QSizeF(297, 210));
            for (const QString& esperado :
                 {titulo1, titulo2, QStringLiteral("FRIGORIFICO TESTE"),
                  QStringLiteral("12/12/2026"), QStringLiteral("77"),
                  QStringLiteral("VELMORET Software"), QStringLiteral("Usuário:"),
                  QStringLiteral("OPERADOR"), QStringLiteral("Emissão:"),
                  QStringLiteral("14/12/2026 09:30"), descricaoPagina(static_cast<int>(i) + 1, 4)})
                QVERIFY2(t.contains(esperado), qPrintable(esperado));
        }
        QCOMPARE(paginasCom(paginas, QStringLiteral("1001 - PICANHA")), QList<int>{1});
        QCOMPARE(paginasCom(paginas, QStringLiteral("2001 - ACEM")), QList<int>{2});
        QCOMPARE(paginasCom(paginas, QStringLiteral("3001 - FRALDA")), QList<int>{4});
        // Headings only under a group header: not on acém's continuation page.
        QCOMPARE(paginasCom(paginas, QStringLiteral("Registro Analisado")), (QList<int>{1, 2, 4}));
        QCOMPARE(paginasCom(paginas, QStringLiteral("Rubrica Resp.")), (QList<int>{1, 2, 4}));
        QCOMPARE(paginasCom(paginas, QStringLiteral("A-28")), QList<int>{2});
        QCOMPARE(paginasCom(paginas, QStringLiteral("A-29")), QList<int>{3});
        QCOMPARE(paginasCom(paginas, QStringLiteral("A-60")), QList<int>{3});
        // Fraldinha: group header, headings, no check line.
        QVERIFY(!textos(paginas[3]).contains(QStringLiteral("C")));
        // The group header comes before the first check line.
        const QStringList p1 = textos(paginas[0]);
        QVERIFY(p1.indexOf(QStringLiteral("1001 - PICANHA")) < p1.indexOf(QStringLiteral("P-1")));
    }

    void tituloDaSecaoSoQuandoMuda() {
        Cenario c;
        ListaPaginas paginas = c.gerar();
        QCOMPARE(contar(paginas, QStringLiteral("RECEPÇÃO")), 1);
        QCOMPARE(contar(paginas, QStringLiteral("ABATE")), 1);
        // Acém starts with the section picanha ended with: no title, on neither of its pages.
        QCOMPARE(paginasCom(paginas, QStringLiteral("DESOSSA")), QList<int>{1});
        QCOMPARE(c.r213.oldTipo(), QStringLiteral("DESOSSA"));

        // A new run empties oldTipo: the first line shows its title again; the logo is not
        // fetched again.
        paginas = c.gerar();
        QCOMPARE(paginasCom(paginas, QStringLiteral("RECEPÇÃO")), QList<int>{1});
        QCOMPARE(c.logosPedidos, 1);
    }

    // A product shipped in several orders stays one group; its header names every order, once
    // each, in print order, and each order prints its own check lines under a caption naming
    // it. A group of one order has no caption.
    void doisPedidosDoMesmoProduto() {
        Cenario c;
        c.linhasMestre = {
            mestre(100, QStringLiteral("1001 - PICANHA"), 500, QStringLiteral("5 Caixas")),
            mestre(100, QStringLiteral("1001 - PICANHA"), 501, QStringLiteral("5 Caixas")),
            mestre(300, QStringLiteral("3001 - FRALDA"), 502, QStringLiteral("1 Caixas"))};
        c.registrosDoPedido = {
            {500, secao(1, QStringLiteral("RECEPÇÃO"), QStringLiteral("P"), 2)},
            {501, secao(1, QStringLiteral("RECEPÇÃO"), QStringLiteral("Q"), 1) +
                      secao(3, QStringLiteral("DESOSSA"), QStringLiteral("S"), 1)}};
        const ListaPaginas paginas = c.gerar();
        QCOMPARE(paginas.size(), size_t(2));
        QCOMPARE(c.linhasPreparadas, 3);
        // The page list expands a page on demand: the page must outlive the pointer into it.
        const Pagina primeira = paginas[0];
        const TextoDesenho* pedidos = acharTexto(primeira, QStringLiteral("500, 501"));
        QVERIFY(pedidos);
        // In the order's place, beside its label, and whole at its size.
        QCOMPARE(pedidos->caixa.topLeft(), QPointF(margem + 51.122, margem + 48.683 + 11.325));
        QCOMPARE(pedidos->fonte.pontos, 8.0);
        QCOMPARE(contar(paginas, QStringLiteral("500")), 0);
        QCOMPARE(contar(paginas, QStringLiteral("501")), 0);
        QVERIFY(acharTexto(paginas[1], QStringLiteral("502")));

        const QStringList t = textos(primeira);
        const QStringList ordem{QStringLiteral("Pedido 500"), QStringLiteral("P-1"),
                                QStringLiteral("P-2"),        QStringLiteral("Pedido 501"),
                                QStringLiteral("Q-1"),        QStringLiteral("S-1")};
        for (qsizetype i = 0; i < ordem.size(); ++i) {
            QCOMPARE(t.count(ordem[i]), 1);
            if (i > 0)
                QVERIFY2(t.indexOf(ordem[i - 1]) < t.indexOf(ordem[i]), qPrintable(ordem[i]));
        }
        // The caption sits left in the grid, in the column titles' font, right under them.
        const TextoDesenho* legenda = acharTexto(primeira, QStringLiteral("Pedido 500"));
        QCOMPARE(legenda->caixa.left(), margem + 2.644);
        QCOMPARE(legenda->caixa.top(), margem + 48.683 + 29.633 + 0.529);
        QVERIFY(legenda->fonte.negrito);
        // Each block is its own table: its first section is titled.
        QCOMPARE(contar(paginas, QStringLiteral("RECEPÇÃO")), 2);
        for (const QString& texto : textos(paginas[1]))
            QVERIFY2(!texto.startsWith(QStringLiteral("Pedido ")), qPrintable(texto));
    }

    void colunasFormatosEUltimaColunaEmBranco() {
        Cenario c;
        const ListaPaginas paginas = c.gerar();
        const Pagina& p = paginas[0];
        QVERIFY(acharTexto(p, QStringLiteral("05/03/2026")));
        const TextoDesenho* volumes = acharTexto(p, QStringLiteral("3"));
        QVERIFY(volumes);
        QVERIFY(volumes->alinhamento & Qt::AlignRight);
        QCOMPARE(volumes->caixa.left(), margem + 202.938);
        const TextoDesenho* nome = acharTexto(p, QStringLiteral("Nome Estabelecimento:"));
        QCOMPARE(nome->caixa.topLeft(), QPointF(margem + 2.646, margem + 23.812));
        QVERIFY(nome->fonte.negrito);
        QCOMPARE(nome->fonte.pontos, 8.0);
        const TextoDesenho* titulo = acharTexto(p, titulo2);
        QCOMPARE(titulo->fonte.pontos, 10.0);
        QCOMPARE(titulo->alinhamento, Qt::Alignment(Qt::AlignCenter));

        // Nothing is written in the last column under its heading.
        const double ultimaColuna = margem + 259.561;
        const double fimCabecalhos = margem + 48.683 + 29.633;
        for (const Pagina& pagina : paginas)
            for (const ObjetoDesenho& o : pagina.objetos)
                if (const auto* t = std::get_if<TextoDesenho>(&o);
                    t && t->caixa.top() > fimCabecalhos && t->caixa.top() < topoRodape)
                    QVERIFY2(t->caixa.right() <= ultimaColuna, qPrintable(t->texto));
    }

    void gradeContinuaSobTituloLongo() {
        Cenario c;
        c.linhasMestre = {c.linhasMestre[0]};
        const QString longo =
            QStringLiteral("CONTROLE DE RECEPÇÃO E INSPEÇÃO ANTE MORTEM DOS ANIMAIS NO CURRAL");
        c.registros[100] = secao(1, longo, QStringLiteral("L"), 2);
        const ListaPaginas paginas = c.gerar();
        const Pagina& p = paginas[0];
        const double topo = margem + 48.683 + 29.633;
        const double segundo = acharTexto(p, QStringLiteral("L-2"))->caixa.top() - 0.508;
        QVERIFY2(segundo - topo > 3.969 + 1, "the long title stretches its line");
        // Every column edge runs from the line's top to the next line's top.
        int verticais = 0;
        for (const ObjetoDesenho& o : p.objetos)
            if (const auto* l = std::get_if<LinhaDesenho>(&o);
                l && l->linha.dx() == 0 && qFuzzyCompare(l->linha.y1(), topo)) {
                QCOMPARE(l->linha.y2(), segundo);
                ++verticais;
            }
        QCOMPARE(verticais, 13);
    }

    void logoUmaVezPorJanela_data() {
        QTest::addColumn<int>("caso"); // 0: a logo, 1: none stored, 2: the lookup fails
        QTest::addColumn<bool>("comImagem");
        QTest::newRow("logo") << 0 << true;
        QTest::newRow("sem logo") << 1 << false;
        QTest::newRow("erro") << 2 << false;
    }
    void logoUmaVezPorJanela() {
        QFETCH(int, caso);
        QFETCH(bool, comImagem);
        Cenario c;
        c.logo = [caso]() -> std::optional<QImage> {
            if (caso == 2)
                throw std::runtime_error("falha ao ler o logotipo");
            if (caso == 1)
                return std::nullopt;
            QImage imagem(200, 100, QImage::Format_RGB32);
            imagem.fill(Qt::red);
            return imagem;
        };
        ListaPaginas paginas = c.gerar();
        paginas = c.gerar();
        QCOMPARE(c.logosPedidos, 1);
        QVERIFY(c.r213.logoCarregado());
        QCOMPARE(paginas.size(), size_t(4));
        for (const Pagina& p : paginas) {
            const ImagemDesenho* imagem = nullptr;
            for (const ObjetoDesenho& o : p.objetos)
                if (const auto* i = std::get_if<ImagemDesenho>(&o))
                    imagem = i;
            QCOMPARE(imagem != nullptr, comImagem);
            if (imagem) { // 2:1 in a 29.369 x 19.315 box: full width, centred vertically
                QCOMPARE(imagem->caixa.width(), 29.369);
                QCOMPARE(imagem->caixa.height(), 29.369 / 2);
                QCOMPARE(imagem->caixa.center().y(), margem + 0.795 + 19.315 / 2);
            }
        }
    }

    void pdf() {
        Cenario c;
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("r213.pdf"));
        const ListaPaginas paginas = c.gerar();
        gravarPdf(paginas, c.r213.ppRelatorio().definicao(), arquivo);
        QCOMPARE(pe::teste::paginasPdf(arquivo), 4);
        const QString fontes = pe::teste::executar(QStringLiteral("pdffonts"), {arquivo});
        QVERIFY2(fontes.contains(
                     QRegularExpression(QStringLiteral("LiberationSans\\s.*yes\\s+\\S+\\s+yes"))),
                 qPrintable(fontes));
        QVERIFY2(fontes.contains(QRegularExpression(
                     QStringLiteral("LiberationSans-Bold\\s.*yes\\s+\\S+\\s+yes"))),
                 qPrintable(fontes));
        const QString continuacao = pe::teste::textoPdf(arquivo, 3);
        QVERIFY(continuacao.contains(QStringLiteral("Página 3 de 4")));
        QVERIFY(!continuacao.contains(QStringLiteral("Produto:")));

        QFile esperado(QStringLiteral(PE_FIXTURES "/pagina1.txt"));
        QVERIFY(esperado.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString primeira = pe::teste::textoPdf(arquivo, 1);
        if (primeira != QString::fromUtf8(esperado.readAll())) {
            QFile saida(QStringLiteral("pagina1.obtida.txt"));
            QVERIFY(saida.open(QIODevice::WriteOnly | QIODevice::Text));
            saida.write(primeira.toUtf8());
            QFAIL("page 1 differs: see pagina1.obtida.txt");
        }
    }
    // The preview at 100 % on a 96 dpi screen, and zooms whose rounding falls otherwise.
    void colunasEncostamNaRegua_data() {
        QTest::addColumn<double>("pixelsPorMm");
        QTest::newRow("100 %") << 96 / mmPorPolegada;
        QTest::newRow("75 %") << 0.75 * 96 / mmPorPolegada;
        QTest::newRow("150 %") << 1.5 * 96 / mmPorPolegada;
    }
    // Where each section's rule closes the grid, every column line of the preview reaches it:
    // no white pixel between a column's last row and the rule.
    void colunasEncostamNaRegua() {
        QFETCH(double, pixelsPorMm);
        Cenario c;
        const ListaPaginas paginas = c.gerar();
        QList<double> colunas, reguas;
        for (const ObjetoDesenho& o : paginas[0].objetos)
            if (const auto* l = std::get_if<LinhaDesenho>(&o); l && l->linha.dx() == 0) {
                if (!colunas.contains(l->linha.x1()))
                    colunas << l->linha.x1();
            } else if (l && l->linha.dy() == 0 && l->peso == 0.75 && l->linha.y1() < topoRodape) {
                reguas << l->linha.y1();
            }
        QCOMPARE(reguas.size(), 3); // under each of picanha's sections
        QCOMPARE(colunas.size(), 13);
        const QImage imagem = imagemPagina(paginas, 0, pixelsPorMm);
        const auto px = [&](double mm) { return static_cast<int>(std::floor(mm * pixelsPorMm)); };
        for (double y : reguas)
            for (double x : colunas)
                for (int linha = px(y - 1); linha <= px(y); ++linha)
                    QVERIFY2(qGray(imagem.pixel(px(x), linha)) < 128,
                             qPrintable(QStringLiteral("column %1 mm, rule %2 mm: white at row %3")
                                            .arg(x)
                                            .arg(y)
                                            .arg(linha)));
    }
};

QTEST_MAIN(TstLayoutR213)
#include "tst_layout_r213.moc"
