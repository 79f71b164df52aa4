#include "framework/U_Preview7.h"

#include "framework/Erros.h"
#include "framework/EstiloBotao.h"
#include "framework/Figuras.h"
#include "framework/NumEdit.h"
#include "framework/report/Relatorio.h"
#include "framework/report/TppViewer.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace pe {

QPointer<TCF_Preview7> CF_Preview7;

namespace {

using figuras::Figura;
using relatorio::TppViewer;

const QColor azulMarinho(0, 0, 128);

QFont fonteBase(int pontos, bool negrito) {
    // "MS Sans Serif" does not exist here; Liberation Sans stands in.
    QFont fonte(QStringLiteral("Liberation Sans"));
    fonte.setPointSize(pontos);
    fonte.setBold(negrito);
    return fonte;
}

void pintarTexto(QWidget* w, const QColor& cor) {
    QPalette paleta = w->palette();
    paleta.setColor(QPalette::WindowText, cor);
    paleta.setColor(QPalette::ButtonText, cor);
    w->setPalette(paleta);
}

QToolButton* botaoGrande(QToolBar* barra, const char* nome, const QString& legenda,
                         const QString& dica, Figura figura) {
    auto* botao = new QToolButton(barra);
    botao->setObjectName(QLatin1String(nome));
    botao->setText(legenda);
    botao->setToolTip(dica);
    botao->setIcon(figuras::icone(figura));
    botao->setAutoRaise(true);
    botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    botao->setFixedSize(65, 50);
    botao->setFocusPolicy(Qt::NoFocus);
    botao->setFont(fonteBase(8, true));
    estiloBotaoMarinho(botao);
    barra->addWidget(botao);
    return botao;
}

QToolButton* botaoPagina(QWidget* pai, const char* nome, int esquerda, const QString& dica,
                         Figura figura) {
    auto* botao = new QToolButton(pai);
    botao->setObjectName(QLatin1String(nome));
    botao->setToolTip(dica);
    botao->setIcon(figuras::icone(figura));
    botao->setAutoRaise(true);
    botao->setFocusPolicy(Qt::NoFocus);
    botao->setGeometry(esquerda, 20, 25, 25);
    return botao;
}

QFrame* grupo(QWidget* pai, const char* nome, const QRect& geometria) {
    auto* painel = new QFrame(pai);
    painel->setObjectName(QLatin1String(nome));
    painel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    painel->setGeometry(geometria);
    return painel;
}

QLabel* tituloDoGrupo(QFrame* painel, const char* nome, const QString& legenda) {
    auto* rotulo = new QLabel(legenda, painel);
    rotulo->setObjectName(QLatin1String(nome));
    rotulo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    rotulo->setGeometry(1, 2, painel->width() - 2, 14);
    pintarTexto(rotulo, azulMarinho);
    return rotulo;
}

QAction* itemDeMenu(QMenu* menu, const char* nome, const QString& legenda,
                    const QKeySequence& atalho) {
    auto* acao = new QAction(legenda, menu);
    acao->setObjectName(QLatin1String(nome));
    acao->setShortcut(atalho);
    menu->addAction(acao);
    return acao;
}

// A divider line: no caption, or some styles draw it beside the line.
QAction* separador(QMenu* menu, const char* nome) {
    QAction* acao = menu->addSeparator();
    acao->setObjectName(QLatin1String(nome));
    return acao;
}

} // namespace

