// The multi-selection search dialog on both stand-ins, driven by real clicks and keys: the
// active/inactive filter with its colours and message, ticking rows, the result lists, the
// first search on show, the grid's columns and the calls that must give nothing.

#include "AmbientePesquisa.h"
#include "framework/ObjetosModulo.h"
#include "search/C_PesquisaGlobal7Report.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <map>

using namespace pe;
using namespace pe::teste;

namespace {

const QString sqlSelecao =
    QStringLiteral("SELECT 0 AS \"SEL\", codigo AS \"CODIGO\", nome AS \"NOME\" FROM pesquisa_item "
                   "WHERE codigo < 30 ORDER BY codigo");

QColor corDoPixel(const QImage& imagem, const QRect& area, bool vermelho) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor cor = imagem.pixelColor(x, y);
            if (!vermelho || (cor.red() > 180 && cor.green() < 90 && cor.blue() < 90))
                return cor;
        }
    }
    return {};
}

} // namespace

class TstPesquisaGlobal7Report : public QObject {
    Q_OBJECT

    AmbientesPesquisa ambientes_;
    std::unique_ptr<TF_PesquisaGlobal7Report> dialogo_;

    template <typename T> T* filho(const char* nome) {
        return dialogo_->findChild<T*>(QLatin1String(nome));
    }
    QTableView* grade() { return filho<QTableView>("cxGrid1"); }
    QLineEdit* busca() { return filho<QLineEdit>("Word_Search"); }
    void clicar(const char* nome) {
        QTest::mouseClick(filho<QAbstractButton>(nome), Qt::LeftButton);
    }
    // Clicks the check box of row `linha` (in the grid's order).
    void marcar(int linha) {
        QStyleOptionViewItem opcao;
        opcao.initFrom(grade());
        opcao.rect = grade()->visualRect(grade()->model()->index(linha, 0));
        opcao.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        opcao.text = QStringLiteral("0");
        const QRect caixa = grade()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                             &opcao, grade());
        QTest::mouseClick(grade()->viewport(), Qt::LeftButton, {}, caixa.center());
    }
    // The tick column's states, "1" ticked and "0" not, in the grid's order.
    QStringList marcas() {
        QStringList estados;
        const QAbstractItemModel* modelo = grade()->model();
        for (int linha = 0; linha < modelo->rowCount(); ++linha) {
            const auto estado =
                modelo->index(linha, 0).data(Qt::CheckStateRole).value<Qt::CheckState>();
            estados.append(estado == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
        }
        return estados;
    }
    QStringList abrir() { return dialogo_->Open().value_or(QStringList({"<nada>"})); }
    void parametros(const QString& sql, bool multipla, const QString& ativo = {}) {
        dialogo_->parametrosPesquisa.Sql = sql;
        dialogo_->parametrosPesquisa.utilizaMultiplasSelecao = multipla;
        dialogo_->parametrosPesquisa.nomeCampoAtivo = ativo;
        dialogo_->ResultField = 0;
    }

private Q_SLOTS:
    void initTestCase() { ambientes_ = abrirAmbientes(); }
    void cleanupTestCase() { ambientes_.clear(); }
    void init() {
        QFETCH(Dialeto, dialeto);
        PE_EXIGIR_DIALETO(dialeto);
        ambientes_.at(dialeto)->ativar();
        dialogo_ = std::make_unique<TF_PesquisaGlobal7Report>(nullptr);
    }
    void cleanup() { dialogo_.reset(); }

    // Tab walks every shown control once, in the order a person meets them, and comes round.
    void ordemDoTab_data() { adicionarDialetos(); }
    void ordemDoTab() {
        QStringList visitados;
        Roteiro roteiro(*dialogo_, [&] { visitados = voltaDoTab(); });
        parametros(sqlItens + " ORDER BY codigo", true);
        dialogo_->Open();
        QCOMPARE(visitados,
                 QStringList({"Word_Search", "RadioMaiuscula", "chkAtivos", "chkInativos",
                              "cxGrid1", "b_SelecionarTodos", "b_DesmarcarTodos",
                              "b_InverterSelecao", "B_OK", "B_Cancela", "ComboBox1", "ComboBox2"}));
    }

    // The three tick buttons carry only pictures: each says what it does on hover and to a
    // screen reader, and shows a picture of its own (no blank dot, no two alike).
    void botoesDasMarcas_data() { adicionarDialetos(); }
    void botoesDasMarcas() {
        const std::array<std::pair<const char*, QString>, 3> botoes{
            {{"b_SelecionarTodos", QStringLiteral("Selecionar Todos")},
             {"b_DesmarcarTodos", QStringLiteral("Desmarcar Todos")},
             {"b_InverterSelecao", QStringLiteral("Inverter Seleção")}}};
        QList<QImage> figuras;
        for (const auto& [nome, dica] : botoes) {
            auto* botao = filho<QToolButton>(nome);
            QCOMPARE(botao->toolTip(), dica);
            // Owned by Qt's accessibility cache.
            const QAccessibleInterface* acesso = QAccessible::queryAccessibleInterface(botao);
            QVERIFY(acesso && !acesso->text(QAccessible::Name).isEmpty());
            QVERIFY(!botao->icon().isNull());
            const QImage figura = botao->icon().pixmap(botao->iconSize()).toImage();
            int tinta = 0;
            for (int y = 0; y < figura.height(); ++y)
                for (int x = 0; x < figura.width(); ++x)
                    tinta += qAlpha(figura.pixel(x, y)) > 128 ? 1 : 0;
            QVERIFY2(tinta > figura.width() * figura.height() / 20, nome);
            QVERIFY2(!figuras.contains(figura), nome);
            figuras << figura;
        }
    }

    // A statement with a last column ATIVO: the filter appears by itself, the first list has
    // only active rows, both boxes list every row with inactive ones in red, the selected row
    // is white on dark blue, a box never closes the dialog (even on one row), and unticking
    // both is refused with a message.
    void situacaoAtivoInativo_data() { adicionarDialetos(); }
    void situacaoAtivoInativo() {
        QStringList primeira, ambas, inativos, umaLinha, aposRecusa;
        QString mensagem;
        bool vermelhoNoInativo = false, vermelhoNoAtivo = true;
        QColor fundoSelecionado;
        Roteiro roteiro(*dialogo_, [&] {
            primeira = coluna(*grade(), 1);
            clicar("chkInativos");
            ambas = coluna(*grade(), 1);
            const int linhaAcem = ambas.indexOf("11");
            const int linhaPicanha = ambas.indexOf("1");
            grade()->setCurrentIndex(grade()->model()->index(ambas.indexOf("9"), 1));
            const QImage imagem = grade()->viewport()->grab().toImage();
            const auto linha = [&](int l) {
                const QRect a = grade()->visualRect(grade()->model()->index(l, 2));
                return QRect(0, a.top(), grade()->viewport()->width(), a.height());
            };
            vermelhoNoInativo = corDoPixel(imagem, linha(linhaAcem), true).isValid();
            vermelhoNoAtivo = corDoPixel(imagem, linha(linhaPicanha), true).isValid();
            const QRect selecionada = linha(ambas.indexOf("9"));
            fundoSelecionado = imagem.pixelColor(selecionada.right() - 2, selecionada.center().y());
            clicar("chkAtivos");
            inativos = coluna(*grade(), 1);
            busca()->setText("ACÉ");
            clicar("chkAtivos");
            umaLinha = coluna(*grade(), 1);
            busca()->clear();
            clicar("chkAtivos");
            QTimer::singleShot(0, [&] {
                if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    mensagem = caixa->text();
                    caixa->accept();
                }
            });
            clicar("chkInativos");
            aposRecusa = coluna(*grade(), 1);
        });
        parametros(sqlItens + " ORDER BY codigo", false);
        QVERIFY(!dialogo_->Open().has_value());
        QVERIFY(roteiro.ficouAberto);
        QCOMPARE(primeira, QStringList({"1", "9", "10"}));
        QCOMPARE(ambas, QStringList({"1", "9", "10", "11", "25"}));
        QVERIFY(vermelhoNoInativo);
        QVERIFY(!vermelhoNoAtivo);
        QCOMPARE(fundoSelecionado, QColor(10, 36, 106));
        QCOMPARE(inativos, QStringList({"11", "25"}));
        QCOMPARE(umaLinha, QStringList({"11"}));
        QCOMPARE(mensagem, QString("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        QCOMPARE(aposRecusa, QStringList({"11", "25"}));
    }

    // A flag name in lower case filters too, but its column stays a shown search field.
    void flagEmMinusculas_data() { adicionarDialetos(); }
    void flagEmMinusculas() {
        QStringList codigos, campos;
        bool colunaVisivel = false;
        Roteiro roteiro(*dialogo_, [&] {
            codigos = coluna(*grade(), 1);
            auto* lista = filho<QComboBox>("ComboBox1");
            for (int i = 0; i < lista->count(); ++i)
                campos << lista->itemText(i);
            colunaVisivel = !grade()->isColumnHidden(3);
        });
        parametros(sqlItens + " ORDER BY codigo", false, "ativo");
        dialogo_->Open();
        QCOMPARE(codigos, QStringList({"1", "9", "10"}));
        QCOMPARE(campos, QStringList({"CODIGO", "NOME", "ATIVO"}));
        QVERIFY(colunaVisivel);
    }

    // A statement that only mentions ATIVO gets the filter too, and the server rejects its
    // flag line: the error is shown and the window still opens, with an empty grid.
    void flagSoMencionado_data() { adicionarDialetos(); }
    void flagSoMencionado() {
        ErrosCapturados erros;
        int linhas = -1;
        bool filtroVisivel = false;
        Roteiro roteiro(*dialogo_, [&] {
            linhas = grade()->model()->rowCount();
            filtroVisivel = filho<QWidget>("pnlAtivo")->isVisible();
        });
        parametros("SELECT codigo AS \"CODIGO\", nome AS \"NOME\" FROM pesquisa_item "
                   "WHERE 'INATIVO' <> 'x'",
                   false);
        QVERIFY(!dialogo_->Open().has_value());
        QVERIFY(roteiro.executou);
        QVERIFY(filtroVisivel);
        QCOMPARE(linhas, 0);
        QCOMPARE(erros.mensagens.size(), 1);
    }

    // Ticks by clicks, by the three buttons and by a double click; the list holds the ticked
    // rows in the statement's order; none ticked gives an empty list; a search or a new call
    // brings back the statement's SEL values.
    void multiplaSelecao_data() { adicionarDialetos(); }
    void multiplaSelecao() {
        QStringList selTrasBusca;
        Roteiro porCliques(*dialogo_, [&] {
            marcar(3);
            marcar(1);
            clicar("b_SelecionarTodos");
            marcar(2);
            clicar("b_InverterSelecao");
            clicar("b_InverterSelecao");
            clicar("B_OK");
        });
        parametros(sqlSelecao, true);
        QCOMPARE(abrir(), QStringList({"1", "9", "11", "25"}));
        QVERIFY(dialogo_->parametrosPesquisa.Sql.isEmpty());

        Roteiro nenhum(*dialogo_, [&] {
            marcar(0);
            clicar("b_DesmarcarTodos");
            clicar("B_OK");
        });
        parametros(sqlSelecao, true);
        QCOMPARE(abrir(), QStringList());

        Roteiro porDuploClique(*dialogo_, [&] {
            marcar(0);
            busca()->setFocus();
            teclar(Qt::Key_F3);
            selTrasBusca = marcas();
            marcar(4);
            duploClique(*grade(), grade()->model()->index(1, 1));
        });
        parametros(sqlSelecao, true);
        QCOMPARE(abrir(), QStringList({"1", "9", "25"}));
        QCOMPARE(selTrasBusca, QStringList({"1", "0", "0", "0", "0"}));

        Roteiro cancela(*dialogo_, [&] { teclar(Qt::Key_Escape); });
        parametros(sqlSelecao, true);
        QVERIFY(!dialogo_->Open().has_value());
        QVERIFY(dialogo_->parametrosPesquisa.Sql.isEmpty());
    }

    // Ticks survive a change of the active/inactive filter and a narrower search of the same
    // list: a row that comes back keeps its tick; the next call starts from the statement.
    void marcasEntreBuscas_data() { adicionarDialetos(); }
    void marcasEntreBuscas() {
        QStringList comInativos, aposEstreitar, aposVoltar, novaChamada;
        Roteiro roteiro(*dialogo_, [&] {
            marcar(1); // 9
            marcar(2); // 10
            clicar("chkInativos");
            comInativos = marcas();
            busca()->setFocus();
            digitar(busca(), "ca");
            teclar(Qt::Key_F3);
            aposEstreitar = coluna(*grade(), 1) + marcas();
            busca()->selectAll();
            busca()->clear();
            teclar(Qt::Key_F3);
            aposVoltar = marcas();
            clicar("B_OK");
        });
        const QString sql = QStringLiteral(
            "SELECT 0 AS \"SEL\", codigo AS \"CODIGO\", nome AS \"NOME\", ativo AS \"ATIVO\" "
            "FROM pesquisa_item WHERE codigo < 30 ORDER BY codigo");
        parametros(sql, true);
        QCOMPARE(abrir(), QStringList({"9", "10"}));
        QCOMPARE(comInativos, QStringList({"0", "1", "1", "0", "0"}));
        QCOMPARE(aposEstreitar, QStringList({"1", "9", "0", "1"}));
        QCOMPARE(aposVoltar, QStringList({"0", "1", "1", "0", "0"}));

        Roteiro outra(*dialogo_, [&] {
            novaChamada = marcas();
            teclar(Qt::Key_Escape);
        });
        parametros(sql, true);
        abrir();
        QCOMPARE(novaChamada, QStringList({"0", "0", "0"}));
    }

    // Ticks on rows that a later search hides stay chosen, in the statement's order; the next
    // call opens over every row, whatever the last call searched.
    void marcasOcultasPelaBusca_data() { adicionarDialetos(); }
    void marcasOcultasPelaBusca() {
        QStringList aposBusca, novaChamada;
        Roteiro roteiro(*dialogo_, [&] {
            marcar(0); // 1
            marcar(2); // 10
            busca()->setFocus();
            digitar(busca(), "m");
            teclar(Qt::Key_F3);
            aposBusca = coluna(*grade(), 1);
            marcar(aposBusca.indexOf("25"));
            clicar("B_OK");
        });
        parametros(sqlSelecao, true);
        // Searched by NOME (field 2) with "Contendo" (operator 3).
        dialogo_->parametrosPesquisa.DefaultField = 2;
        dialogo_->parametrosPesquisa.DefaultOperator = 3;
        QCOMPARE(abrir(), QStringList({"1", "10", "25"}));
        QCOMPARE(aposBusca, QStringList({"11", "25"}));

        Roteiro outra(*dialogo_, [&] {
            novaChamada = coluna(*grade(), 1);
            teclar(Qt::Key_Escape);
        });
        parametros(sqlSelecao, true);
        abrir();
        QCOMPARE(novaChamada, QStringList({"1", "9", "10", "11", "25"}));
    }

    // Space ticks and unticks the current row whichever of its cells is current; the tick
    // column shows its box and no text.
    void marcaComEspaco_data() {
        adicionarColunaDialeto();
        QTest::addColumn<int>("celula");
        for (const auto dialeto : {Dialeto::Sqlite, Dialeto::Postgres}) {
            const char* d = dialeto == Dialeto::Sqlite ? "sqlite" : "postgres";
            QTest::addRow("%s na caixa", d) << dialeto << 0;
            QTest::addRow("%s no nome", d) << dialeto << 2;
        }
    }
    void marcaComEspaco() {
        QFETCH(int, celula);
        QStringList textos, umaVez, duasVezes;
        Roteiro roteiro(*dialogo_, [&] {
            textos = coluna(*grade(), 0);
            grade()->setFocus();
            grade()->setCurrentIndex(grade()->model()->index(1, celula));
            teclar(Qt::Key_Space);
            umaVez = marcas();
            teclar(Qt::Key_Space);
            duasVezes = marcas();
            teclar(Qt::Key_Space);
            teclar(Qt::Key_Down);
            teclar(Qt::Key_Space);
            clicar("B_OK");
        });
        parametros(sqlSelecao, true);
        QCOMPARE(abrir(), QStringList({"9", "10"}));
        QCOMPARE(textos, QStringList(5, QString()));
        QCOMPARE(umaVez, QStringList({"0", "1", "0", "0", "0"}));
        QCOMPARE(duasVezes, QStringList(5, QStringLiteral("0")));
    }

    // A search by the user that leaves one row closes at once with it, ticked or not; the first
    // search, run on show, leaves the dialog open on a single row; after a search that finds
    // nothing, Enter neither closes the dialog nor leaves the search box.
    void umaLinha_data() { adicionarDialetos(); }
    void umaLinha() {
        Roteiro busca1(*dialogo_, [&] {
            busca()->setFocus();
            digitar(busca(), "pica");
            teclar(Qt::Key_Return);
        });
        parametros(sqlSelecao, true);
        QCOMPARE(abrir(), QStringList({"1"}));
        QVERIFY(!busca1.ficouAberto);

        QStringList primeira;
        Roteiro aoMostrar(*dialogo_, [&] {
            primeira = coluna(*grade(), 1);
            clicar("B_OK");
        });
        parametros(
            QString(sqlSelecao).replace(QLatin1String("codigo < 30"), QLatin1String("codigo = 1")),
            true);
        QCOMPARE(abrir(), QStringList({"1"}));
        QCOMPARE(primeira, QStringList({"1"}));

        QWidget* foco = nullptr;
        Roteiro vazio(*dialogo_, [&] {
            busca()->setFocus();
            busca()->setText("zzz");
            teclar(Qt::Key_Return);
            foco = QApplication::focusWidget();
            teclar(Qt::Key_Return);
            grade()->setFocus();
            teclar(Qt::Key_Return);
        });
        parametros(sqlSelecao, false);
        QCOMPARE(abrir(), QStringList({"<nada>"}));
        QVERIFY(vazio.ficouAberto);
        QCOMPARE(foco, busca());
    }

    // Three shown columns, then six: all six are shown in the second call. More fields than
    // the grid's columns, or a flag name that is not a plain name, give nothing and no window.
    void colunas_data() { adicionarDialetos(); }
    void colunas() {
        const auto colunasVisiveis = [this] {
            QList<int> visiveis;
            for (int c = 0; c < 11; ++c)
                if (!grade()->isColumnHidden(c))
                    visiveis << c;
            return visiveis;
        };
        QList<int> tres, seis;
        Roteiro primeiro(*dialogo_, [&] { tres = colunasVisiveis(); });
        parametros("SELECT 0 AS \"SEL\", codigo AS \"A\", codigo AS \"B\", codigo AS \"C\" "
                   "FROM pesquisa_item",
                   true);
        dialogo_->Open();
        Roteiro segundo(*dialogo_, [&] { seis = colunasVisiveis(); });
        parametros("SELECT codigo AS \"A\", codigo AS \"B\", codigo AS \"C\", codigo AS \"D\", "
                   "codigo AS \"E\", codigo AS \"F\" FROM pesquisa_item",
                   false);
        dialogo_->Open();
        QCOMPARE(tres, QList<int>({0, 1, 2, 3}));
        QCOMPARE(seis, QList<int>({1, 2, 3, 4, 5, 6}));

        QStringList onze;
        for (int i = 0; i < 11; ++i)
            onze << QStringLiteral("codigo AS \"C%1\"").arg(i);
        const QString sqlOnze = "SELECT " + onze.join(", ") + " FROM pesquisa_item";
        const QString sqlDoze = "SELECT 0 AS \"SEL\", " + onze.join(", ") + " FROM pesquisa_item";
        ErrosCapturados erros;
        for (const auto& [sql, multipla] : {std::pair{sqlOnze, false}, std::pair{sqlDoze, true}}) {
            Roteiro nunca(*dialogo_, [] {});
            parametros(sql, multipla);
            QVERIFY(!dialogo_->Open().has_value());
            QVERIFY(!nunca.executou);
            QVERIFY(dialogo_->parametrosPesquisa.Sql.isEmpty());
        }
        QVERIFY(erros.mensagens.isEmpty());

        Roteiro nunca(*dialogo_, [] {});
        parametros(sqlItens, false, "ATIVO = 1; DROP TABLE canario; --");
        const QStringList sqlAntes = dialogo_->SQL();
        QVERIFY(!dialogo_->Open().has_value());
        QVERIFY(!nunca.executou);
        QCOMPARE(dialogo_->SQL(), sqlAntes);
        QCOMPARE(erros.mensagens.size(), 1);
    }

    // Titles and values show whole after every search, also when a later search brings longer
    // values than the first, with few columns and with many, and the columns cover the grid's
    // width; the person can still widen them.
    void colunasInteiras_data() {
        adicionarColunaDialeto();
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("multipla");
        for (const auto dialeto : {Dialeto::Sqlite, Dialeto::Postgres}) {
            const char* d = dialeto == Dialeto::Sqlite ? "sqlite" : "postgres";
            QTest::addRow("%s duas colunas", d) << dialeto << sqlProdutos << false;
            QTest::addRow("%s quatro colunas e marcas", d)
                << dialeto
                << QStringLiteral(
                       "SELECT 0 AS \"SEL\", sequencial_produto AS \"SEQUENCIAL_PRODUTO\", "
                       "descricao AS \"DESCRICAO\", 1 AS \"A\", 2 AS \"B\" "
                       "FROM pesquisa_produto ORDER BY sequencial_produto")
                << true;
        }
    }
    void colunasInteiras() {
        QFETCH(QString, sql);
        QFETCH(bool, multipla);
        QStringList primeira, aposCurtos, aposLongos, longos;
        int vazio = -1;
        int marcas = -1;
        QHeaderView::ResizeMode modo = QHeaderView::Fixed;
        Roteiro roteiro(*dialogo_, [&] {
            primeira = textosCortados(*grade());
            const QList<QStringList> cortados = cortadosAposBuscas(busca(), *grade());
            aposCurtos = cortados.at(0);
            aposLongos = cortados.at(1);
            longos = coluna(*grade(), 2);
            vazio = larguraSemColunas(*grade());
            modo = grade()->horizontalHeader()->sectionResizeMode(2);
            marcas = grade()->columnWidth(0);
        });
        parametros(sql, multipla);
        // Searched by DESCRICAO (field 2 of the list) with "Iniciado" (operator 1).
        dialogo_->parametrosPesquisa.DefaultField = 2;
        dialogo_->parametrosPesquisa.DefaultOperator = 1;
        dialogo_->Open();
        QVERIFY(roteiro.ficouAberto);
        QCOMPARE(longos, QStringList({"COSTELA DO DIANTEIRO SEM OSSO RESFRIADA EMBALADA",
                                      "COSTELA DO TRASEIRO COM OSSO RESFRIADA EMBALADA"}));
        QCOMPARE(primeira, QStringList());
        QCOMPARE(aposCurtos, QStringList());
        QCOMPARE(aposLongos, QStringList());
        QCOMPARE(vazio, 0);
        QCOMPARE(modo, QHeaderView::Interactive);
        if (multipla)
            QCOMPARE(marcas, 41);
    }

    // A date shows, and is returned, in the module's short date format.
    void dataNoFormatoCurto_data() { linhasFormatoDataCurta(); }
    void dataNoFormatoCurto() {
        QFETCH(QString, formato);
        QFETCH(QString, texto);
        const QString anterior = formatoDataCurta();
        const auto restaurar = qScopeGuard([&] { definirFormatoDataCurta(anterior); });
        definirFormatoDataCurta(formato);
        QStringList datas;
        Roteiro roteiro(*dialogo_, [&] {
            datas = coluna(*grade(), 2);
            clicar("B_OK");
        });
        parametros("SELECT codigo AS \"CODIGO\", validade AS \"VALIDADE\" FROM pesquisa_tipos "
                   "WHERE codigo = 1",
                   false);
        dialogo_->ResultField = 1;
        QCOMPARE(abrir(), QStringList({texto}));
        QCOMPARE(datas, QStringList({texto}));
    }

    // A click on a title sorts by value: numbers as numbers, dates as dates, empty ones first;
    // a second click the other way.
    void ordenacaoPorValor_data() {
        adicionarColunaDialeto();
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QStringList>("ascendente");
        for (const auto dialeto : {Dialeto::Sqlite, Dialeto::Postgres}) {
            const char* d = dialeto == Dialeto::Sqlite ? "sqlite" : "postgres";
            QTest::addRow("%s numeros inteiros", d)
                << dialeto << 1 << QStringList({"1", "9", "10", "25", "30"});
            const QLocale local;
            QTest::addRow("%s decimais", d)
                << dialeto << 2
                << QStringList({"", local.toString(0.5), local.toString(42.5), local.toString(59.9),
                                "100"});
            QTest::addRow("%s datas", d)
                << dialeto << 3
                << QStringList({"", "30/11/2026", "04/12/2026", "14/12/2026", "15/01/2027"});
        }
    }
    void ordenacaoPorValor() {
        QFETCH(int, coluna);
        QFETCH(QStringList, ascendente);
        QStringList subindo, descendo;
        Roteiro roteiro(*dialogo_, [&] {
            QHeaderView* titulos = grade()->horizontalHeader();
            const QPoint titulo(titulos->sectionViewportPosition(coluna) + 5, 5);
            QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, titulo);
            subindo = teste::coluna(*grade(), coluna);
            QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, titulo);
            descendo = teste::coluna(*grade(), coluna);
        });
        parametros("SELECT codigo AS \"CODIGO\", preco AS \"PRECO\", validade AS \"VALIDADE\" "
                   "FROM pesquisa_tipos ORDER BY nome",
                   false);
        // The first search runs on CODIGO, which no row leaves empty.
        dialogo_->parametrosPesquisa.DefaultField = 1;
        dialogo_->Open();
        QVERIFY(roteiro.executou);
        QCOMPARE(subindo, ascendente);
        std::reverse(ascendente.begin(), ascendente.end());
        QCOMPARE(descendo, ascendente);
    }
};

QTEST_MAIN(TstPesquisaGlobal7Report)
#include "tst_pesquisa_global7_report.moc"
