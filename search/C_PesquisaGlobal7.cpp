/*
 * Lets the user pick one row of a SELECT in a modal grid and hands back one value of it. Open
 * wraps the statement in query, runs it through reabrir into cdsMain and waits in exec. cdsMain is
 * itself the grid's model, so a grid row and a dataset row have the same number. While the window
 * is up, a search swaps the WHERE line of query and a title click swaps its ORDER BY line; both
 * then call reabrir, which leaves filtering and sorting to the database. The value is read after
 * exec, before the scope guard in Open closes cdsMain.
 */
#include "search/C_PesquisaGlobal7.h"

#include "ui_C_PesquisaGlobal7.h"

#include "framework/TratamentoErros.h"
#include "search/TitulosGrade.h"
#include "session/Consulta.h"
#include "session/Global_Library.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>

namespace pe {

namespace {

TF_PesquisaGlobal7* instanciaPesquisa = nullptr;

Conexao& sessao() {
    return Global_Library()->DBXConnection();
}

} // namespace

TF_PesquisaGlobal7* F_PesquisaGlobal7() {
    return instanciaPesquisa;
}
void definirF_PesquisaGlobal7(TF_PesquisaGlobal7* instancia) {
    instanciaPesquisa = instancia;
}

TF_PesquisaGlobal7::TF_PesquisaGlobal7(QWidget* parent)
    : DialogoPesquisa(parent), ui(std::make_unique<Ui::F_PesquisaGlobal7>()) {
    ui->setupUi(this);
    // Replacing the header discards the old one with its settings and connections, so this comes
    // before everything below that sets up or connects horizontalHeader().
    ui->DBGrid1->setHorizontalHeader(new TitulosGrade(ui->DBGrid1));
    QTableView* grade = ui->DBGrid1;
    grade->setModel(&cdsMain);
    grade->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grade->verticalHeader()->setDefaultSectionSize(18);
    grade->horizontalHeader()->setSectionsClickable(true);
    grade->horizontalHeader()->setHighlightSections(false);
    QFont titulos = grade->horizontalHeader()->font();
    titulos.setBold(true);
    grade->horizontalHeader()->setFont(titulos);

    connect(grade, &QAbstractItemView::doubleClicked, this, protegido([this] { B_OKClick(); }));
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
            protegido([this](int coluna) { DBGrid1TitleClick(coluna); }));
    adotarControles(*ui, grade);
    Word_Search->setFocus();
}

// Defined here because the header file merely forward-declares the Ui class, and unique_ptr needs
// the full type to delete it.
TF_PesquisaGlobal7::~TF_PesquisaGlobal7() = default;

QVariant TF_PesquisaGlobal7::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField) {
    cdsMain.fechar();
    // Covers cancel, an exception and a normal return alike; the returned value is already copied
    // out when the guard runs.
    const auto fecharAoSair = qScopeGuard([this] { cdsMain.fechar(); });
    // PostgreSQL 15 wants a name for an inline view; the other servers take it bare.
    const bool comNome = sessao().dialeto() == Dialeto::Postgres;
    query.montar(QStringLiteral("SELECT * FROM ("), SQL,
                 comNome ? QStringLiteral(") T") : QStringLiteral(")"));
    const QString campoOrdem = aparado(OrderField);
    if (!OrderField.isEmpty())
        query.acrescentar(QStringLiteral("ORDER BY ") + identificadorSql(campoOrdem));
    // The field names and types read below come from the open result, so the statement has to run
    // first.
    reabrir();
    // With no column remembered, the first title click of this call sorts ascending.
    colunaOrdem_ = -1;
    ui->DBGrid1->horizontalHeader()->setSortIndicatorShown(false);
    // Every call lists every row: no search text of an earlier call stands over them.
    Word_Search->clear();
    L_Resultado->clear();
    tipos_.clear();
    for (int i = 0; i < cdsMain.campos(); ++i)
        tipos_.insert(cdsMain.nomesCampos().at(i), cdsMain.tipoCampo(i));
    // Quoted names match exactly on the ERP's server and on PostgreSQL; SQLite ignores their
    // letter case (and takes an unknown quoted name for a text), so the rule is applied here.
    if (!OrderField.isEmpty() && !cdsMain.nomesCampos().contains(campoOrdem))
        throw ErroBanco(QStringLiteral("no such column: %1").arg(identificadorSql(campoOrdem)));

    const bool comBusca = Style == pgStyle::pgWordSearch;
    mostrarLocalizar(comBusca);
    Panel1->setVisible(comBusca);
    Pesquisar1->setEnabled(comBusca);
    if (comBusca) {
        ComboBox1->clear();
        ComboBox1->addItems(cdsMain.nomesCampos());
        int posicaoRowid = -1;
        for (int i = 0; i < ComboBox1->count(); ++i)
            if (maiusculasBanco(ComboBox1->itemText(i)) == QLatin1String("ROWID"))
                posicaoRowid = i;
        // DefaultField counts ROWID, so the field is selected while ROWID is still in the list and
        // found again by name after the removal. With ROWID, CODIGO, NOME and DefaultField 3, NOME
        // is selected at index 2 and found at index 1 afterwards. DefaultField 1 would be ROWID
        // itself, so nothing stays selected.
        selecionarPosicao(ComboBox1, DefaultField);
        const QString selecionado = ComboBox1->currentText();
        if (posicaoRowid >= 0) {
            ComboBox1->removeItem(posicaoRowid);
            ComboBox1->setCurrentIndex(posicaoRowid == DefaultField - 1
                                           ? -1
                                           : ComboBox1->findText(selecionado, Qt::MatchExactly));
        }
        selecionarPosicao(ComboBox2, DefaultOperator);
    }
    // Read by FormShow when exec shows the window, so it is set before that.
    Tag = comBusca ? 1 : 0;

    const int resultado = exec();
    if (resultado != resultadoOk)
        return {};
    // The parameter hides the member of the same name. It counts from 1 and is checked after the
    // user confirms; the message gives it from 0, so ResultField 0 is reported as -1.
    if (ResultField < 1 || ResultField > cdsMain.campos())
        throw Erro(QStringLiteral("Índice de campo fora dos limites (%1)").arg(ResultField - 1));
    const QModelIndex atual = ui->DBGrid1->currentIndex();
    if (cdsMain.linhas() == 0 || !atual.isValid())
        return {};
    const QVariant valor = cdsMain.valor(atual.row(), ResultField - 1);
    // A null that still carries a type becomes a plain invalid QVariant, the same answer as a
    // cancel.
    return valor.isNull() ? QVariant() : valor;
}

