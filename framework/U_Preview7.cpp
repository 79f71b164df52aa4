#include "framework/U_Preview7.h"

#include "ui_U_Preview7.h"

#include "framework/DialogoImpressao.h"
#include "framework/EstiloBotao.h"
#include "framework/Figuras.h"
#include "framework/NumEdit.h"
#include "framework/TratamentoErros.h"
#include "framework/report/Relatorio.h"
#include "framework/report/TppViewer.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolButton>

#include <algorithm>
#include <limits>
#include <utility>

namespace pe {

namespace {

using figuras::Figura;
using relatorio::TppViewer;

} // namespace

TCF_Preview7::TCF_Preview7(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CF_Preview7>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    const QList<std::pair<QToolButton*, Figura>> figurasDosBotoes{
        {ui->B_Sair, Figura::Sair},           {ui->B_Imprime, Figura::Imprime},
        {ui->SpeedButton3, Figura::Primeira}, {ui->SpeedButton4, Figura::Anterior},
        {ui->SpeedButton5, Figura::Proxima},  {ui->SpeedButton6, Figura::Ultima}};
    for (const auto& [botao, figura] : figurasDosBotoes)
        botao->setIcon(figuras::icone(figura));
    estiloBotaoMarinho(ui->B_Sair);
    estiloBotaoMarinho(ui->B_Imprime);

    ui->NumEdit1->setAlignmentHorizontal(Qt::AlignHCenter);
    ui->NumEdit1->setDecimals(0);
    ui->NumEdit1->setShowSeparator(true);
    ui->NumEdit1->setValue(1);

    QComboBox* zoom = ui->AdrockComboBox1;
    zoom->addItems({QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"),
                    QStringLiteral("Tamanho Normal"), QStringLiteral("10%"), QStringLiteral("25%"),
                    QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                    QStringLiteral("150%")});
    // At least its designed width, and wide enough to show its longest item whole in this font;
    // the zoom group and the tool bar panel grow with it.
    const int larguraLista = std::max(zoom->width(), zoom->sizeHint().width());
    zoom->resize(larguraLista, zoom->height());
    ui->Panel3->resize(larguraLista + 14, ui->Panel3->height());
    ui->Label3->resize(ui->Panel3->width() - 2, ui->Label3->height());
    ui->Panel4->setFixedWidth(std::max(ui->Panel4->width(), ui->Panel3->geometry().right() + 1));

    ui->ppViewer1->definirZoom(TppViewer::Zoom::LarguraPagina);

    // The window's own context menu: its short-cuts act before the focused control sees a key.
    addActions(ui->PopupMenu1->actions());
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // Every event runs as a protected user action: no exception reaches the event loop.
    const auto ligar = [this](auto* origem, auto sinal,
                              void (TCF_Preview7::*manipulador)(QObject*)) {
        connect(origem, sinal, this,
                protegido([this, origem, manipulador] { (this->*manipulador)(origem); }));
    };
    ligar(ui->B_Sair, &QToolButton::clicked, &TCF_Preview7::B_SairClick);
    ligar(ui->B_Imprime, &QToolButton::clicked, &TCF_Preview7::B_ImprimeClick);
    ligar(ui->SpeedButton3, &QToolButton::clicked, &TCF_Preview7::SpeedButton3Click);
    ligar(ui->SpeedButton4, &QToolButton::clicked, &TCF_Preview7::SpeedButton4Click);
    ligar(ui->SpeedButton5, &QToolButton::clicked, &TCF_Preview7::SpeedButton5Click);
    ligar(ui->SpeedButton6, &QToolButton::clicked, &TCF_Preview7::SpeedButton6Click);
    ligar(ui->NumEdit1, &TNumEdit::OnEnter, &TCF_Preview7::NumEdit1Enter);
    ligar(ui->NumEdit1, &TNumEdit::OnExit, &TCF_Preview7::NumEdit1Exit);
    ligar(ui->AdrockComboBox1, &QComboBox::activated, &TCF_Preview7::AdrockComboBox1Change);
    ligar(ui->ppViewer1, &TppViewer::paginaMudou, &TCF_Preview7::ppViewer1PageChange);
    ligar(ui->ppViewer1, &TppViewer::statusMudou, &TCF_Preview7::ppViewer1StatusChange);
    // A zoom the list does not hold (Ctrl+wheel past its steps) is shown in the box as its
    // percentage, in the box's own colour, with no item chosen.
    QPalette paleta = zoom->palette();
    paleta.setColor(QPalette::PlaceholderText, paleta.color(QPalette::ButtonText));
    zoom->setPalette(paleta);
    zoom->installEventFilter(this);
    connect(ui->ppViewer1, &TppViewer::zoomPelaRoda, this, [this] { mostrarPercentualZoom(); });
    ligar(ui->Imprime1, &QAction::triggered, &TCF_Preview7::Imprime1Click);
    ligar(ui->Irparapgina1, &QAction::triggered, &TCF_Preview7::Irparapgina1Click);
    ligar(ui->Zoom1, &QAction::triggered, &TCF_Preview7::Zoom1Click);
    ligar(ui->Sair1, &QAction::triggered, &TCF_Preview7::Sair1Click);
    ui->NumEdit1->OnKeyDown = [this](QObject* s, int& tecla, Qt::KeyboardModifiers estado) {
        executarProtegido([&] { NumEdit1KeyDown(s, tecla, estado); });
    };
}

TCF_Preview7::~TCF_Preview7() = default;

void TCF_Preview7::Execute(relatorio::Relatorio& Report) {
    ui->ppViewer1->definirRelatorio(&Report);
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
    ui->AdrockComboBox1->setCurrentIndex(0);
}

void TCF_Preview7::NumEdit1Enter(QObject*) {
    if (Executed || !ui->ppViewer1->relatorio())
        return;
    ui->ppViewer1->relatorio()->exibir();
    Executed = true;
}

void TCF_Preview7::NumEdit1Exit(QObject*) {
    const double valor = ui->NumEdit1->Value();
    const double limite = std::numeric_limits<int>::max();
    ui->ppViewer1->irParaPagina(int(std::clamp(valor, -limite, limite)));
}

void TCF_Preview7::NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
    QScrollBar* vertical = ui->ppViewer1->verticalScrollBar();
    QScrollBar* horizontal = ui->ppViewer1->horizontalScrollBar();
    const bool soCtrl = (Shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
    // The keys that move through the report are not the box's: the page number stays selected,
    // so the next digits typed replace it.
    static const QList<int> teclasDoRelatorio{Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End,
                                              Qt::Key_Home,   Qt::Key_Up,       Qt::Key_Down};
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit(Sender);
        break;
    case Qt::Key_PageUp:
        if (vertical->value() != 0) {
            vertical->setValue(vertical->value() - 10 * vertical->singleStep());
        } else {
            ui->ppViewer1->paginaAnterior();
            vertical->setValue(vertical->maximum());
        }
        break;
    case Qt::Key_PageDown:
        if (vertical->value() == vertical->maximum()) {
            ui->ppViewer1->proximaPagina();
            vertical->setValue(0);
        } else {
            vertical->setValue(vertical->value() + 10 * vertical->singleStep());
        }
        break;
    case Qt::Key_End:
        if (soCtrl)
            ui->ppViewer1->ultimaPagina();
        else
            vertical->setValue(vertical->maximum());
        break;
    case Qt::Key_Home:
        if (soCtrl)
            ui->ppViewer1->primeiraPagina();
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
    if (teclasDoRelatorio.contains(Key))
        Key = 0;
}

void TCF_Preview7::ppViewer1PageChange(QObject*) {
    const int pagina = ui->ppViewer1->paginaAtual();
    ui->NumEdit1->setValue(pagina);
    // Only the moves that lead somewhere are offered.
    ui->SpeedButton3->setEnabled(pagina > 1);
    ui->SpeedButton4->setEnabled(pagina > 1);
    ui->SpeedButton5->setEnabled(pagina < ui->ppViewer1->totalPaginas());
    ui->SpeedButton6->setEnabled(pagina < ui->ppViewer1->totalPaginas());
}

void TCF_Preview7::ppViewer1StatusChange(QObject*) {
    ui->L_Status->setText(ui->ppViewer1->status());
}

void TCF_Preview7::SpeedButton3Click(QObject*) {
    ui->ppViewer1->primeiraPagina();
}

void TCF_Preview7::SpeedButton4Click(QObject*) {
    ui->ppViewer1->paginaAnterior();
}

void TCF_Preview7::SpeedButton5Click(QObject*) {
    ui->ppViewer1->proximaPagina();
}

void TCF_Preview7::SpeedButton6Click(QObject*) {
    ui->ppViewer1->ultimaPagina();
}

void TCF_Preview7::AdrockComboBox1Change(QObject*) {
    const QString item = ui->AdrockComboBox1->currentText();
    if (item == u"Largura da Página") {
        ui->ppViewer1->definirZoom(TppViewer::Zoom::LarguraPagina);
    } else if (item == u"Página Inteira") {
        ui->ppViewer1->definirZoom(TppViewer::Zoom::PaginaInteira);
    } else if (item == QLatin1String("Tamanho Normal")) {
        ui->ppViewer1->definirPercentualZoom(100);
    } else if (item.endsWith(u'%')) {
        bool ok = false;
        const int percentual = item.chopped(1).toInt(&ok);
        if (ok)
            ui->ppViewer1->definirPercentualZoom(percentual);
    }
    // A choice from the open list goes back to the page box; a key stepping through the closed
    // box leaves the focus there for the next step.
    if (!teclaNoZoom_)
        ui->NumEdit1->setFocus();
}

void TCF_Preview7::mostrarPercentualZoom() {
    QComboBox* zoom = ui->AdrockComboBox1;
    const QString texto = QStringLiteral("%1%").arg(ui->ppViewer1->percentualZoom());
    zoom->setPlaceholderText(texto);
    zoom->setCurrentIndex(zoom->findText(texto));
}

bool TCF_Preview7::eventFilter(QObject* alvo, QEvent* evento) {
    if (alvo != ui->AdrockComboBox1 || evento->type() != QEvent::KeyPress || teclaNoZoom_)
        return QDialog::eventFilter(alvo, evento);
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    const bool semModificador = (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Enter takes the zoom shown and goes back to the page box.
    if (semModificador && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
        ui->NumEdit1->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // From a zoom the list does not hold, the arrows step to the nearest listed percentage.
    if (semModificador && ui->AdrockComboBox1->currentIndex() < 0 &&
        (tecla->key() == Qt::Key_Up || tecla->key() == Qt::Key_Down)) {
        executarProtegido([&] { passoDeZoom(tecla->key() == Qt::Key_Down); });
        return true;
    }
    // Any other key steps through the list as a list does; the focus stays for the next step.
    const QScopedValueRollback<bool> naLista(teclaNoZoom_, true);
    QCoreApplication::sendEvent(alvo, evento);
    return true;
}

void TCF_Preview7::passoDeZoom(bool maior) {
    QComboBox* zoom = ui->AdrockComboBox1;
    const int atual = ui->ppViewer1->percentualZoom();
    int escolhido = -1;
    for (int i = 0; i < zoom->count(); ++i) {
        const QString item = zoom->itemText(i);
        bool ok = false;
        const int percentual = item.endsWith(u'%') ? item.chopped(1).toInt(&ok) : 0;
        if (!ok || (maior ? percentual <= atual : percentual >= atual))
            continue;
        if (escolhido < 0 || (maior == (percentual < zoom->itemText(escolhido).chopped(1).toInt())))
            escolhido = i;
    }
    if (escolhido < 0)
        return;
    const QScopedValueRollback<bool> naLista(teclaNoZoom_, true);
    zoom->setCurrentIndex(escolhido);
    AdrockComboBox1Change(zoom);
}

void TCF_Preview7::B_ImprimeClick(QObject*) {
    relatorio::Relatorio* report = ui->ppViewer1->relatorio();
    // The pages shown; the report is laid out only when nothing was shown yet.
    relatorio::PaginasProntas paginas = ui->ppViewer1->paginas();
    if (!paginas && report)
        paginas = report->gerarPaginas();
    if (!paginas || paginas->empty())
        return;
    const relatorio::Definicao padrao;
    imprimirComDialogo(*paginas, report ? report->definicao() : padrao, this);
}

void TCF_Preview7::B_SairClick(QObject*) {
    close();
}

void TCF_Preview7::Imprime1Click(QObject*) {
    ui->B_Imprime->click();
}

void TCF_Preview7::Sair1Click(QObject*) {
    ui->B_Sair->click();
}

void TCF_Preview7::Irparapgina1Click(QObject*) {
    ui->NumEdit1->setFocus(Qt::ShortcutFocusReason);
}

void TCF_Preview7::Zoom1Click(QObject*) {
    ui->AdrockComboBox1->setFocus(Qt::ShortcutFocusReason);
}

} // namespace pe
