/*
 * Gives the search dialogs their common behaviour: wiring of the form's controls, key handling,
 * placement on the screen, the end of a search and the fitting of grid columns. ligarControles
 * must run before the other methods that touch controls, because it stores the grid, the Localizar
 * action and the table that maps a widget to its context menu. Key presses of the dialog and its
 * children then pass through eventFilter, which forwards some to the grid and turns others into
 * menu actions. Those actions end in the same handlers as the tool buttons, and a derived dialog
 * supplies the search itself through B_LocalizaClick.
 */
#include "search/DialogoPesquisa.h"

#include "framework/EstiloBotao.h"
#include "framework/TratamentoErros.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace pe {

namespace {

// The width the grid's columns have without scrolling sideways: inside the frame, beside the row
// indicator and, when the rows are taller than the grid, the vertical scroll bar.
int larguraDisponivel(const QTableView& grade) {
    const int quadro = 2 * grade.frameWidth();
    int largura = grade.width() - quadro;
    const QHeaderView* linhas = grade.verticalHeader();
    // isHidden tells whether a header was hidden explicitly, so the sum is also right before the
    // window is first shown.
    if (!linhas->isHidden())
        largura -= std::max(linhas->minimumWidth(), linhas->sizeHint().width());
    const QHeaderView* titulos = grade.horizontalHeader();
    const int altura =
        grade.height() - quadro -
        (titulos->isHidden() ? 0
                             : std::max(titulos->minimumHeight(), titulos->sizeHint().height()));
    const int quantas = grade.model() ? grade.model()->rowCount() : 0;
    // Estimated from the default row height: 30 rows of 20 pixels need 600, so a grid with 400
    // pixels for rows loses the width of the scroll bar. The 64-bit product keeps a very long
    // result from overflowing.
    if (grade.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
        qint64(quantas) * linhas->defaultSectionSize() > altura)
        largura -= grade.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                              grade.verticalScrollBar());
    return largura;
}

} // namespace

// Override cursors form a stack, so nested objects are harmless as long as each one is destroyed:
// every destructor takes off one entry.
CursorEspera::CursorEspera() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
CursorEspera::~CursorEspera() {
    QApplication::restoreOverrideCursor();
}

DialogoPesquisa::DialogoPesquisa(QWidget* parent) : QDialog(parent) {
    // "MS Sans Serif" does not exist here; Liberation Sans stands in, as in the other windows. In
    // pixels, which a form cannot give: the dialog's controls take it from here.
    QFont fonte(QStringLiteral("Liberation Sans"));
    fonte.setPixelSize(11);
    setFont(fonte);
}

