/*
 * Runs a modal search for report filters and returns the chosen rows as texts. Open reads
 * parametrosPesquisa, fetches the field list, lays out the grid and calls exec; showing the window
 * leads through FormShow to buscar, which brings the rows. Rows go from cdsMain through grade_ and
 * the sorting proxy ordenacao_ to the grid, so a grid row has to be mapped back before it is used
 * on cdsMain. Ticks live in the SEL field of cdsMain and are carried from search to search in
 * marcadas_. The parameters are reset when a call ends, so the caller fills them before each Open.
 */
#include "search/C_PesquisaGlobal7Report.h"

#include "ui_C_PesquisaGlobal7Report.h"

#include "framework/Figuras.h"
#include "framework/TratamentoErros.h"
#include "search/TitulosGrade.h"
#include "session/Consulta.h"
#include "session/Global_Library.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolButton>

#include <utility>

namespace pe {

namespace {

// A plain pointer set through definirF_PesquisaGlobal7Report; nothing here deletes the instance.
TF_PesquisaGlobal7Report* instanciaReport = nullptr;

Conexao& sessao() {
    return Global_Library()->DBXConnection();
}

// The tick column's width, and the least width of the first shown column.
constexpr int larguraSelecao = 41;
constexpr int larguraMinimaPrimeira = 50;

} // namespace

TF_PesquisaGlobal7Report* F_PesquisaGlobal7Report() {
    return instanciaReport;
}
void definirF_PesquisaGlobal7Report(TF_PesquisaGlobal7Report* instancia) {
    instanciaReport = instancia;
}

TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(QWidget* parent)
    : DialogoPesquisa(parent), ui(std::make_unique<Ui::F_PesquisaGlobal7Report>()) {
    ui->setupUi(this);
    ui->cxGrid1->setHorizontalHeader(new TitulosGrade(ui->cxGrid1));

    // Title clicks are served by this proxy in memory, without running the statement again.
    ordenacao_ = new QSortFilterProxyModel(this);
    ordenacao_->setSourceModel(&grade_);
    // By the values themselves: numbers as numbers, dates as dates, not by their texts.
    ordenacao_->setSortRole(Qt::EditRole);
    QTableView* grade = ui->cxGrid1;
    grade->setModel(ordenacao_);
    grade->verticalHeader()->hide();
    grade->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grade->verticalHeader()->setDefaultSectionSize(18);
    // Enabling sorting sorts at once by the header's indicator, so the indicator is first set to
    // no column, which leaves the rows in the statement's order.
    grade->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grade->setSortingEnabled(true);
    grade->horizontalHeader()->setMinimumSectionSize(20);

    // Drawn here: the style's standard pictures are blank dots where no icon theme is installed.
    // With no caption, a screen reader names each button by its hint.
    const QList<std::pair<QToolButton*, figuras::Figura>> imagens{
        {ui->b_SelecionarTodos, figuras::Figura::MarcarTodos},
        {ui->b_DesmarcarTodos, figuras::Figura::DesmarcarTodos},
        {ui->b_InverterSelecao, figuras::Figura::InverterMarcas}};
    for (const auto& [botao, imagem] : imagens) {
        botao->setIcon(figuras::icone(imagem));
        botao->setAccessibleName(botao->toolTip());
    }

    // toggled also fires when code changes a box, so the setChecked calls in FormShow can start a
    // search of their own.
    connect(ui->chkAtivos, &QCheckBox::toggled, this, protegido([this] { chkAtivosClick(); }));
    connect(ui->chkInativos, &QCheckBox::toggled, this, protegido([this] { chkInativosClick(); }));
    connect(grade, &QAbstractItemView::doubleClicked, this,
            protegido([this] { cxGrid1DBTableView1DblClick(); }));
    connect(ui->b_SelecionarTodos, &QToolButton::clicked, this,
            protegido([this] { b_SelecionarTodosClick(); }));
    connect(ui->b_DesmarcarTodos, &QToolButton::clicked, this,
            protegido([this] { b_DesmarcarTodosClick(); }));
    connect(ui->b_InverterSelecao, &QToolButton::clicked, this,
            protegido([this] { b_InverterSelecaoClick(); }));
    adotarControles(*ui, grade);
    LimparParametros();
}

TF_PesquisaGlobal7Report::~TF_PesquisaGlobal7Report() = default;

// Puts back the defaults of the struct, such as DefaultField 2 and no multi-selection. The member
// ResultField is not part of the struct and keeps its value from call to call.
void TF_PesquisaGlobal7Report::LimparParametros() {
    parametrosPesquisa = TParametrosPesquisa{};
}

// Starting over from the caller's Sql drops the WHERE and flag lines of the previous search. The
// alias T is needed by T.* in the opening line.
void TF_PesquisaGlobal7Report::montarConsultaBase() {
    query.montar(QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql,
                 QStringLiteral(") T "));
}

void TF_PesquisaGlobal7Report::AbrirConsultaBase(bool lerLinhas) {
    cdsMain.fechar();
    montarConsultaBase();
    if (lerLinhas)
        cdsMain.abrir(sessao(), query.texto());
    else
        cdsMain.abrirSoCampos(sessao(), query.texto());
    // Names and types are kept apart from cdsMain because buscar closes it before it builds the
    // next WHERE line from them.
    camposBase_ = cdsMain.nomesCampos();
    tiposBase_.clear();
    for (int i = 0; i < cdsMain.campos(); ++i)
        tiposBase_.append(cdsMain.tipoCampo(i));
}

std::optional<QStringList> TF_PesquisaGlobal7Report::Open() {
    std::optional<QStringList> resultado;
    // A reference, so the name filled in below is also the one buscar reads from
    // parametrosPesquisa.
    QString& nomeCampoAtivo = parametrosPesquisa.nomeCampoAtivo;
    // The flag name enters the statement bare of quotes from the caller: only a plain name may.
    if (!nomeCampoAtivo.isEmpty() && !identificadorSimples(nomeCampoAtivo)) {
        // Reported before the window shows, and Open gives back an empty optional.
        reportarErro(QStringLiteral("Nome de campo de situação inválido: %1").arg(nomeCampoAtivo));
        LimparParametros();
        return resultado;
    }
    try {
        const bool multipla = parametrosPesquisa.utilizaMultiplasSelecao;
        ui->pnlMultiplasSelecao->setVisible(multipla);
        ui->cxGrid1->setColumnHidden(ModeloGradeReport::colunaSelecao, !multipla);
        // With no flag name given, a statement that mentions ATIVO in any letter case turns the
        // flag filter on under that name.
        if (nomeCampoAtivo.isEmpty() &&
            maiusculasBanco(parametrosPesquisa.Sql).contains(QLatin1String("ATIVO")))
            nomeCampoAtivo = QStringLiteral("ATIVO");
        const bool comSituacao = !nomeCampoAtivo.isEmpty();
        ui->pnlAtivo->setVisible(comSituacao);
        // The instance serves many calls, so column bindings and ticks of the previous one are
        // dropped before the new fields are known.
        grade_.desvincularTodas();
        marcadas_.clear();
        // Every call lists every row: no search text of an earlier call stands over them.
        Word_Search->clear();
        L_Resultado->clear();
        ui->cxGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);

        // Only the field list is needed here: the first search, run on show, brings the rows.
        AbrirConsultaBase(false);
        grade_.definirFiltroAtivo(comSituacao);

        mostrarLocalizar(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);
        const PlanoGradeReport plano =
            planejarGradeReport(cdsMain.nomesCampos(), multipla, nomeCampoAtivo);
        // Goes over all grid columns, so each one's visibility is set afresh; a negative field
        // number means the column has no field in this call.
        for (int coluna = 0; coluna < PlanoGradeReport::colunas; ++coluna) {
            if (plano.campos.at(coluna) >= 0)
                grade_.vincular(coluna, plano.campos.at(coluna));
            ui->cxGrid1->setColumnHidden(coluna, !plano.visiveis.at(coluna));
        }
        if (multipla)
            grade_.definirTitulo(ModeloGradeReport::colunaSelecao, QString());
        ComboBox1->clear();
        ComboBox1->addItems(plano.camposBusca);
        selecionarPosicao(ComboBox1, parametrosPesquisa.DefaultField.toInt());
        selecionarPosicao(ComboBox2, parametrosPesquisa.DefaultOperator.toInt());
        Tag = 1;

        // The rows arrive inside exec, through showEvent. After OK, preencherResultado still needs
        // both the parameters and the open cdsMain, so they are cleared and closed after it.
        if (exec() == resultadoOk) {
            resultado.emplace();
            preencherResultado(*resultado);
            LimparParametros();
        }
        cdsMain.fechar();
    } catch (...) {
        // An exception leaves by this way, so the parameters are reset here too and the next call
        // does not inherit them.
        LimparParametros();
        cdsMain.fechar();
    }
    return resultado;
}

