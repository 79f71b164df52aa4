// The single-selection search dialog on both stand-ins, driven by real keys and clicks:
// searches that confirm, stay open or find nothing, the hidden ROWID, the plain pick list,
// quoting and letter case, what is kept between calls, the sort and the caller's order field.

#include "AmbientePesquisa.h"
#include "framework/ObjetosModulo.h"
#include "search/C_PesquisaGlobal7.h"
#include "session/Consulta.h"
#include "session/Global_Library.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <optional>

using namespace pe;
using namespace pe::teste;

namespace {

const QString ordenado = QStringLiteral("CODIGO");

// Whether the sort arrow drawn in title `secao` (a title wider than its text) points up: the
// pixels the arrow adds, more of them in its lower half for an arrow pointing up. Nothing when
// none is drawn.
std::optional<bool> setaParaCima(QHeaderView& titulos, int secao) {
    const QImage com = titulos.viewport()->grab().toImage();
    titulos.setSortIndicatorShown(false);
    const QImage sem = titulos.viewport()->grab().toImage();
    titulos.setSortIndicatorShown(true);
    // The arrow stands at the title's right end; the title's text, centred, moves aside for it.
    const int fim = titulos.sectionViewportPosition(secao) + titulos.sectionSize(secao);
    const QRect area = QRect(fim - 20, 0, 20, com.height()).intersected(com.rect());
    QList<int> porLinha(com.height(), 0);
    int topo = com.height();
    int fundo = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (com.pixel(x, y) != sem.pixel(x, y)) {
                ++porLinha[y];
                topo = std::min(topo, y);
                fundo = std::max(fundo, y);
            }
        }
    }
    if (fundo < 0)
        return std::nullopt;
    int superior = 0;
    int inferior = 0;
    for (int y = topo; y <= fundo; ++y)
        (2 * (y - topo) < fundo - topo ? superior : inferior) += porLinha[y];
    return inferior > superior;
}

} // namespace

class TstPesquisaGlobal7 : public QObject {
    Q_OBJECT

    AmbientesPesquisa ambientes_;
    std::unique_ptr<TF_PesquisaGlobal7> dialogo_;

    AmbientePesquisa& ambiente() {
        QFETCH(Dialeto, dialeto);
        return *ambientes_.at(dialeto);
    }
    template <typename T> T* filho(const char* nome) {
        return dialogo_->findChild<T*>(QLatin1String(nome));
    }
    QTableView* grade() { return filho<QTableView>("DBGrid1"); }
    QLineEdit* busca() { return filho<QLineEdit>("Word_Search"); }

private Q_SLOTS:
    void initTestCase() { ambientes_ = abrirAmbientes(); }
    void cleanupTestCase() { ambientes_.clear(); }
    void init() {
        QFETCH(Dialeto, dialeto);
        PE_EXIGIR_DIALETO(dialeto);
        ambiente().ativar();
        dialogo_ = std::make_unique<TF_PesquisaGlobal7>(nullptr);
    }
    void cleanup() { dialogo_.reset(); }

