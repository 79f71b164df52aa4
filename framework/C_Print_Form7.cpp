/*
 * Builds a window whose preview and print commands run one at a time. A button click goes to
 * dispararClique, which looks up the handler in ligacoes_ and keeps exceptions out of Qt's event
 * loop; the menu actions click the buttons and so take the same path. The constructor binds
 * default handlers, a derived constructor may replace them, and FormCreate then puts the preview
 * and print handlers behind guarda, so it has to run after both. The two commands share one flag,
 * BotaoClicado.
 */
#include "framework/C_Print_Form7.h"

#include "framework/EstiloBotao.h"
#include "framework/LiberacaoAdiada.h"
#include "framework/TratamentoErros.h"
#include "framework/U_Preview7.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>

namespace pe {

namespace {

QToolButton* botaoDaBarra(QToolBar* barra, const char* nome, const QString& legenda,
                          const QString& dica) {
    auto* botao = new QToolButton(barra);
    botao->setObjectName(QLatin1String(nome));
    botao->setText(legenda);
    botao->setToolTip(dica);
    botao->setAutoRaise(true);
    botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    botao->setFixedSize(65, 26);
    // Speed buttons never take the focus: the focused editor keeps it until the guard runs.
    botao->setFocusPolicy(Qt::NoFocus);
    estiloBotaoMarinho(botao);
    barra->addWidget(botao);
    return botao;
}

QAction* itemDeMenu(QMenu* menu, const char* nome, const QString& legenda,
                    const QKeySequence& atalho) {
    // The action belongs to the menu object but is added to no widget: a menu attached to
    // nothing answers neither clicks nor short-cuts.
    auto* acao = new QAction(legenda, menu);
    acao->setObjectName(QLatin1String(nome));
    acao->setShortcut(atalho);
    return acao;
}

} // namespace

TCF_Print_Form7::TCF_Print_Form7(QWidget* parent) : TCF_Global_Form7(parent) {
    setObjectName(QStringLiteral("CF_Print_Form7"));
    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    definirAreaCliente(481, 199);

    B_Visualiza = botaoDaBarra(ToolBar1, "B_Visualiza", QStringLiteral("&Visualiza"),
                               QStringLiteral("Exibir o relatório em vídeo"));
    B_Imprime = botaoDaBarra(ToolBar1, "B_Imprime", QStringLiteral("&Imprime"),
                             QStringLiteral("Imprimir o relatório"));
    auto* Template_Separator2 = new QWidget(ToolBar1);
    Template_Separator2->setObjectName(QStringLiteral("Template_Separator2"));
    Template_Separator2->setFixedSize(8, 26);
    ToolBar1->addWidget(Template_Separator2);
    B_Sair = botaoDaBarra(ToolBar1, "B_Sair", QStringLiteral("&Sair"),
                          QStringLiteral("Fechar a janela"));

    auto* Print_PopupMenu = new QMenu(this);
    Print_PopupMenu->setObjectName(QStringLiteral("Print_PopupMenu"));
    QAction* Visualiza1 = itemDeMenu(Print_PopupMenu, "Visualiza1", QStringLiteral("&Visualiza"),
                                     QKeySequence(Qt::CTRL | Qt::Key_I));
    QAction* Imprime1 = itemDeMenu(Print_PopupMenu, "Imprime1", QStringLiteral("&Imprime"),
                                   QKeySequence(Qt::CTRL | Qt::Key_P));
    itemDeMenu(Print_PopupMenu, "N2", QString(), QKeySequence())->setSeparator(true);
    QAction* Sair1 = itemDeMenu(Print_PopupMenu, "Sair1", QStringLiteral("&Sair"),
                                QKeySequence(Qt::CTRL | Qt::Key_F4));
    connect(Visualiza1, &QAction::triggered, this,
            protegido([this, Visualiza1] { Visualiza1Click(Visualiza1); }));
    connect(Imprime1, &QAction::triggered, this,
            protegido([this, Imprime1] { Imprime1Click(Imprime1); }));
    connect(Sair1, &QAction::triggered, this, protegido([this, Sair1] { Sair1Click(Sair1); }));

    // The base definition's bindings; virtual calls, so a derived override answers them.
    vincularClique(
        B_Visualiza, [this](QObject* s) { B_VisualizaClick(s); });
    vincularClique(
        B_Imprime, [this](QObject* s) { B_ImprimeClick(s); });
    vincularClique(B_Sair, [this](QObject* s) { B_SairClick(s); });
    // The slot looks in ligacoes_ at click time, so a later vincularClique takes effect without a
    // new connection.
    for (QToolButton* botao : {B_Visualiza, B_Imprime, B_Sair})
        connect(botao, &QAbstractButton::clicked, this, [this, botao] { dispararClique(botao); });
}

// Defined here because the header only forward-declares QPrinter and QPrintDialog, and unique_ptr
// needs the complete types to delete them.
TCF_Print_Form7::~TCF_Print_Form7() = default;

// Replaces the button's earlier handler. Called on B_Visualiza or B_Imprime after FormCreate, it
// replaces the guard too, and that command then runs unguarded.
void TCF_Print_Form7::vincularClique(QAbstractButton* botao, EventoNotificacao manipulador) {
    ligacoes_[botao] = std::move(manipulador);
}

// A button with no binding, or with an empty handler, does nothing. The silent abort thrown by
// guarda ends here without a message.
void TCF_Print_Form7::dispararClique(QAbstractButton* botao) {
    executarProtegido([this, botao] {
        const auto ligacao = ligacoes_.find(botao);
        if (ligacao == ligacoes_.end() || !ligacao->second)
            return;
        // A copy: the handler may rebind the button while it runs.
        const EventoNotificacao manipulador = ligacao->second;
        manipulador(botao);
    });
}

// Must run once: a second call would capture the guard as the child handler, so guarda would call
// itself, find BotaoClicado set and abort before any report ran.
void TCF_Print_Form7::FormCreate(QObject*) {
    QCoreApplication::processEvents();
    EventoVisualizaFilho = ligacoes_[B_Visualiza];
    EventoImprimeFilho = ligacoes_[B_Imprime];
    vincularClique(
        B_Visualiza, [this](QObject* s) { guarda(EventoVisualizaFilho, s); });
    // B_Sair keeps its plain binding, so the flag does not hold back closing the window.
    vincularClique(B_Imprime, [this](QObject* s) { guarda(EventoImprimeFilho, s); });
    BotaoClicado = false;
}

// Example: while the preview handler runs and lets events through, a click on B_Imprime enters
// here again, finds BotaoClicado true and is dropped.
void TCF_Print_Form7::guarda(const EventoNotificacao& filho, QObject* Sender) {
    // Taking the focus away first makes the focused editor commit what was typed into it.
    if (QWidget* focado = focusWidget())
        focado->clearFocus();
    // Thrown before Liberacao exists, so the refused call leaves the flag set for the run still in
    // progress.
    if (BotaoClicado)
        throw AbortoSilencioso();
    BotaoClicado = true;
    // The destructor clears the flag on a normal return and on an exception alike; otherwise one
    // failed report would block both buttons from then on.
    struct Liberacao {
        bool& flag;
        ~Liberacao() { flag = false; }
    } liberacao{BotaoClicado};
    if (filho)
        filho(Sender);
}

// Does nothing until a derived window overrides it or binds another handler to the button.
void TCF_Print_Form7::B_VisualizaClick(QObject*) {}

void TCF_Print_Form7::B_ImprimeClick(QObject*) {}

void TCF_Print_Form7::B_SairClick(QObject*) {
    close();
}

// Clicks the button instead of calling the handler, so the guard applies and a disabled button
// ignores the menu command too.
void TCF_Print_Form7::Visualiza1Click(QObject*) {
    B_Visualiza->click();
}

void TCF_Print_Form7::Imprime1Click(QObject*) {
    B_Imprime->click();
}

void TCF_Print_Form7::Sair1Click(QObject*) {
    B_Sair->click();
}

void TCF_Print_Form7::B_ConfiguraClick(QObject*) {
    // Both objects are kept, so a later call works on the same printer settings. The dialog points
    // to the printer, so it is created second and, being declared after it, destroyed first.
    if (!PrintDialog1) {
        impressora_ = std::make_unique<QPrinter>();
        PrintDialog1 = std::make_unique<QPrintDialog>(impressora_.get(), this);
        PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));
        PrintDialog1->setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    PrintDialog1->exec();
}

void TCF_Print_Form7::ToolButton6Click(QObject*) {
    close();
}

void TCF_Print_Form7::Preview(QObject*, relatorio::Relatorio& Report) {
    // Owned by the application (no parent), released after it closes, on every path.
    const PonteiroAdiado<TCF_Preview7> previa(new TCF_Preview7());
    previa->Execute(Report);
}

} // namespace pe