// Fills the list from the last search. Single selection adds one text, the current row's;
// multi-selection first brings marcadas_ up to date with the grid and then collects every
// remembered row.
void TF_PesquisaGlobal7Report::preencherResultado(QStringList& lista) {
    const bool multipla = parametrosPesquisa.utilizaMultiplasSelecao;
    // ResultField does not count SEL, which stands first in multi-selection. With SEL, CODIGO,
    // NOME, a ResultField of 0 means field 1, CODIGO.
    const int campo = multipla ? ResultField + 1 : ResultField;
    if (campo < 0 || campo >= cdsMain.campos())
        throw Erro(QStringLiteral("Índice de campo fora dos limites (%1)").arg(campo));
    if (!multipla) {
        const int linha = linhaAtual();
        // Without a current row the list still gets one entry, an empty text.
        lista.append(linha < 0 ? QString() : textoDoValor(cdsMain.valor(linha, campo)));
        return;
    }
    irParaPrimeiraLinha();
    const int sel = campoSel();
    lembrarMarcas(sel);
    // The one row a search left is the choice, ticked or not.
    if (cdsMain.linhas() == 1)
        marcadas_.insert(chaveLinha(0, sel));
    // Rows ticked before a later search hid them are still chosen: they are read again from
    // the bare statement, in its order, with the rows on view.
    int vistas = 0;
    // Counts the remembered rows on view. With three remembered and one on view, 1 < 3 makes the
    // bare statement run again; with all three on view, the rows at hand are enough.
    for (int linha = 0; linha < cdsMain.linhas(); ++linha)
        vistas += marcadas_.contains(chaveLinha(linha, sel)) ? 1 : 0;
    if (vistas < marcadas_.size())
        AbrirConsultaBase();
    // Looked up again because cdsMain may have been reopened just above.
    const int selBase = campoSel();
    // The texts come out in the order of cdsMain, whatever sorting the grid shows.
    for (int linha = 0; linha < cdsMain.linhas(); ++linha)
        if (marcadas_.contains(chaveLinha(linha, selBase)))
            lista.append(textoDoValor(cdsMain.valor(linha, campo)));
}