    // Typed text and Enter in the search box: one row confirms at once with that row's value;
    // several keep the dialog open on the first row with the focus in the box; none leaves an
    // empty grid that Enter cannot confirm, with the focus in the box for the next text. Letter
    // case, accents and quotes as the server sees them.
    void buscaPorTexto_data() {
        adicionarColunaDialeto();
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("opcao");
        QTest::addColumn<QVariant>("esperado");
        QTest::addColumn<QStringList>("codigosVisiveis");
        for (const auto dialeto : {Dialeto::Sqlite, Dialeto::Postgres}) {
            const char* d = dialeto == Dialeto::Sqlite ? "sqlite" : "postgres";
            QTest::addRow("%s uma linha", d) << dialeto << "pica"
                                             << "RadioMaiuscula" << QVariant(1) << QStringList();
            QTest::addRow("%s aspas e acento em maiusculas", d)
                << dialeto << " d'ávila "
                << "RadioMaiuscula" << QVariant(10) << QStringList();
            QTest::addRow("%s acento em minusculas", d)
                << dialeto << "ACÉM"
                << "RadioMinuscula" << QVariant(11) << QStringList();
            QTest::addRow("%s sem acento acha acentuado em maiusculas", d)
                << dialeto << "D'AVILA"
                << "RadioMaiuscula" << QVariant(10) << QStringList();
            QTest::addRow("%s sem acento acha acentuado em minusculas", d)
                << dialeto << "acem"
                << "RadioMinuscula" << QVariant(11) << QStringList();
            QTest::addRow("%s identico nao acha outra caixa", d)
                << dialeto << "acém"
                << "RadioIdentico" << QVariant() << QStringList();
            QTest::addRow("%s varias linhas", d)
                << dialeto << "a"
                << "RadioMaiuscula" << QVariant() << QStringList({"1", "9", "10", "11", "25"});
            QTest::addRow("%s nenhuma linha", d)
                << dialeto << "zzz"
                << "RadioMaiuscula" << QVariant(1) << QStringList();
        }
    }
    void buscaPorTexto() {
        QFETCH(QString, texto);
        QFETCH(QString, opcao);
        QFETCH(QVariant, esperado);
        QFETCH(QStringList, codigosVisiveis);
        QWidget* focoDepois = nullptr;
        QStringList codigos;
        int linhaAtual = -2;
        bool abertoNaGradeVazia = false;
        Roteiro roteiro(*dialogo_, [&] {
            QTest::mouseClick(filho<QRadioButton>(qPrintable(opcao)), Qt::LeftButton);
            busca()->setFocus();
            digitar(busca(), texto);
            teclar(Qt::Key_Return);
            if (!dialogo_->isVisible())
                return;
            focoDepois = QApplication::focusWidget();
            codigos = coluna(*grade(), 0);
            linhaAtual = grade()->currentIndex().row();
            if (codigos.isEmpty()) {
                // Nothing found: Enter on the empty grid chooses nothing and closes nothing;
                // back in the box the next text typed replaces the old one and is searched.
                grade()->setFocus();
                teclar(Qt::Key_Return);
                teclar(Qt::Key_Enter);
                abertoNaGradeVazia = dialogo_->isVisible();
                busca()->setFocus();
                teclar(Qt::Key_Return);
                digitar(QApplication::focusWidget(), "pica");
                teclar(Qt::Key_Return);
            }
        });
        const QVariant resultado =
            dialogo_->Open(sqlItens, 1, 2, 3, pgStyle::pgWordSearch, ordenado);
        QVERIFY(roteiro.executou);
        QCOMPARE(resultado, esperado);
        if (!codigosVisiveis.isEmpty()) {
            QVERIFY(roteiro.ficouAberto);
            QCOMPARE(codigos, codigosVisiveis);
            QCOMPARE(linhaAtual, 0);
            QCOMPARE(focoDepois, busca());
        } else if (texto == QLatin1String("zzz")) {
            QVERIFY(!roteiro.ficouAberto);
            QVERIFY(codigos.isEmpty());
            QCOMPARE(focoDepois, busca());
            QVERIFY(abertoNaGradeVazia);
        }
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // "Contendo" with an empty box, run by F3 while the button is disabled: every row whose
    // field is not null. Upper case on a number compares its text: "10" comes before "2".
    // The menus name the confirming key as the keyboard labels it: "Enter".
    void teclaEnterNosMenus_data() { adicionarDialetos(); }
    void teclaEnterNosMenus() {
        for (const char* nome : {"OK1", "Localizar1"}) {
            auto* item = filho<QAction>(nome);
            QVERIFY(item);
            QCOMPARE(item->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Enter"));
        }
    }

    void f3ComBuscaVazia_data() { adicionarDialetos(); }
    void f3ComBuscaVazia() {
        QStringList nomesVazio, codigosTexto;
        bool botaoHabilitado = true;
        Roteiro roteiro(*dialogo_, [&] {
            busca()->clear();
            botaoHabilitado = filho<QToolButton>("B_Localiza")->isEnabled();
            teclar(Qt::Key_F3);
            nomesVazio = coluna(*grade(), 1);
            filho<QComboBox>("ComboBox1")->setCurrentText("CODIGO");
            filho<QComboBox>("ComboBox2")->setCurrentText("<");
            digitar(busca(), "2");
            teclar(Qt::Key_F3);
            codigosTexto = coluna(*grade(), 0);
        });
        QVERIFY(dialogo_->Open(sqlItens, 1, 2, 3, pgStyle::pgWordSearch, ordenado).isNull());
        QVERIFY(roteiro.ficouAberto);
        QVERIFY(!botaoHabilitado);
        QCOMPARE(nomesVazio,
                 QStringList({"Picanha", "Alcatra", "Costela D'Ávila", "Acém", "Maminha"}));
        QCOMPARE(codigosTexto, QStringList({"1", "10", "11"}));
    }

    // ROWID is counted by ResultField and DefaultField but neither shown nor offered; a double
    // click confirms the row clicked.
    void rowidOcultoMasContado_data() { adicionarDialetos(); }
    void rowidOcultoMasContado() {
        const QString sql = "SELECT " + ambiente().rowid() +
                            ", codigo AS \"CODIGO\", nome AS \"NOME\" FROM pesquisa_item";
        QStringList campos;
        QString selecionado;
        bool rowidVisivel = true;
        Roteiro roteiro(*dialogo_, [&] {
            auto* lista = filho<QComboBox>("ComboBox1");
            for (int i = 0; i < lista->count(); ++i)
                campos << lista->itemText(i);
            selecionado = lista->currentText();
            rowidVisivel = !grade()->isColumnHidden(0);
            duploClique(*grade(), grade()->model()->index(2, 1));
        });
        const QVariant resultado = dialogo_->Open(sql, 2, 3, 3, pgStyle::pgWordSearch, ordenado);
        QVERIFY(!roteiro.ficouAberto);
        QCOMPARE(resultado.toInt(), 10);
        QCOMPARE(campos, QStringList({"CODIGO", "NOME"}));
        QCOMPARE(selecionado, QString("NOME"));
        QVERIFY(!rowidVisivel);

        // DefaultField on the ROWID itself leaves no search field selected.
        int semCampo = 0;
        Roteiro outro(*dialogo_, [&] {
            semCampo = filho<QComboBox>("ComboBox1")->currentIndex();
            grade()->setFocus();
            teclar(Qt::Key_Return);
        });
        const QVariant rowid = dialogo_->Open(sql, 1, 1, 3, pgStyle::pgWordSearch, ordenado);
        QVERIFY(!outro.ficouAberto);
        QVERIFY(!rowid.isNull());
        QCOMPARE(semCampo, -1);
    }

    // Titles and values show whole on opening and after every search, a search bringing
    // longer values too, and the columns cover the grid's width; the person can still widen them.
    void colunasInteiras_data() { adicionarDialetos(); }
    void colunasInteiras() {
        QStringList aoAbrir, aposCurtos, aposLongos, longos;
        int vazioAoAbrir = -1, vazioAposLongos = -1;
        QHeaderView::ResizeMode modo = QHeaderView::Fixed;
        Roteiro roteiro(*dialogo_, [&] {
            aoAbrir = textosCortados(*grade());
            vazioAoAbrir = larguraSemColunas(*grade());
            const QList<QStringList> cortados = cortadosAposBuscas(busca(), *grade());
            aposCurtos = cortados.at(0);
            aposLongos = cortados.at(1);
            longos = coluna(*grade(), 1);
            vazioAposLongos = larguraSemColunas(*grade());
            modo = grade()->horizontalHeader()->sectionResizeMode(1);
        });
        // Searched by DESCRICAO (field 2) with "Iniciado" (operator 1).
        dialogo_->Open(sqlProdutos, 1, 2, 1, pgStyle::pgWordSearch, QString());
        QVERIFY(roteiro.ficouAberto);
        QCOMPARE(longos, QStringList({"COSTELA DO DIANTEIRO SEM OSSO RESFRIADA EMBALADA",
                                      "COSTELA DO TRASEIRO COM OSSO RESFRIADA EMBALADA"}));
        QCOMPARE(aoAbrir, QStringList());
        QCOMPARE(aposCurtos, QStringList());
        QCOMPARE(aposLongos, QStringList());
        QCOMPARE(vazioAoAbrir, 0);
        QCOMPARE(vazioAposLongos, 0);
        QCOMPARE(modo, QHeaderView::Interactive);
    }

    // A date shows in the module's short date format.
    void dataNoFormatoCurto_data() { linhasFormatoDataCurta(); }
    void dataNoFormatoCurto() {
        QFETCH(QString, formato);
        QFETCH(QString, texto);
        const QString anterior = formatoDataCurta();
        const auto restaurar = qScopeGuard([&] { definirFormatoDataCurta(anterior); });
        definirFormatoDataCurta(formato);
        QStringList datas;
        Roteiro roteiro(*dialogo_, [&] { datas = coluna(*grade(), 1); });
        dialogo_->Open("SELECT codigo AS \"CODIGO\", validade AS \"VALIDADE\" FROM pesquisa_tipos "
                       "WHERE codigo = 1",
                       1, 1, 1, pgStyle::pgSingle, QString());
        QVERIFY(roteiro.executou);
        QCOMPARE(datas, QStringList({texto}));
    }

    // The plain pick list: no search bar, the grid has the focus, F3 does nothing, Enter
    // confirms the current row.
    void listaSimples_data() { adicionarDialetos(); }
    void listaSimples() {
        QStringList sqlAntes, sqlDepois;
        QWidget* foco = nullptr;
        bool barraVisivel = true;
        Roteiro roteiro(*dialogo_, [&] {
            barraVisivel = filho<QWidget>("Panel1")->isVisible() ||
                           filho<QToolButton>("B_Localiza")->isVisible();
            foco = QApplication::focusWidget();
            sqlAntes = dialogo_->SQL();
            teclar(Qt::Key_F3);
            sqlDepois = dialogo_->SQL();
            teclar(Qt::Key_Down);
            teclar(Qt::Key_Return);
        });
        const QVariant resultado = dialogo_->Open(sqlItens, 2, 1, 1, pgStyle::pgSingle, ordenado);
        QVERIFY(!roteiro.ficouAberto);
        QCOMPARE(resultado.toString(), QString("Alcatra"));
        QVERIFY(!barraVisivel);
        QCOMPARE(foco, grade());
        QCOMPARE(sqlDepois, sqlAntes);
    }

    // Search text and case option survive to the next call, the text selected; the statement
    // does not keep the earlier WHERE line. Esc cancels with null.
    void estadoEntreChamadas_data() { adicionarDialetos(); }
    void estadoEntreChamadas() {
        Roteiro primeiro(*dialogo_, [&] {
            QTest::mouseClick(filho<QRadioButton>("RadioMinuscula"), Qt::LeftButton);
            busca()->setFocus();
            digitar(busca(), "ALCA");
            teclar(Qt::Key_Return);
        });
        QCOMPARE(dialogo_->Open(sqlItens, 1, 2, 3, pgStyle::pgWordSearch, ordenado).toInt(), 9);

        QString selecao;
        int linhas = 0;
        bool minuscula = false;
        QWidget* foco = nullptr;
        Roteiro segundo(*dialogo_, [&] {
            foco = QApplication::focusWidget();
            selecao = busca()->selectedText();
            linhas = grade()->model()->rowCount();
            minuscula = filho<QRadioButton>("RadioMinuscula")->isChecked();
            teclar(Qt::Key_Escape);
        });
        QVERIFY(dialogo_->Open(sqlItens, 1, 2, 3, pgStyle::pgWordSearch, ordenado).isNull());
        QVERIFY(!segundo.ficouAberto);
        QCOMPARE(foco, busca());
        // The list shows every row again, and so the box holds no old text over it.
        QCOMPARE(selecao, QString());
        QCOMPARE(busca()->text(), QString());
        QCOMPARE(linhas, 6);
        QVERIFY(minuscula);
    }

    // What a search found is said beside the box: nothing found says so, a later search that
    // finds rows clears it.
    void resultadoVazioDito_data() { adicionarDialetos(); }
    void resultadoVazioDito() {
        QString dito, depois;
        Roteiro roteiro(*dialogo_, [&] {
            busca()->setFocus();
            digitar(busca(), "zzz");
            teclar(Qt::Key_F3);
            QLabel* rotulo = filho<QLabel>("L_Resultado");
            if (!rotulo)
                return;
            dito = rotulo->text();
            busca()->setFocus();
            busca()->selectAll();
            digitar(busca(), "a");
            teclar(Qt::Key_F3);
            depois = rotulo->text();
        });
        dialogo_->Open(sqlItens, 1, 2, 3, pgStyle::pgWordSearch, ordenado);
        QVERIFY(roteiro.ficouAberto);
        QCOMPARE(dito, QStringLiteral("Nenhum registro encontrado."));
        QCOMPARE(depois, QString());
    }

    // Up and Down in the search box move the grid's current row and leave the focus in the box;
    // Tab in the grid leaves the grid; the current row is highlighted whole.
    void tecladoEntreBuscaEGrade_data() { adicionarDialetos(); }
    void tecladoEntreBuscaEGrade() {
        QList<int> linhas;
        QWidget* focoNaBusca = nullptr;
        QWidget* focoAposTab = nullptr;
        bool linhaInteira = false;
        Roteiro roteiro(*dialogo_, [&] {
            busca()->setFocus();
            for (const int tecla : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
                teclar(tecla);
                linhas << grade()->currentIndex().row();
            }
            focoNaBusca = QApplication::focusWidget();
            linhaInteira = grade()->selectionModel()->isRowSelected(1, QModelIndex());
            grade()->setFocus();
            teclar(Qt::Key_Tab);
            focoAposTab = QApplication::focusWidget();
        });
        dialogo_->Open(sqlItens, 1, 2, 3, pgStyle::pgWordSearch, ordenado);
        QVERIFY(roteiro.ficouAberto);
        QCOMPARE(linhas, (QList<int>{1, 2, 1}));
        QCOMPARE(focoNaBusca, busca());
        QVERIFY(linhaInteira);
        QVERIFY(focoAposTab != grade());
    }

    // Tab walks every shown control once, in the order a person meets them, and comes round.
    void ordemDoTab_data() { adicionarDialetos(); }
    void ordemDoTab() {
        QStringList visitados;
        Roteiro roteiro(*dialogo_, [&] { visitados = voltaDoTab(); });
        dialogo_->Open(sqlItens, 1, 2, 3, pgStyle::pgWordSearch, ordenado);
        QCOMPARE(visitados, QStringList({"Word_Search", "RadioMaiuscula", "DBGrid1", "B_OK",
                                         "B_Cancela", "ComboBox1", "ComboBox2"}));
    }

    // A title click sorts by that column with the arrow shown, a second click the other way;
    // the columns keep the widths they had.
    void tituloOrdenaNosDoisSentidos_data() { adicionarDialetos(); }
    void tituloOrdenaNosDoisSentidos() {
        QStringList subindo, descendo;
        QList<int> largurasAntes, largurasSubindo, largurasDescendo;
        Qt::SortOrder setaSubindo = Qt::DescendingOrder, setaDescendo = Qt::AscendingOrder;
        bool setaVisivel = false;
        int secaoSeta = -1;
        std::optional<bool> desenhoSubindo, desenhoDescendo;
        Roteiro roteiro(*dialogo_, [&] {
            QHeaderView* titulos = grade()->horizontalHeader();
            const auto larguras = [&] {
                QList<int> l;
                for (int c = 0; c < titulos->count(); ++c)
                    l << titulos->sectionSize(c);
                return l;
            };
            const auto clicarTitulo = [&] {
                QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                                  QPoint(titulos->sectionViewportPosition(1) + 5, 5));
            };
            largurasAntes = larguras();
            clicarTitulo();
            subindo = coluna(*grade(), 1);
            largurasSubindo = larguras();
            setaVisivel = titulos->isSortIndicatorShown();
            secaoSeta = titulos->sortIndicatorSection();
            setaSubindo = titulos->sortIndicatorOrder();
            desenhoSubindo = setaParaCima(*titulos, 1);
            clicarTitulo();
            descendo = coluna(*grade(), 1);
            largurasDescendo = larguras();
            setaDescendo = titulos->sortIndicatorOrder();
            desenhoDescendo = setaParaCima(*titulos, 1);
        });
        dialogo_->Open(sqlItens, 1, 2, 3, pgStyle::pgWordSearch, ordenado);
        QVERIFY(roteiro.ficouAberto);
        // Where the row without a name goes is the server's choice; the named ones are in order.
        QStringList nomeados = subindo;
        nomeados.removeAll(QString());
        QCOMPARE(nomeados,
                 QStringList({"Acém", "Alcatra", "Costela D'Ávila", "Maminha", "Picanha"}));
        QStringList invertida = subindo;
        std::reverse(invertida.begin(), invertida.end());
        QCOMPARE(descendo, invertida);
        QCOMPARE(largurasSubindo, largurasAntes);
        QCOMPARE(largurasDescendo, largurasAntes);
        QVERIFY(setaVisivel);
        QCOMPARE(secaoSeta, 1);
        QCOMPARE(setaSubindo, Qt::AscendingOrder);
        QCOMPARE(setaDescendo, Qt::DescendingOrder);
        // Ascending, smallest on top, draws the arrow pointing up; descending pointing down.
        QCOMPARE(desenhoSubindo, std::optional<bool>(true));
        QCOMPARE(desenhoDescendo, std::optional<bool>(false));
    }

    // A title click orders by that column and keeps the filter; a search keeps the order.
    void ordenacaoMantemFiltro_data() { adicionarDialetos(); }
    void ordenacaoMantemFiltro() {
        QStringList nomes, depoisDaBusca;
        Roteiro roteiro(*dialogo_, [&] {
            busca()->setFocus();
            digitar(busca(), "a");
            teclar(Qt::Key_Return);
            QHeaderView* titulos = grade()->horizontalHeader();
            QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                              QPoint(titulos->sectionViewportPosition(1) + 5, 5));
            nomes = coluna(*grade(), 1);
            busca()->setFocus();
            busca()->selectAll();
            digitar(busca(), "i");
            teclar(Qt::Key_F3);
            depoisDaBusca = coluna(*grade(), 1);
        });
        dialogo_->Open(sqlItens, 1, 2, 3, pgStyle::pgWordSearch, ordenado);
        QVERIFY(roteiro.ficouAberto);
        QCOMPARE(nomes, QStringList({"Acém", "Alcatra", "Costela D'Ávila", "Maminha", "Picanha"}));
        QCOMPARE(depoisDaBusca, QStringList({"Costela D'Ávila", "Maminha", "Picanha"}));
    }

