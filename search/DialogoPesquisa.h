#pragma once
// What the two search dialogs share: the behaviour of the tool strip (OK, Cancela, Localizar),
// the search bar (field, operator, text, case option) and both context menus, which each
// dialog's form lays out under the same names; the way a key finds its menu, the hourglass
// cursor and the row count that ends a search.

#include "search/ComandoPesquisa.h"
#include "search/PlanoColunas.h"

#include <QDialog>
#include <QHash>

class QAbstractItemView;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolBar;
class QToolButton;

namespace pe {

class DialogoPesquisa : public QDialog {
    Q_OBJECT
public:
    // Modal results: the dialog closes confirmed or cancelled (the close box gives 0).
    static constexpr int resultadoOk = 1;
    static constexpr int resultadoCancela = 2;

    explicit DialogoPesquisa(QWidget* parent);

    // The statement as it stands, one list entry per line.
    const QStringList& SQL() const { return query.linhas(); }

    // Which case option is checked.
    CaixaComparacao caixa() const;
    // The WHERE line for the search bar as it stands, the field holding `tipo`.
    QString linhaWhereAtual(TipoCampo tipo, Dialeto dialeto) const;

    // 1 while the current call shows the search bar; read when the window is shown.
    int Tag = 0;
    bool WordSearch = false;
    QWidget* TableForm = nullptr;

protected:
    // Takes the controls both forms give under the same names (tool strip, search bar, context
    // menus) and wires them: after it, Enter, Esc and F3 go through the context menus and every
    // menu takes the window's font. Called once the form's tree is complete.
    template <typename Forma> void adotarControles(const Forma& forma, QAbstractItemView* grade) {
        B_OK = forma.B_OK;
        B_Cancela = forma.B_Cancela;
        B_Localiza = forma.B_Localiza;
        L_Resultado = forma.L_Resultado;
        Panel1 = forma.Panel1;
        ComboBox1 = forma.ComboBox1;
        ComboBox2 = forma.ComboBox2;
        Word_Search = forma.Word_Search;
        RadioMaiuscula = forma.RadioMaiuscula;
        RadioMinuscula = forma.RadioMinuscula;
        RadioIdentico = forma.RadioIdentico;
        PopupMenu1 = forma.PopupMenu1;
        Pesquisar1 = forma.Pesquisar1;
        OK1 = forma.OK1;
        Cancela1 = forma.Cancela1;
        PopupMenu2 = forma.PopupMenu2;
        Localizar1 = forma.Localizar1;
        ligarControles(*forma.ToolBar2, *forma.Panel2, *forma.B_Tabela, grade);
    }
    // Shows or hides the Localizar button (a tool bar shows its widgets through their actions).
    void mostrarLocalizar(bool visivel);

    // Says beside the buttons when a search found nothing; a search that finds rows clears it.
    void mostrarResultado(int linhas);

    // Finds the rows, then: two or more stay listed with the first one current (silent abort),
    // exactly one confirms the dialog when `confirmar`, none leaves the grid empty.
    void concluirBusca(int linhas, bool confirmar);
    virtual void irParaPrimeiraLinha() = 0;

    void B_OKClick();
    void B_CancelaClick();
    virtual void B_LocalizaClick() = 0;
    void Word_SearchChange();
    void Pesquisar1Click() { B_LocalizaClick(); }
    void OK1Click();
    void Cancela1Click() { B_CancelaClick(); }
    void Localizar1Click();

    // Fits the shown columns of `grade` to their titles and values and spreads the grid's spare
    // width over them (see planejarLarguras); the person can still widen them. Columns in
    // `fixas` keep the width given; those in `minimas` never go below theirs.
    static void ajustarColunas(QTableView& grade, const QHash<int, int>& fixas = {},
                               const QHash<int, int>& minimas = {});

    // Pre-selects entries counted from 1; outside the list nothing stays selected.
    static void selecionarPosicao(QComboBox* lista, int posicao);

    bool eventFilter(QObject* alvo, QEvent* evento) override;
    // The first showing is centred over the parent's window, or on the screen without a visible
    // parent; later ones keep where the person left the window.
    void showEvent(QShowEvent* evento) override;

    ComandoPesquisa query;

    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Localiza = nullptr;
    QLabel* L_Resultado = nullptr;  // "Nenhum registro encontrado." after an empty search
    QFrame* Panel1 = nullptr;       // search fields
    QComboBox* ComboBox1 = nullptr; // field to search
    QComboBox* ComboBox2 = nullptr; // comparison
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;

private:
    // The tool bar's divider goes before `divisor`; `tabela` stays hidden.
    void ligarControles(QToolBar& barra, const QWidget& divisor, QToolButton& tabela,
                        QAbstractItemView* grade);

    QAbstractItemView* grade_ = nullptr;
    QAction* acaoLocaliza_ = nullptr;
    bool centralizado_ = false;
    QHash<QWidget*, QMenu*> menus_;
};

// The hourglass while a search or a sort runs; the default cursor comes back on every path.
class CursorEspera {
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

} // namespace pe