// Adds ticked rows and removes unticked ones, but touches just the rows on view: a row that the
// last search left out keeps the tick it had.
void TF_PesquisaGlobal7Report::lembrarMarcas(int sel) {
    for (int linha = 0; linha < cdsMain.linhas(); ++linha)
        if (cdsMain.valor(linha, sel).toInt() == 1)
            marcadas_.insert(chaveLinha(linha, sel));
        else
            marcadas_.remove(chaveLinha(linha, sel));
}

// On cancel the parameters go at once. On OK they stay, because preencherResultado reads them
// after exec returns.
void TF_PesquisaGlobal7Report::done(int resultado) {
    if (resultado != resultadoOk)
        LimparParametros();
    DialogoPesquisa::done(resultado);
}

void TF_PesquisaGlobal7Report::showEvent(QShowEvent* evento) {
    DialogoPesquisa::showEvent(evento);
    executarProtegido([this] { FormShow(); });
}

bool TF_PesquisaGlobal7Report::eventFilter(QObject* alvo, QEvent* evento) {
    if (alvo == ui->cxGrid1 && evento->type() == QEvent::KeyPress &&
        parametrosPesquisa.utilizaMultiplasSelecao) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Space && tecla->modifiers() == Qt::NoModifier) {
            executarProtegido([this] {
                // An untouched or null SEL reads as 0 and becomes 1; a second press takes it back
                // to 0.
                const int linha = linhaAtual();
                if (linha < 0)
                    return;
                const int sel = campoSel();
                cdsMain.definirValor(linha, sel, cdsMain.valor(linha, sel).toInt() == 1 ? 0 : 1);
            });
            // The key stops here even when no row is current, so the grid does not act on it as
            // well.
            return true;
        }
    }
    return DialogoPesquisa::eventFilter(alvo, evento);
}