    // The caller's order field must be named exactly as the result names it.
    void campoDeOrdem_data() {
        adicionarColunaDialeto();
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("aceito");
        for (const auto dialeto : {Dialeto::Sqlite, Dialeto::Postgres}) {
            const char* d = dialeto == Dialeto::Sqlite ? "sqlite" : "postgres";
            QTest::addRow("%s exato e aparado", d) << dialeto << " NOME\t" << true;
            QTest::addRow("%s outra caixa", d) << dialeto << "nome" << false;
            QTest::addRow("%s aspas do chamador", d) << dialeto << "NOME\" DESC --" << false;
        }
    }
    void campoDeOrdem() {
        QFETCH(QString, campo);
        QFETCH(bool, aceito);
        QStringList nomes;
        Roteiro roteiro(*dialogo_, [&] { nomes = coluna(*grade(), 1); });
        if (aceito) {
            dialogo_->Open(sqlItens, 1, 2, 3, pgStyle::pgWordSearch, campo);
            // Where the null name goes is the server's choice.
            nomes.removeAll(QString());
            QCOMPARE(nomes,
                     QStringList({"Acém", "Alcatra", "Costela D'Ávila", "Maminha", "Picanha"}));
            return;
        }
        QVERIFY_THROWS_EXCEPTION(ErroBanco,
                                 dialogo_->Open(sqlItens, 1, 2, 3, pgStyle::pgWordSearch, campo));
        QVERIFY(!roteiro.executou);
    }