void TF_PesquisaGlobal7::showEvent(QShowEvent* evento) {
    DialogoPesquisa::showEvent(evento);
    // Laid out now: the columns take the window's width as the person left it.
    ajustarColunas(*ui->DBGrid1);
    executarProtegido([this] { FormShow(); });
}

// Puts the cursor where the user starts: in the search text when there is one, otherwise in the
// grid.
void TF_PesquisaGlobal7::FormShow() {
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        ui->DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal7::reabrir() {
    cdsMain.fechar();
    cdsMain.abrir(sessao(), query.texto());
    cdsMainAfterOpen();
    irParaPrimeiraLinha();
}

// Sets every column, not just ROWID, because the grid outlives the call: a column hidden for one
// statement may hold an ordinary field in the next.
void TF_PesquisaGlobal7::cdsMainAfterOpen() {
    for (int i = 0; i < cdsMain.campos(); ++i)
        ui->DBGrid1->setColumnHidden(i, maiusculasBanco(cdsMain.nomesCampos().at(i)) ==
                                            QLatin1String("ROWID"));
}

void TF_PesquisaGlobal7::irParaPrimeiraLinha() {
    if (cdsMain.linhas() == 0)
        return;
    for (int i = 0; i < cdsMain.campos(); ++i) {
        if (!ui->DBGrid1->isColumnHidden(i)) {
            ui->DBGrid1->setCurrentIndex(cdsMain.index(0, i));
            return;
        }
    }
    // With every column hidden a row must still be current, or Open would find none to read.
    ui->DBGrid1->setCurrentIndex(cdsMain.index(0, 0));
}

// Replaces the WHERE line alone, so the order chosen by OrderField or a title click survives the
// search. The cast in that line follows tipos_, filled once in Open.
void TF_PesquisaGlobal7::B_LocalizaClick() {
    {
        CursorEspera espera;
        query.substituirWhere(linhaWhereAtual(tipos_.value(ComboBox1->currentText()),
                                              Global_Library()->DBXConnection().dialeto()));
        reabrir();
    }
    ajustarColunas(*ui->DBGrid1);
    mostrarResultado(cdsMain.linhas());
    concluirBusca(cdsMain.linhas(), true);
}

void TF_PesquisaGlobal7::DBGrid1TitleClick(int coluna) {
    if (coluna < 0 || coluna >= cdsMain.campos())
        return;
    const QString campo = cdsMain.nomesCampos().at(coluna);
    // A second click on the same title sorts the other way; the arrow shows which.
    descendente_ = coluna == colunaOrdem_ && !descendente_;
    // Updated after the comparison above, which needs the previous column. Clicks on columns 2, 2,
    // 2, 1 sort ascending, descending, ascending, ascending.
    colunaOrdem_ = coluna;
    QHeaderView* titulos = ui->DBGrid1->horizontalHeader();
    QList<int> larguras;
    for (int c = 0; c < titulos->count(); ++c)
        larguras.append(titulos->sectionSize(c));
    {
        CursorEspera espera;
        // The WHERE line stays, so the rows of the last search are the ones sorted.
        query.substituirOrderBy(QStringLiteral("ORDER BY ") + identificadorSql(campo) +
                                (descendente_ ? QStringLiteral(" DESC") : QString()));
        reabrir();
    }
    // The same rows in another order: the columns keep the widths they had.
    for (int c = 0; c < titulos->count() && c < larguras.size(); ++c)
        titulos->resizeSection(c, larguras.at(c));
    titulos->setSortIndicatorShown(true);
    titulos->setSortIndicator(coluna, descendente_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

} // namespace pe