TCF_Preview7::TCF_Preview7(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CF_Preview7"));
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(fonteBase(8, false));
    resize(941, 658);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFixedHeight(55);
    ToolBar1->setStyleSheet(QStringLiteral(
        "QToolBar { border: 0px; border-bottom: 1px solid gray; padding: 0px; spacing: 0px; }"));
    layout->addWidget(ToolBar1);

    B_Sair = botaoGrande(ToolBar1, "B_Sair", QStringLiteral("&Sair"),
                         QStringLiteral("Fechar a janela"), Figura::Sair);
    B_Imprime = botaoGrande(ToolBar1, "B_Imprime", QStringLiteral("&Imprime"),
                            QStringLiteral("Imprimir o relatório"), Figura::Imprime);
    ToolButton7 = new QWidget(ToolBar1);
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));
    ToolButton7->setFixedSize(8, 50);
    ToolBar1->addWidget(ToolButton7);

    Panel4 = new QFrame(ToolBar1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedSize(543, 50);
    ToolBar1->addWidget(Panel4);

    Panel2 = grupo(Panel4, "Panel2", QRect(0, 0, 155, 49));
    Label2 = tituloDoGrupo(Panel2, "Label2", QStringLiteral("Paginação"));
    SpeedButton3 =
        botaoPagina(Panel2, "SpeedButton3", 7, QStringLiteral("Primeira página"), Figura::Primeira);
    SpeedButton4 = botaoPagina(Panel2, "SpeedButton4", 34, QStringLiteral("Página anterior"),
                               Figura::Anterior);
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setGeometry(61, 19, 34, 24);
    NumEdit1->setAlignmentHorizontal(Qt::AlignHCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    NumEdit1->setFont(fonteBase(10, true));
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    SpeedButton5 =
        botaoPagina(Panel2, "SpeedButton5", 98, QStringLiteral("Próxima página"), Figura::Proxima);
    SpeedButton6 =
        botaoPagina(Panel2, "SpeedButton6", 125, QStringLiteral("Última página"), Figura::Ultima);
    // Nowhere to go until the report has pages (see ppViewer1PageChange).
    for (QToolButton* botao : {SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6})
        botao->setEnabled(false);

    Panel3 = grupo(Panel4, "Panel3", QRect(158, 0, 138, 49));
    Label3 = tituloDoGrupo(Panel3, "Label3", QStringLiteral("Zoom"));
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setEditable(false);
    AdrockComboBox1->setGeometry(7, 21, 124, 22);
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    AdrockComboBox1->addItems({QStringLiteral("Largura da Página"),
                               QStringLiteral("Página Inteira"), QStringLiteral("Tamanho Normal"),
                               QStringLiteral("10%"), QStringLiteral("25%"), QStringLiteral("50%"),
                               QStringLiteral("75%"), QStringLiteral("100%"),
                               QStringLiteral("150%")});
    // At least its designed width, and wide enough to show its longest item whole in this font;
    // the zoom group and the tool bar panel grow with it.
    const int larguraLista = std::max(124, AdrockComboBox1->sizeHint().width());
    AdrockComboBox1->resize(larguraLista, AdrockComboBox1->height());
    Panel3->resize(larguraLista + 14, Panel3->height());
    Label3->resize(Panel3->width() - 2, Label3->height());
    Panel4->setFixedWidth(std::max(Panel4->width(), Panel3->geometry().right() + 1));

    ppViewer1 = new TppViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setFrameShape(QFrame::NoFrame);
    ppViewer1->setFocusPolicy(Qt::NoFocus);
    ppViewer1->setZoomSetting(TppViewer::zsPageWidth);
    layout->addWidget(ppViewer1, 1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    layout->addWidget(Panel1);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->setFont(fonteBase(8, true));
    pintarTexto(L_Status, Qt::black);
    L_Status->move(11, 2);
    L_Status->resize(900, 12);

    // The page box comes before the zoom list: it is the first to take the focus.
    setTabOrder(NumEdit1, AdrockComboBox1);

    // The window's own context menu: its short-cuts act before the focused control sees a key.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Imprime1 = itemDeMenu(PopupMenu1, "Imprime1", QStringLiteral("Imprime"),
                          QKeySequence(Qt::CTRL | Qt::Key_P));
    N1 = separador(PopupMenu1, "N1");
    Irparapgina1 = itemDeMenu(PopupMenu1, "Irparapgina1", QStringLiteral("Ir para página ..."),
                              QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 =
        itemDeMenu(PopupMenu1, "Zoom1", QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    N3 = separador(PopupMenu1, "N3");
    Sair1 = itemDeMenu(PopupMenu1, "Sair1", QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));
    addActions(PopupMenu1->actions());
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // Every event runs as a protected user action: no exception reaches the event loop.
    const auto ligar = [this](auto* origem, auto sinal,
                              void (TCF_Preview7::*manipulador)(QObject*)) {
        connect(origem, sinal, this,
                protegido([this, origem, manipulador] { (this->*manipulador)(origem); }));
    };
    ligar(B_Sair, &QToolButton::clicked, &TCF_Preview7::B_SairClick);
    ligar(B_Imprime, &QToolButton::clicked, &TCF_Preview7::B_ImprimeClick);
    ligar(SpeedButton3, &QToolButton::clicked, &TCF_Preview7::SpeedButton3Click);
    ligar(SpeedButton4, &QToolButton::clicked, &TCF_Preview7::SpeedButton4Click);
    ligar(SpeedButton5, &QToolButton::clicked, &TCF_Preview7::SpeedButton5Click);
    ligar(SpeedButton6, &QToolButton::clicked, &TCF_Preview7::SpeedButton6Click);
    ligar(NumEdit1, &TNumEdit::OnEnter, &TCF_Preview7::NumEdit1Enter);
    ligar(NumEdit1, &TNumEdit::OnExit, &TCF_Preview7::NumEdit1Exit);
    ligar(AdrockComboBox1, &QComboBox::activated, &TCF_Preview7::AdrockComboBox1Change);
    ligar(ppViewer1, &TppViewer::pageChanged, &TCF_Preview7::ppViewer1PageChange);
    ligar(ppViewer1, &TppViewer::statusChanged, &TCF_Preview7::ppViewer1StatusChange);
    // A zoom by Ctrl+wheel shows in the list when the list holds it, and blank otherwise.
    connect(ppViewer1, &TppViewer::zoomPelaRoda, this, [this] {
        AdrockComboBox1->setCurrentIndex(
            AdrockComboBox1->findText(QStringLiteral("%1%").arg(ppViewer1->ZoomPercentage())));
    });
    ligar(Imprime1, &QAction::triggered, &TCF_Preview7::Imprime1Click);
    ligar(Irparapgina1, &QAction::triggered, &TCF_Preview7::Irparapgina1Click);
    ligar(Zoom1, &QAction::triggered, &TCF_Preview7::Zoom1Click);
    ligar(Sair1, &QAction::triggered, &TCF_Preview7::Sair1Click);
    NumEdit1->OnKeyDown = [this](QObject* s, int& tecla, Qt::KeyboardModifiers estado) {
        executarProtegido([&] { NumEdit1KeyDown(s, tecla, estado); });
    };
}

void TCF_Preview7::Execute(relatorio::Relatorio& Report) {
    ppViewer1->setReport(&Report);
    // Named after the report, so a person with several windows open tells them apart.
    const QString titulo = Report.definicao().titulo;
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Visualização")
                                    : QStringLiteral("Visualização - ") + titulo);
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TCF_Preview7::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous())
        executarProtegido([this] { FormShow(this); });
}