    // A search the database rejects is shown, the cursor comes back, the grid is left empty and
    // the dialog stays open.
    void buscaRejeitada_data() { adicionarDialetos(); }
    void buscaRejeitada() {
        ErrosCapturados erros;
        int linhas = -1;
        Roteiro roteiro(*dialogo_, [&] {
            busca()->setFocus();
            digitar(busca(), "x");
            teclar(Qt::Key_Return);
            linhas = grade()->model()->rowCount();
        });
        dialogo_->Open(sqlItens, 1, 2, 0, pgStyle::pgWordSearch, ordenado);
        QVERIFY(roteiro.ficouAberto);
        QCOMPARE(erros.mensagens.size(), 1);
        QCOMPARE(linhas, 0);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // The server ends the session while the dialog is open (a restart): the search says so in
    // one line, with no warning of Qt's or libpq's beside it, and the next one runs on a new
    // session.
    void buscaAposConexaoPerdida_data() {
        adicionarColunaDialeto();
        QTest::newRow("postgres") << Dialeto::Postgres;
    }
    void buscaAposConexaoPerdida() {
        Consulta processo(Global_Library()->DBXConnection(), "SELECT pg_backend_pid()");
        processo.executar();
        QVERIFY(processo.proxima());
        ErrosCapturados erros;
        int linhas = -1;
        Roteiro roteiro(*dialogo_, [&] {
            ambiente().banco().executar("SELECT pg_terminate_backend(" +
                                        processo.valor(0).toString() + ", 10000)");
            QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
            busca()->setFocus();
            digitar(busca(), "a");
            teclar(Qt::Key_Return);
            teclar(Qt::Key_Return);
            linhas = grade()->model()->rowCount();
        });
        dialogo_->Open(sqlItens, 1, 2, 3, pgStyle::pgWordSearch, ordenado);
        QVERIFY(roteiro.ficouAberto);
        QVERIFY2(erros.mensagens.size() == 1, qPrintable(erros.mensagens.join(" | ")));
        QVERIFY2(erros.mensagens.at(0).contains(QStringLiteral("perdida")),
                 qPrintable(erros.mensagens.at(0)));
        QCOMPARE(linhas, 5);
    }
};

QTEST_MAIN(TstPesquisaGlobal7)
#include "tst_pesquisa_global7.moc"
