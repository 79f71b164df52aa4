// The layout pass: band placement, page breaks, groups, a sub-report across pages, band events,
// "Página N de M"; and a whole page list compared with its expected dump.
#include "Exemplo.h"
#include "LeituraPagina.h"

#include "base/Erros.h"
#include "framework/report/Despejo.h"
#include "framework/report/Medidas.h"
#include "framework/report/Paginador.h"

#include <QApplication>
#include <QFile>
#include <QTest>

using namespace pe::relatorio;
using namespace exemplo;
using namespace pe::teste;

namespace {

// A fixed moment, so that the result does not depend on when the test runs.
const QDateTime momento(QDate(2026, 12, 14), QTime(9, 30));
// The footer's own rule lies exactly at 130 mm, so tests that count rules in the body compare with
// "less than" this limit to leave it out.
constexpr double limiteCorpo = 138 - 8; // paper top margin + printable height - footer

// Gives the 1-based number of the first page that has the text, or 0 when no page has it.
int paginaDe(const ListaPaginas& paginas, const QString& texto) {
    for (size_t i = 0; i < paginas.size(); ++i)
        if (acharTexto(paginas[i], texto))
            return static_cast<int>(i) + 1;
    return 0;
}

// Master rows (PRODUTO) each holding a sub-report of their records (SECAO, ITEM); the group
// header reloads the records, the memo SECAO prints only when the section changes.
struct ComSubRelatorio {
    // The outer body reads this source and the sub-report reads registros. The definition keeps
    // pointers to both and its events capture this, so the object must stay where it was built.
    PipelineMemoria mestre;
    PipelineMemoria registros;
    // The records of each product, filled by registrosDe after construction and read only during
    // layout, when the product's header is about to print.
    QMap<QString, QList<QVariantMap>> porProduto;
    Definicao def;
    // Section of the last record printed. It starts empty, so the first record shows its title,
    // and it is not cleared between products.
    QString anterior;
    // How many times each detail event ran; every record must raise both exactly once.
    int antesDetalhe = 0;
    int depoisDetalhe = 0;

    explicit ComSubRelatorio(const QStringList& produtos) {
        QList<QVariantMap> linhas;
        for (const QString& p : produtos)
            linhas.append({{QStringLiteral("PRODUTO"), p}});
        mestre.definirLinhas(linhas);
        // Only the page setup and the page bands are taken from this temporary report. Its body
        // points to rows that disappear with it when the constructor ends.
        Simples base({});
        def.pagina = base.def.pagina;
        def.cabecalhoPagina = std::move(base.def.cabecalhoPagina);
        def.rodapePagina = std::move(base.def.rodapePagina);
        def.corpo.dados = &mestre;

        Grupo produto;
        produto.campoQuebra = QStringLiteral("produto");
        produto.novaPagina = true;
        // A product that continues on another page does so without its header, which is what the
        // page break test looks for.
        produto.repetirCabecalho = false;
        produto.cabecalho.nome = QStringLiteral("cabecalhoProduto");
        produto.cabecalho.altura = 10;
        produto.cabecalho.adicionar(texto(TipoElemento::TextoDados, QStringLiteral("produto"),
                                          {0, 2, 40, 5}, QStringLiteral("PRODUTO")));
        // The order matters here: the header's event runs before the product's detail, so the
        // sub-report finds the new records already loaded. A product without records gets an empty
        // list.
        produto.cabecalho.antesImprimir = [this] {
            registros.definirLinhas(
                porProduto.value(mestre.campo(QStringLiteral("PRODUTO")).toString()));
        };
        def.corpo.grupos.push_back(std::move(produto));

        auto sub = std::make_unique<Corpo>();
        sub->dados = &registros;
        Grupo secao;
        // This group has no header, only a footer with a rule, so the section's title has to come
        // from the memo in the detail.
        secao.campoQuebra = QStringLiteral("SECAO");
        secao.rodape.nome = QStringLiteral("fimSecao");
        secao.rodape.altura = 1;
        secao.rodape.adicionar(linha({0, 0, 85, 1}, BordaLinha::Base));
        sub->grupos.push_back(std::move(secao));
        Banda& detalhe = sub->detalhe;
        detalhe.nome = QStringLiteral("detalheRegistro");
        detalhe.altura = 5;
        // The box leaves 0.5 mm free above and below in the 5 mm band; a memo with more lines
        // keeps both gaps and makes the band grow.
        Elemento memo = texto(TipoElemento::MemoDados, QStringLiteral("memo"), {0, 0.5, 20, 4},
                              QStringLiteral("SECAO"), Qt::AlignHCenter);
        memo.fonte = Fonte{QStringLiteral("Arial"), 6, true};
        detalhe.adicionar(memo);
        detalhe.adicionar(texto(TipoElemento::TextoDados, QStringLiteral("item"), {25, 0.5, 40, 4},
                                QStringLiteral("ITEM")));
        // The grid's vertical lines are boxes with no width, of which the left edge is drawn. They
        // stretch with the band, so the grid stays closed when the memo makes it taller.
        for (double x : {0.0, 22.0, 85.0})
            detalhe.adicionar(linha({x, 0, 0, 5}, BordaLinha::Esquerda, true));
        // Runs before each record is placed and decides whether the memo shows, by comparing with
        // the last record printed. Sections S1, S1, S2 give shown, hidden, shown. Hiding it here
        // also keeps it from stretching the band.
        detalhe.antesImprimir = [this] {
            ++antesDetalhe;
            def.elemento(QStringLiteral("memo")).visivel =
                registros.campo(QStringLiteral("SECAO")).toString() != anterior;
        };
        // The section is remembered only after printing. If this were done in the event before it,
        // each record would be compared with itself and no title would ever show.
        detalhe.depoisImprimir = [this] {
            ++depoisDetalhe;
            anterior = registros.campo(QStringLiteral("SECAO")).toString();
        };

        def.corpo.detalhe.nome = QStringLiteral("detalheProduto");
        def.corpo.detalhe.altura = 2;
        // The detail band takes ownership of the sub-report, which must be complete by now because
        // the local pointer is left empty.
        def.corpo.detalhe.subRelatorio = std::move(sub);
    }