void TCF_Preview7::FormShow(QObject*) {
    Executed = false;
    // From code: the zoom handler does not run; the viewer starts in page-width mode itself.
    AdrockComboBox1->setCurrentIndex(0);
}

void TCF_Preview7::NumEdit1Enter(QObject*) {
    if (Executed || !ppViewer1->Report())
        return;
    ppViewer1->Report()->PrintToDevices(this);
    Executed = true;
}

void TCF_Preview7::NumEdit1Exit(QObject*) {
    const double valor = NumEdit1->Value();
    const double limite = std::numeric_limits<int>::max();
    ppViewer1->GotoPage(int(std::clamp(valor, -limite, limite)));
}

void TCF_Preview7::NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
    QScrollBar* vertical = ppViewer1->verticalScrollBar();
    QScrollBar* horizontal = ppViewer1->horizontalScrollBar();
    const bool soCtrl = (Shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit(Sender);
        break;
    case Qt::Key_PageUp:
        if (vertical->value() != 0) {
            vertical->setValue(vertical->value() - 10 * vertical->singleStep());
        } else {
            ppViewer1->PriorPage();
            vertical->setValue(vertical->maximum());
        }
        break;
    case Qt::Key_PageDown:
        if (vertical->value() == vertical->maximum()) {
            ppViewer1->NextPage();
            vertical->setValue(0);
        } else {
            vertical->setValue(vertical->value() + 10 * vertical->singleStep());
        }
        break;
    case Qt::Key_End:
        if (soCtrl)
            ppViewer1->LastPage();
        else
            vertical->setValue(vertical->maximum());
        break;
    case Qt::Key_Home:
        if (soCtrl)
            ppViewer1->FirstPage();
        else
            vertical->setValue(0);
        break;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
        break;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
        break;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - vertical->singleStep());
        break;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + vertical->singleStep());
        break;
    default:
        break;
    }
}

void TCF_Preview7::ppViewer1PageChange(QObject*) {
    const int pagina = ppViewer1->AbsolutePageNo();
    NumEdit1->setValue(pagina);
    // Only the moves that lead somewhere are offered.
    SpeedButton3->setEnabled(pagina > 1);
    SpeedButton4->setEnabled(pagina > 1);
    SpeedButton5->setEnabled(pagina < ppViewer1->PageCount());
    SpeedButton6->setEnabled(pagina < ppViewer1->PageCount());
}

void TCF_Preview7::ppViewer1StatusChange(QObject*) {
    L_Status->setText(ppViewer1->Status());
}

void TCF_Preview7::SpeedButton3Click(QObject*) {
    ppViewer1->FirstPage();
}

void TCF_Preview7::SpeedButton4Click(QObject*) {
    ppViewer1->PriorPage();
}

void TCF_Preview7::SpeedButton5Click(QObject*) {
    ppViewer1->NextPage();
}

void TCF_Preview7::SpeedButton6Click(QObject*) {
    ppViewer1->LastPage();
}

void TCF_Preview7::AdrockComboBox1Change(QObject*) {
    const QString item = AdrockComboBox1->currentText();
    if (item == u"Largura da Página") {
        ppViewer1->setZoomSetting(relatorio::TppViewer::zsPageWidth);
    } else if (item == u"Página Inteira") {
        ppViewer1->setZoomSetting(relatorio::TppViewer::zsWholePage);
    } else if (item == QLatin1String("Tamanho Normal")) {
        ppViewer1->setZoomPercentage(100);
    } else if (item.endsWith(u'%')) {
        bool ok = false;
        const int percentual = item.chopped(1).toInt(&ok);
        if (ok)
            ppViewer1->setZoomPercentage(percentual);
    }
    NumEdit1->setFocus();
}

void TCF_Preview7::B_ImprimeClick(QObject*) {
    ppViewer1->Print();
}

void TCF_Preview7::B_SairClick(QObject*) {
    close();
}

void TCF_Preview7::Imprime1Click(QObject*) {
    B_Imprime->click();
}

void TCF_Preview7::Sair1Click(QObject*) {
    B_Sair->click();
}

void TCF_Preview7::Irparapgina1Click(QObject*) {
    NumEdit1->setFocus(Qt::ShortcutFocusReason);
}

void TCF_Preview7::Zoom1Click(QObject*) {
    AdrockComboBox1->setFocus(Qt::ShortcutFocusReason);
}

} // namespace pe