void TF_PesquisaGlobal7Report::FormShow() {
    vAtualizandoCheck = false;
    // Ativos is switched on before Inativos is switched off. In the other order both boxes could
    // be off for a moment, and the search started by that change would show the message asking for
    // a situation.
    ui->chkAtivos->setChecked(true);
    ui->chkInativos->setChecked(false);
    Word_Search->setFocus();
    Word_Search->selectAll();
    // The modal loop has not started yet: a single row found here cannot close the dialog.
    buscar(false);
}

void TF_PesquisaGlobal7Report::B_LocalizaClick() {
    buscar(true);
}

// Does one whole search: saves the ticks, rebuilds the statement, adds the WHERE and flag lines,
// runs it and puts the ticks back on the rows that return. vAtualizandoCheck marks a search
// started by a check box.
void TF_PesquisaGlobal7Report::buscar(bool confirmar) {
    // isHidden tells whether Open hid the panel itself, independent of whether the window is on
    // screen yet.
    const bool comSituacao = !ui->pnlAtivo->isHidden();
    if (comSituacao && !ui->chkAtivos->isChecked() && !ui->chkInativos->isChecked()) {
        QMessageBox::information(
            this, windowTitle(),
            QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        // Leaves before anything is closed, so the rows of the previous search stay on view.
        return;
    }
    const bool multipla = parametrosPesquisa.utilizaMultiplasSelecao;
    // Ticks are saved while cdsMain is still open, since they live in its SEL field. In the first
    // search there are no rows yet, so nothing is saved. Single selection gives -1 and skips this.
    const int sel = multipla ? cdsMain.indiceCampo(QStringLiteral("SEL")) : -1;
    if (sel >= 0)
        lembrarMarcas(sel);
    // Every search starts from the bare statement. Running it bare first, only to replace its
    // rows at once, would show nothing more: its fields are those of the call's first run.
    cdsMain.fechar();
    montarConsultaBase();
    {
        CursorEspera espera;
        // A name that is not in the list gives -1, for which value() falls back to Texto.
        const int campo = static_cast<int>(camposBase_.indexOf(ComboBox1->currentText()));
        query.substituirWhere(linhaWhereAtual(tiposBase_.value(campo, TipoCampo::Texto),
                                              Global_Library()->DBXConnection().dialeto()));
        if (comSituacao) {
            const QString& nome = parametrosPesquisa.nomeCampoAtivo;
            // SQLite would take an unknown quoted name for a text and quietly match nothing.
            if (!camposBase_.contains(nome, Qt::CaseInsensitive))
                throw ErroBanco(QStringLiteral("no such column: %1").arg(nome));
            // The flag is joined with AND, so it relies on the WHERE line set just above. One box
            // on adds a test for 1 or 0, which a null flag never passes; with both on no test is
            // added, and rows with a null flag show too.
            const QString coluna = identificadorSql(maiusculasBanco(nome));
            if (ui->chkAtivos->isChecked() && !ui->chkInativos->isChecked())
                query.acrescentar(QStringLiteral(" AND ") + coluna + QStringLiteral(" = 1 "));
            else if (!ui->chkAtivos->isChecked() && ui->chkInativos->isChecked())
                query.acrescentar(QStringLiteral(" AND ") + coluna + QStringLiteral(" = 0 "));
            else
                query.acrescentar(QString());
        }
        cdsMain.abrir(sessao(), query.texto());
    }
    // The new result has its own fields, so the position of SEL is asked for again.
    const int selNova = multipla ? cdsMain.indiceCampo(QStringLiteral("SEL")) : -1;
    if (selNova >= 0 && !marcadas_.isEmpty()) {
        for (int linha = 0; linha < cdsMain.linhas(); ++linha)
            if (marcadas_.contains(chaveLinha(linha, selNova)))
                cdsMain.definirValor(linha, selNova, 1);
    }
    mostrarResultado(cdsMain.linhas());
    // Every search fits the columns to the rows it brought.
    ajustarColunas(*ui->cxGrid1, {{ModeloGradeReport::colunaSelecao, larguraSelecao}},
                   {{ModeloGradeReport::colunaSelecao + 1, larguraMinimaPrimeira}});
    irParaPrimeiraLinha();
    // A search started by a check box ends here, with the rows shown and the dialog left open for
    // the user.
    if (!vAtualizandoCheck)
        concluirBusca(cdsMain.linhas(), confirmar);
}

void TF_PesquisaGlobal7Report::chkAtivosClick() {
    vAtualizandoCheck = true;
    // The guard resets the flag even when the search throws; otherwise later searches would also
    // skip concluirBusca.
    const auto limpar = qScopeGuard([this] { vAtualizandoCheck = false; });
    B_LocalizaClick();
}

// Either box calls for the same search, since buscar reads the state of both.
void TF_PesquisaGlobal7Report::chkInativosClick() {
    chkAtivosClick();
}

// Turns the grid's current row into a row of cdsMain. If sorting has put dataset row 7 on top, the
// first grid row gives 7; no current cell gives -1.
int TF_PesquisaGlobal7Report::linhaAtual() const {
    const QModelIndex atual = ui->cxGrid1->currentIndex();
    return atual.isValid() ? ordenacao_->mapToSource(atual).row() : -1;
}

// Row numbers change with each search, so a row is known by its texts instead. SEL is left out
// because ticking would change the key. The separator keeps "A", "BC" apart from "AB", "C". Rows
// with the same texts in all other fields share one key.
QString TF_PesquisaGlobal7Report::chaveLinha(int linha, int sel) const {
    QStringList valores;
    for (int campo = 0; campo < cdsMain.campos(); ++campo)
        if (campo != sel)
            valores.append(textoDoValor(cdsMain.valor(linha, campo)));
    return valores.join(QChar(0x1f));
}

// For the paths that cannot work without SEL: it throws, where buscar asks indiceCampo directly
// and accepts -1.
int TF_PesquisaGlobal7Report::campoSel() const {
    const int campo = cdsMain.indiceCampo(QStringLiteral("SEL"));
    if (campo < 0)
        throw Erro(QStringLiteral("Campo 'SEL' não encontrado"));
    return campo;
}

// Takes the first row as the grid is sorted, which need not be row 0 of cdsMain.
void TF_PesquisaGlobal7Report::irParaPrimeiraLinha() {
    if (ordenacao_->rowCount() == 0)
        return;
    for (int coluna = 0; coluna < ModeloGradeReport::colunas; ++coluna) {
        if (!ui->cxGrid1->isColumnHidden(coluna)) {
            ui->cxGrid1->setCurrentIndex(ordenacao_->index(0, coluna));
            return;
        }
    }
}

// In multi-selection the row is set to ticked, not toggled, so double-clicking a ticked row keeps
// it among the chosen. In single selection the current row is already the choice.
void TF_PesquisaGlobal7Report::cxGrid1DBTableView1DblClick() {
    if (cdsMain.linhas() == 0)
        return;
    if (parametrosPesquisa.utilizaMultiplasSelecao && linhaAtual() >= 0)
        cdsMain.definirValor(linhaAtual(), campoSel(), 1);
    B_OKClick();
}

template <typename Novo> void TF_PesquisaGlobal7Report::marcarLinhas(Novo novo) {
    if (cdsMain.linhas() == 0)
        return;
    const int sel = campoSel();
    // Held as a row of cdsMain, which stays valid while the proxy moves rows around.
    const int marcador = linhaAtual();
    // The grid's order is taken first: a grid sorted by SEL would move rows while they change.
    QList<int> ordem;
    ordem.reserve(ordenacao_->rowCount());
    for (int posicao = 0; posicao < ordenacao_->rowCount(); ++posicao)
        ordem.append(ordenacao_->mapToSource(ordenacao_->index(posicao, 0)).row());
    for (const int linha : ordem)
        cdsMain.definirValor(linha, sel, novo(cdsMain.valor(linha, sel).toInt()));
    if (marcador >= 0) {
        // The changed ticks may have moved the row in a grid sorted by SEL, so its new place is
        // looked up and the same column is made current again.
        const QModelIndex volta =
            ordenacao_->mapFromSource(grade_.index(marcador, ui->cxGrid1->currentIndex().column()));
        ui->cxGrid1->setCurrentIndex(volta);
    }
}

void TF_PesquisaGlobal7Report::b_SelecionarTodosClick() {
    marcarLinhas([](int) { return 1; });
}

// Like its two neighbours, it reaches the rows of the last search; ticks of rows outside it stay
// in marcadas_.
void TF_PesquisaGlobal7Report::b_DesmarcarTodosClick() {
    marcarLinhas([](int) { return 0; });
}

void TF_PesquisaGlobal7Report::b_InverterSelecaoClick() {
    // Any value other than 0 counts as ticked and becomes 0.
    marcarLinhas([](int atual) { return atual == 0 ? 1 : 0; });
}

} // namespace pe