    // Adds to the product's list, so a second call for the same product continues it. Item texts
    // hold product, section and number, as in "P1 S2.25", so a test can look for one exact record.
    // Call it before the layout.
    void registrosDe(const QString& produto, const QList<std::pair<QString, int>>& secoes) {
        QList<QVariantMap>& lista = porProduto[produto];
        for (const auto& [secao, itens] : secoes)
            for (int i = 1; i <= itens; ++i)
                lista.append({{QStringLiteral("secao"), secao},
                              {QStringLiteral("item"),
                               QStringLiteral("%1 %2.%3").arg(produto, secao).arg(i)}});
    }
};

} // namespace

// The tests lay out a report and read the resulting page list: which texts are on which page,
// where their boxes stand and how many rules were drawn. The simple report serves for page breaks
// and groups, the one with a sub-report for content that crosses pages and for events.
class TstPaginacao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void quebraDePaginaENumeroDePaginas_data() {
        QTest::addColumn<int>("linhas");
        QTest::addColumn<int>("paginas");
        // A report without rows still prints one page, with its header and footer.
        QTest::newRow("sem dados") << 0 << 1;
        // Ten details take 100 of the 105 mm; an eleventh would need 110 and goes to the next
        // page.
        QTest::newRow("página cheia") << 10 << 1;
        QTest::newRow("uma linha a mais") << 11 << 2;
        QTest::newRow("três páginas") << 21 << 3;
    }
    void quebraDePaginaENumeroDePaginas() {
        QFETCH(int, linhas);
        QFETCH(int, paginas);
        Simples r(linhasMestre({{QStringLiteral("A"), linhas}}));
        const ListaPaginas lista = paginar(r.def, momento);
        QCOMPARE(static_cast<int>(lista.size()), paginas);
        // Counts through all the pages, so that a row lost, repeated or out of order at a page
        // break is noticed.
        int proxima = 1;
        for (int p = 0; p < paginas; ++p) {
            const Pagina& pagina = lista[static_cast<size_t>(p)];
            QCOMPARE(pagina.tamanho, QSizeF(105, 148));
            QVERIFY(acharTexto(pagina, QStringLiteral("TÍTULO")));
            // Each footer must already show the final number of pages, including the footer of the
            // first page.
            const TextoDesenho* rodape = acharTexto(pagina, descricaoPagina(p + 1, paginas));
            QVERIFY(rodape);
            QCOMPARE(rodape->caixa.top(), limiteCorpo + 1);
            // The details follow one another from under the header, never into the footer.
            double topoEsperado = 10 + 15 + 2;
            // The first text is expected at 10 + 15 + 2 = 27 mm: margin, page header, and its
            // offset inside the band. Each following row stands 10 mm lower.
            for (const ObjetoDesenho& o : pagina.objetos) {
                const auto* t = std::get_if<TextoDesenho>(&o);
                if (!t || !t->texto.startsWith(QStringLiteral("A-")))
                    continue;
                QCOMPARE(t->texto, QStringLiteral("A-%1").arg(proxima++));
                QCOMPARE(t->caixa.top(), topoEsperado);
                // Taking off the 2 mm offset gives the top of the band, and adding 10 its bottom:
                // the tenth row ends at 125 mm, within the limit of 130.
                QVERIFY(t->caixa.top() - 2 + 10 <= limiteCorpo);
                topoEsperado += 10;
            }
        }
        QCOMPARE(proxima, linhas + 1);
    }

    // In the continuous case A takes 10 + 20 + 2 = 32 mm and B's header brings it to 42, which
    // leaves room for 6 of B's rows. The second page repeats the header, prints the other 6 and
    // still has room for C.
    void grupos_data() {
        QTest::addColumn<bool>("novaPagina");
        QTest::addColumn<bool>("repetir");
        QTest::addColumn<int>("paginas");
        QTest::addColumn<QList<int>>("paginasComCabecalhoB");
        // Groups A(2) B(12) C(1); header 10, detail 10, footer 2 within 105 mm of body.
        QTest::newRow("contínuo, repete") << false << true << 2 << QList<int>{1, 2};
        // B starts on page 2, where its header and 9 rows take 100 mm; the other 3 rows go to page
        // 3 under a repeated header, and C opens page 4.
        QTest::newRow("nova página, repete") << true << true << 4 << QList<int>{2, 3};
        // The page count stays the same without the repeated header, so only the list of pages
        // with B's header tells the two settings apart.
        QTest::newRow("nova página, não repete") << true << false << 4 << QList<int>{2};
    }
    void grupos() {
        QFETCH(bool, novaPagina);
        QFETCH(bool, repetir);
        QFETCH(int, paginas);
        QFETCH(QList<int>, paginasComCabecalhoB);
        Simples r(
            linhasMestre(
                {{QStringLiteral("A"), 2}, {QStringLiteral("B"), 12}, {QStringLiteral("C"), 1}}),
            true);
        r.def.corpo.grupos[0].novaPagina = novaPagina;
        r.def.corpo.grupos[0].repetirCabecalho = repetir;
        const ListaPaginas lista = paginar(r.def, momento);
        QCOMPARE(static_cast<int>(lista.size()), paginas);
        // The header's text is exactly "B", and whole texts are compared, so rows such as "B-1" do
        // not count as headers.
        QList<int> comCabecalho;
        for (size_t i = 0; i < lista.size(); ++i)
            if (textos(lista[i]).contains(QStringLiteral("B")))
                comCabecalho << static_cast<int>(i) + 1;
        QCOMPARE(comCabecalho, paginasComCabecalhoB);
        if (novaPagina) {
            // Page 2 holds only the start of B, and C comes after B's second page.
            QCOMPARE(paginaDe(lista, QStringLiteral("B-1")), 2);
            QCOMPARE(paginaDe(lista, QStringLiteral("C-1")), 4);
        }
        // One group footer rule after each group: A, B, C.
        int regras = 0;
        for (const Pagina& p : lista)
            for (const ObjetoDesenho& o : p.objetos)
                if (const auto* l = std::get_if<LinhaDesenho>(&o); l && l->linha.y1() < limiteCorpo)
                    ++regras;
        QCOMPARE(regras, 3);
    }

    void subRelatorioAtravessaPaginas() {
        // P1's last section and P2's first are both S2 on purpose, to show that the memo depends
        // on the last record printed and not on the product.
        ComSubRelatorio r({QStringLiteral("P1"), QStringLiteral("P2")});
        r.registrosDe(QStringLiteral("P1"),
                      {{QStringLiteral("S1"), 2}, {QStringLiteral("S2"), 25}});
        r.registrosDe(QStringLiteral("P2"), {{QStringLiteral("S2"), 1}, {QStringLiteral("S3"), 1}});
        const ListaPaginas lista = paginar(r.def, momento);

        // P1: header 10 + 2 + 25 lines of 5 mm overflow one page; P2 starts on a new one.
        QCOMPARE(lista.size(), size_t(3));
        QCOMPARE(paginaDe(lista, QStringLiteral("P1")), 1);
        QCOMPARE(paginaDe(lista, QStringLiteral("P1 S2.25")), 2);
        // The continuation page has rows such as "P1 S2.25" but not the product's header, whose
        // whole text is "P1".
        QVERIFY(!textos(lista[1]).contains(QStringLiteral("P1")));
        QCOMPARE(paginaDe(lista, QStringLiteral("P2")), 3);
        // Texts are listed in drawing order, so this proves that the header came before the
        // records it loaded.
        QCOMPARE(textos(lista[2]).indexOf(QStringLiteral("P2")) <
                     textos(lista[2]).indexOf(QStringLiteral("P2 S2.1")),
                 true);

        // Section titles only where the section changes, not at the top of a continuation page,
        // and not at the start of P2 whose first section equals P1's last.
        QCOMPARE(textos(lista[0]).count(QStringLiteral("S1")), 1);
        QCOMPARE(textos(lista[0]).count(QStringLiteral("S2")), 1);
        QCOMPARE(textos(lista[1]).count(QStringLiteral("S2")), 0);
        QCOMPARE(textos(lista[2]).count(QStringLiteral("S2")), 0);
        QCOMPARE(textos(lista[2]).count(QStringLiteral("S3")), 1);
        // 2 + 25 records of P1 and 1 + 1 of P2 make 29. A record moved to the next page must not
        // raise its events a second time.
        QCOMPARE(r.antesDetalhe, 29);
        QCOMPARE(r.depoisDetalhe, 29);

        // Each section closes with its rule: S1, S2 of P1; S2, S3 of P2.
        int regras = 0;
        for (const Pagina& p : lista)
            for (const ObjetoDesenho& o : p.objetos)
                if (const auto* l = std::get_if<LinhaDesenho>(&o);
                    l && l->linha.dy() == 0 && l->linha.dx() == 85 && l->linha.y1() < limiteCorpo)
                    ++regras;
        QCOMPARE(regras, 4);
    }

    void memoEsticaABandaEAsLinhasDaGrade() {
        ComSubRelatorio r({QStringLiteral("P1")});
        const QString longo = QStringLiteral("CONTROLE DE RECEPÇÃO DOS ANIMAIS NO CURRAL");
        // The rows are given directly, because both must share one long section: the first shows
        // the memo in several lines and the second hides it.
        r.porProduto[QStringLiteral("P1")] = {
            {{QStringLiteral("SECAO"), longo},
             {QStringLiteral("ITEM"), QStringLiteral("primeiro")}},
            {{QStringLiteral("SECAO"), longo},
             {QStringLiteral("ITEM"), QStringLiteral("segundo")}}};
        const ListaPaginas lista = paginar(r.def, momento);
        QCOMPARE(lista.size(), size_t(1));

        const Fonte fonte{QStringLiteral("Arial"), 6, true};
        // The expected count uses the memo's own font and its 20 mm width, so the test follows the
        // engine's line breaking instead of a fixed number.
        const int nLinhas = static_cast<int>(quebrarLinhas(longo, fonte, 20).size());
        // Makes sure that the memo really has several lines; with a single one the band would not
        // need to stretch and the test would prove nothing.
        QVERIFY(nLinhas >= 3);
        const double altura = 0.5 + nLinhas * alturaLinha(fonte) + 0.5;
        const double topo = 10 + 15 + 10; // under the page header and the group header
        // The item's text starts 0.5 mm inside its band, so taking that off gives the top of the
        // second band.
        const double topoSegundo =
            acharTexto(lista[0], QStringLiteral("segundo"))->caixa.top() - 0.5;
        QCOMPARE(topoSegundo, topo + altura);

        QList<QLineF> verticais;
        for (const ObjetoDesenho& o : lista[0].objetos)
            if (const auto* l = std::get_if<LinhaDesenho>(&o); l && l->linha.dx() == 0)
                verticais << l->linha;
        // Three grid lines for each of the two records, in drawing order: the first three belong
        // to the stretched band.
        QCOMPARE(verticais.size(), 6);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(verticais[i].y1(), topo);
            QCOMPARE(verticais[i].y2(), topo + altura);
            // The second record's lines start exactly where the first ones end, so the grid shows
            // no gap between them.
            QCOMPARE(verticais[i + 3].y1(), topo + altura);
            QCOMPARE(verticais[i + 3].y2(), topo + altura + 5); // the hidden memo does not stretch
        }
    }

    void eventoAlteraTextoAntesDeImprimir() {
        Simples r(linhasMestre({{QStringLiteral("A"), 2}}));
        int vez = 0;
        // The event changes the title before the header is drawn, so the new text is the one
        // printed. It runs once per page, and this report has a single page, hence the count of 1.
        r.def.cabecalhoPagina.antesImprimir = [&] {
            r.def.elemento(QStringLiteral("titulo")).texto = QStringLiteral("VEZ %1").arg(++vez);
        };
        // Hiding the band after its first row shows that visibility is read again for each row:
        // A-1 prints and A-2 does not.
        r.def.corpo.detalhe.depoisImprimir = [&] { r.def.corpo.detalhe.visivel = false; };
        const ListaPaginas lista = paginar(r.def, momento);
        QCOMPARE(vez, 1);
        QVERIFY(acharTexto(lista[0], QStringLiteral("VEZ 1")));
        QVERIFY(acharTexto(lista[0], QStringLiteral("A-1")));
        QVERIFY(!acharTexto(lista[0], QStringLiteral("A-2")));
    }

    // A right-to-left override would print the rest of a traceability field backwards, a NUL
    // would cut it: what the data holds is shown where it stood, and the text stays in order.
    void controlesVisiveisNoPapel_data() {
        QTest::addColumn<QString>("dado");
        QTest::addColumn<QString>("impresso");
        // Each control character is replaced by one U+FFFD in the same place, so the characters
        // around it keep their order and their number.
        QTest::newRow("sobreposição rtl")
            << QStringLiteral("PICANHA \u202E1234-001") << QStringLiteral("PICANHA \uFFFD1234-001");
        QTest::newRow("isolamento")
            << QStringLiteral("A\u2067B\u2069C") << QStringLiteral("A\uFFFDB\uFFFDC");
        // The explicit length of 7 is needed, since the NUL would otherwise end the string after
        // "A". The escape character is replaced, while the printable "[2J" after it stays.
        QTest::newRow("nul e escape")
            << QString::fromUtf16(u"A\0B\x1b[2J", 7) << QStringLiteral("A\uFFFDB\uFFFD[2J");
        QTest::newRow("acentos ficam")
            << QStringLiteral("CONTRAFILÉ") << QStringLiteral("CONTRAFILÉ");
    }

    void controlesVisiveisNoPapel() {
        QFETCH(QString, dado);
        QFETCH(QString, impresso);
        Simples r(
            {{{QStringLiteral("Grupo"), QStringLiteral("G")}, {QStringLiteral("nome"), dado}}});
        const ListaPaginas lista = paginar(r.def, momento);
        // On failure the whole page list is shown, so the text that was really printed can be
        // read.
        QVERIFY2(acharTexto(lista[0], impresso), qPrintable(despejar(lista)));
    }

    void campoInexistenteEUmErro() {
        Simples r(linhasMestre({{QStringLiteral("A"), 1}}));
        // A field name that the rows do not have must stop the layout with the engine's exception,
        // instead of printing an empty text that nobody would notice.
        r.def.corpo.detalhe.elementos[0].campo = QStringLiteral("NAO_EXISTE");
        QVERIFY_THROWS_EXCEPTION(pe::Erro, paginar(r.def, momento));
    }

    // Compares every drawn object at once, so a change in placement, or in the dump's format,
    // shows up here even when the narrower tests still pass.
    void despejoIgualAoEsperado() {
        ComSubRelatorio r({QStringLiteral("P1")});
        r.registrosDe(QStringLiteral("P1"), {{QStringLiteral("S1"), 2}, {QStringLiteral("S2"), 1}});
        const QString obtido = despejar(paginar(r.def, momento));
        QFile esperado(QStringLiteral(PE_FIXTURES "/subrelatorio.txt"));
        // Text mode turns the line endings of the expected file into plain line feeds before the
        // comparison.
        QVERIFY(esperado.open(QIODevice::ReadOnly | QIODevice::Text));
        if (obtido != QString::fromUtf8(esperado.readAll())) {
            // Leaves the new dump beside the build for a diff against the expected one.
            QFile saida(QStringLiteral("subrelatorio.obtido.txt"));
            // The dump is written with a relative path, so it lands in the folder the test was
            // started from.
            QVERIFY(saida.open(QIODevice::WriteOnly | QIODevice::Text));
            saida.write(obtido.toUtf8());
            QFAIL("dump differs: see subrelatorio.obtido.txt");
        }
    }
};

QTEST_MAIN(TstPaginacao)
#include "tst_paginacao.moc"
