#pragma once
// The multi-selection search dialog for report filters: like the single-selection dialog, but
// it returns a list of texts, can let the user tick any number of rows (a first column SEL), can
// restrict the rows to active or inactive ones by a flag column (drawn in red when inactive),
// and runs the search as soon as it shows. The caller fills parametrosPesquisa and ResultField,
// then calls Open. One instance lives from module load to LibExit.
//
// Names follow the single-selection dialog (see C_PesquisaGlobal7.h). The flag column name must
// be a bare identifier; it is resolved as the ERP's server resolves a bare name, in upper case
// (it enters the statement as "ATIVO" for ativo or ATIVO).

#include "search/ConjuntoResultado.h"
#include "search/DialogoPesquisa.h"
#include "search/ModeloGradeReport.h"

#include <QSet>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QSortFilterProxyModel;

namespace Ui {
class F_PesquisaGlobal7Report;
}

namespace pe {

struct TParametrosPesquisa {
    QString Sql;
    QVariant ResultField{1};
    QVariant DefaultField{2};
    QVariant DefaultOperator{3};
    QString nomeCampoAtivo;
    pgStyle Style = pgStyle::pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal7Report : public DialogoPesquisa {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7Report(QWidget* parent);
    ~TF_PesquisaGlobal7Report() override;

    // Shows the rows of parametrosPesquisa.Sql modally. On confirmation, the texts of column
    // ResultField (from 0, SEL not counted) of the current row, or in multi-selection of every
    // ticked row; nothing on cancel and on any error (which is not shown).
    std::optional<QStringList> Open();

    TParametrosPesquisa parametrosPesquisa;
    int ResultField = 0;

protected:
    void showEvent(QShowEvent* evento) override;
    // Space in the grid ticks or unticks the current row, whichever of its cells is current.
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void done(int resultado) override;
    void B_LocalizaClick() override;
    void irParaPrimeiraLinha() override;

private:
    void LimparParametros();
    // Runs the bare statement; its rows are read only when `lerLinhas`.
    void AbrirConsultaBase(bool lerLinhas = true);
    // The bare wrapped statement rebuilt, without running it.
    void montarConsultaBase();
    void FormShow();
    void buscar(bool confirmar);
    void chkAtivosClick();
    void chkInativosClick();
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    // Sets SEL of every row, in the grid's order, to what `novo` gives for its current value.
    template <typename Novo> void marcarLinhas(Novo novo);
    void preencherResultado(QStringList& lista);
    int linhaAtual() const;
    int campoSel() const;
    // Takes the ticks of the rows on view into those of the call.
    void lembrarMarcas(int sel);
    // A row as the ticks remember it: its values besides SEL.
    QString chaveLinha(int linha, int sel) const;

    ConjuntoResultado cdsMain;
    ModeloGradeReport grade_{cdsMain};
    QSortFilterProxyModel* ordenacao_ = nullptr;
    bool vAtualizandoCheck = false;
    // The rows ticked during this call, kept across its searches: a row that a search brings
    // back keeps its tick.
    QSet<QString> marcadas_;
    QStringList camposBase_;     // the fields of the bare statement of the current call
    QList<TipoCampo> tiposBase_; // and what they hold

    std::unique_ptr<Ui::F_PesquisaGlobal7Report> ui;
};

// The module's instance (null before load and after LibExit).
TF_PesquisaGlobal7Report* F_PesquisaGlobal7Report();
void definirF_PesquisaGlobal7Report(TF_PesquisaGlobal7Report* instancia);

} // namespace pe