// Expects the controls to be assigned already, and `tabela` and B_Localiza to be widgets of
// `barra`, since their actions are used without a test for null.
void DialogoPesquisa::ligarControles(QToolBar& barra, const QWidget& divisor, QToolButton& tabela,
                                     QAbstractItemView* grade) {
    QFont fonteOpcao = font();
    fonteOpcao.setPixelSize(9);
    fonteOpcao.setBold(true);
    for (QRadioButton* opcao : {RadioMaiuscula, RadioMinuscula, RadioIdentico})
        opcao->setFont(fonteOpcao);
    for (QToolButton* botao : {B_OK, B_Cancela, B_Localiza, &tabela})
        estiloBotaoMarinho(botao);
    ComboBox2->addItems(operadoresPesquisa());
    L_Resultado->setContentsMargins(8, 0, 0, 0);
    // A tool bar shows and hides its widgets through their actions. Its divider is an action
    // too, which a form would only place after every widget.
    const auto acaoDe = [&barra](const QWidget* controle) {
        const auto acoes = barra.actions();
        const auto achada = std::find_if(acoes.cbegin(), acoes.cend(), [&](QAction* acao) {
            return barra.widgetForAction(acao) == controle;
        });
        return achada == acoes.cend() ? nullptr : *achada;
    };
    // Inserted before the action of `divisor`; were that action not found, insertSeparator would
    // put the divider at the end of the bar.
    barra.insertSeparator(acaoDe(&divisor))->setObjectName(QStringLiteral("ToolButton2"));
    acaoLocaliza_ = acaoDe(B_Localiza);
    // Hidden through its action, because the tool bar's layout would override a change made on the
    // widget itself.
    acaoDe(&tabela)->setVisible(false);

    connect(B_OK, &QToolButton::clicked, this, protegido([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, protegido([this] { B_CancelaClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this, protegido([this] { B_LocalizaClick(); }));
    connect(Pesquisar1, &QAction::triggered, this, protegido([this] { Pesquisar1Click(); }));
    connect(OK1, &QAction::triggered, this, protegido([this] { OK1Click(); }));
    connect(Cancela1, &QAction::triggered, this, protegido([this] { Cancela1Click(); }));
    connect(Localizar1, &QAction::triggered, this, protegido([this] { Localizar1Click(); }));
    connect(Word_Search, &QLineEdit::textChanged, this, protegido([this] { Word_SearchChange(); }));
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { PopupMenu2->popup(Word_Search->mapToGlobal(ponto)); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { PopupMenu1->popup(mapToGlobal(ponto)); });

    grade_ = grade;
    // eventFilter looks menus up here by widget. The search box has its own menu; keys not found
    // there go on to the dialog's.
    menus_.insert(this, PopupMenu1);
    menus_.insert(grade, PopupMenu1);
    menus_.insert(Word_Search, PopupMenu2);
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    // An item view reports this position in the coordinates of its viewport, not of its frame;
    // mapping from the grid itself would shift the menu by the headers.
    connect(grade, &QWidget::customContextMenuRequested, this, [this](const QPoint& ponto) {
        PopupMenu1->popup(grade_->viewport()->mapToGlobal(ponto));
    });
    installEventFilter(this);
    // Only children that exist now get the filter; a widget added later would not have its keys
    // looked up in the menus.
    const auto filhos = findChildren<QWidget*>();
    for (QWidget* filho : filhos) {
        // Menus are windows of their own and take the application's font unless told.
        if (qobject_cast<QMenu*>(filho))
            filho->setFont(font());
        else
            filho->installEventFilter(this);
    }
}

// Needs ligarControles to have run, which finds the action.
void DialogoPesquisa::mostrarLocalizar(bool visivel) {
    acaoLocaliza_->setVisible(visivel);
}

// Handles a key press in two steps: list keys typed in the search box go to the grid, and other
// keys are compared with the shortcuts of the context menus, from the widget outwards. Returning
// true consumes the key; what matches nothing goes on to the normal handling.
bool DialogoPesquisa::eventFilter(QObject* alvo, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress || !alvo->isWidgetType())
        return QDialog::eventFilter(alvo, evento);
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    // The list moves under the search box: Up, Down and the page keys go to the grid while the
    // person keeps typing in the box.
    static const QList<int> teclasDaGrade{Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp,
                                          Qt::Key_PageDown};
    // The keypad flag is ignored so that the keypad's arrows work too. With Shift, Ctrl or Alt the
    // key stays with the box, where Shift+Up, for one, may mean something else.
    if (alvo == Word_Search && grade_ && teclasDaGrade.contains(tecla->key()) &&
        (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // A fresh event is sent, as the original is still being delivered to the box. If the grid
        // is filtered too, `alvo` is then the grid, so this branch is not entered again.
        QKeyEvent copia(tecla->type(), tecla->key(), tecla->modifiers(), tecla->text(),
                        tecla->isAutoRepeat(), tecla->count());
        QApplication::sendEvent(grade_, &copia);
        return true;
    }
    // Return and the numeric keypad's Enter are one key here, named "Enter" in the menus.
    const int codigo = tecla->key() == Qt::Key_Return ? Qt::Key_Enter : tecla->key();
    // The sequence never holds Return, so a menu item whose shortcut is set as Return instead of
    // Enter would not be found.
    const QKeySequence sequencia(
        QKeyCombination(tecla->modifiers() & ~Qt::KeypadModifier, Qt::Key(codigo)));
    // Climbs from the widget to the dialog, and the nearest menu with a matching enabled item
    // wins. A disabled item does not stop the search: a key whose item is disabled in PopupMenu2
    // can still match one in PopupMenu1.
    for (auto* w = static_cast<QWidget*>(alvo); w != nullptr; w = w->parentWidget()) {
        if (QMenu* menu = menus_.value(w)) {
            const auto itens = menu->actions();
            for (QAction* item : itens) {
                if (item->isEnabled() && !item->isSeparator() && item->shortcut() == sequencia) {
                    item->trigger();
                    return true;
                }
            }
        }
        // Tested after the menu lookup, so the dialog's own menu is tried before the climb ends.
        if (w == this || w->isWindow())
            break;
    }
    return QDialog::eventFilter(alvo, evento);
}

void DialogoPesquisa::showEvent(QShowEvent* evento) {
    // The flag is set and tested in one step, so only the first showing moves the window.
    if (!std::exchange(centralizado_, true)) {
        const QWidget* pai = parentWidget() ? parentWidget()->window() : nullptr;
        QRect quadro = frameGeometry();
        if (pai && pai->isVisible())
            quadro.moveCenter(pai->frameGeometry().center());
        if (const QScreen* tela = screen()) {
            const QRect area = tela->availableGeometry();
            if (!pai || !pai->isVisible())
                quadro.moveCenter(area.center());
            // Over a small parent near an edge the window still opens whole on the screen.
            quadro.moveLeft(
                std::max(area.left(), std::min(quadro.left(), area.right() - quadro.width())));
            quadro.moveTop(
                std::max(area.top(), std::min(quadro.top(), area.bottom() - quadro.height())));
        }
        move(quadro.topLeft());
    }
    QDialog::showEvent(evento);
}

// Upper case is also the answer when no option is checked.
CaixaComparacao DialogoPesquisa::caixa() const {
    if (RadioMinuscula->isChecked())
        return CaixaComparacao::Minusculas;
    if (RadioIdentico->isChecked())
        return CaixaComparacao::Identico;
    return CaixaComparacao::Maiusculas;
}

QString DialogoPesquisa::linhaWhereAtual(TipoCampo tipo, Dialeto dialeto) const {
    return linhaWhere(ComboBox1->currentText(), ComboBox2->currentText(), Word_Search->text(),
                      caixa(), tipo, dialeto);
}

void DialogoPesquisa::mostrarResultado(int linhas) {
    L_Resultado->setText(linhas == 0 ? QStringLiteral("Nenhum registro encontrado.") : QString());
}

// With two or more rows it does not return: the exception skips whatever the caller has after this
// call. With none, or with one and no `confirmar`, it returns and the dialog stays open.
void DialogoPesquisa::concluirBusca(int linhas, bool confirmar) {
    if (linhas >= 2) {
        irParaPrimeiraLinha();
        throw AbortoSilencioso();
    }
    if (linhas == 1 && confirmar)
        B_OKClick();
}

void DialogoPesquisa::B_OKClick() {
    done(resultadoOk);
}

// The test is made here and not in B_OKClick, which concluirBusca and the OK button call directly.
// A grid without a model is not stopped by it.
void DialogoPesquisa::OK1Click() {
    // Enter on an empty grid has nothing to choose: the dialog stays for another search.
    if (grade_->model() && grade_->model()->rowCount() == 0)
        return;
    B_OKClick();
}

// Closes with 2, which lets the caller tell this from the close box.
void DialogoPesquisa::B_CancelaClick() {
    done(resultadoCancela);
}

// Runs on every change of the text, also one made by code. Blanks count as text.
void DialogoPesquisa::Word_SearchChange() {
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void DialogoPesquisa::Localizar1Click() {
    B_LocalizaClick();
    // After an empty search the person types the next text: the focus stays in the box.
    if (grade_->model() && grade_->model()->rowCount() > 0)
        grade_->setFocus();
    else
        Word_Search->selectAll();
}

// Works in two passes: it first collects a width request for each shown column, then applies the
// planned widths. `mostradas` and `pedidas` grow together, so entry i of the plan belongs to
// column mostradas[i], which differs from i once a column is hidden.
void DialogoPesquisa::ajustarColunas(QTableView& grade, const QHash<int, int>& fixas,
                                     const QHash<int, int>& minimas) {
    const QAbstractItemModel* modelo = grade.model();
    if (modelo == nullptr)
        return;
    QHeaderView* titulos = grade.horizontalHeader();
    // QTableView makes sizeHintForColumn protected; through the base class it is public and still
    // reaches the table's version.
    const QAbstractItemView& vista = grade;
    QList<int> mostradas;
    QList<LarguraColuna> pedidas;
    for (int c = 0; c < modelo->columnCount(); ++c) {
        if (grade.isColumnHidden(c))
            continue;
        mostradas.append(c);
        // A fixed column asks for the same width twice and is marked as such: 50 gives {50, 50,
        // true}. Its title and values are not measured.
        if (fixas.contains(c)) {
            pedidas.append({fixas.value(c), fixas.value(c), true});
            continue;
        }
        const int titulo = titulos->sectionSizeHint(c);
        // The title's width is a floor for both numbers: a title of 60, values of 140 and a
        // minimum of 80 give {140, 80, false}. A column missing from `minimas` yields 0 there,
        // which leaves the title as its minimum.
        pedidas.append({std::max(titulo, vista.sizeHintForColumn(c)),
                        std::max(titulo, minimas.value(c)), false});
    }
    const QList<int> larguras = planejarLarguras(pedidas, larguraDisponivel(grade));
    for (qsizetype i = 0; i < mostradas.size(); ++i) {
        const int c = mostradas.at(i);
        // Fixed columns cannot be dragged by the person, while the others start at the planned
        // width and can be.
        titulos->setSectionResizeMode(c, fixas.contains(c) ? QHeaderView::Fixed
                                                           : QHeaderView::Interactive);
        titulos->resizeSection(c, larguras.at(i));
    }
}

// In a list of 3 entries, position 3 selects index 2, while 0 and 4 both give -1, which clears the
// selection. In an empty list every position gives -1.
void DialogoPesquisa::selecionarPosicao(QComboBox* lista, int posicao) {
    lista->setCurrentIndex(posicao >= 1 && posicao <= lista->count() ? posicao - 1 : -1);
}

} // namespace pe
