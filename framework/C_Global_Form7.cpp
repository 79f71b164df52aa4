#include "framework/C_Global_Form7.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QScreen>
#include <QTableView>
#include <QToolBar>

#include <algorithm>

namespace pe {

namespace {

// The step between cascaded windows: about one title bar.
constexpr int passoCascata = 24;

QFrame* painelBranco(const char* nome, QWidget* pai) {
    auto* painel = new QFrame(pai);
    painel->setObjectName(QLatin1String(nome));
    painel->setFrameShape(QFrame::NoFrame);
    painel->setAutoFillBackground(true);
    QPalette paleta = painel->palette();
    paleta.setColor(QPalette::Window, Qt::white);
    painel->setPalette(paleta);
    return painel;
}

} // namespace

TCF_Global_Form7::TCF_Global_Form7(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CF_Global_Form7"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    // "MS Sans Serif" does not exist here; Liberation Sans at the same 8 points stands in.
    QFont fonte(QStringLiteral("Liberation Sans"));
    fonte.setPointSize(8);
    setFont(fonte);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, paleta.color(QPalette::Button));
    paleta.setColor(QPalette::WindowText, Qt::black);
    setPalette(paleta);
    setSizeGripEnabled(false);
    definirAreaCliente(615, 335);

    Panel_ToolBar = painelBranco("Panel_ToolBar", this);
    Panel_TopToolBar = painelBranco("Panel_TopToolBar", Panel_ToolBar);

    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setStyleSheet(
        QStringLiteral("QToolBar { background: white; border: 0px; padding: 0px; spacing: 0px; }"));

    Template_Separator1 = new QWidget(ToolBar1);
    Template_Separator1->setObjectName(QStringLiteral("Template_Separator1"));
    Template_Separator1->setFixedSize(4, 26);
    ToolBar1->addWidget(Template_Separator1);

    Panel_Separator_1 = painelBranco("Panel_Separator_1", ToolBar1);
    Panel_Separator_1->setFixedSize(1, 26);
    ToolBar1->addWidget(Panel_Separator_1);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);

    // Key preview: the window sees every key before the focused control.
    qApp->installEventFilter(this);
}

void TCF_Global_Form7::definirAreaCliente(int largura, int altura) {
    setFixedSize(largura, altura);
}

void TCF_Global_Form7::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    const int largura = width();
    Panel_ToolBar->setGeometry(0, 0, largura, 37);
    Panel_TopToolBar->setGeometry(0, 0, largura, 5);
    ToolBar1->setGeometry(0, 5, largura, 30);
    Bevel_Panel->setGeometry(0, 34, largura, 3);
}

void TCF_Global_Form7::keyPressEvent(QKeyEvent* e) {
    // These windows have no cancel button: Esc does not close them.
    if (e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TCF_Global_Form7::showEvent(QShowEvent* e) {
    if (!centralizado_) {
        centralizado_ = true;
        if (QScreen* tela = screen()) {
            const QRect area = tela->availableGeometry();
            QRect quadro = frameGeometry();
            quadro.moveCenter(area.center());
            // Another window of the same kind already there: this one opens a title bar lower
            // and to the right, so neither hides the other exactly.
            const auto ocupado = [this](const QPoint& canto) {
                const auto janelas = QApplication::topLevelWidgets();
                return std::any_of(janelas.begin(), janelas.end(), [&](const QWidget* outra) {
                    return outra != this && outra->isVisible() &&
                           outra->metaObject() == metaObject() &&
                           (outra->pos() - canto).manhattanLength() < passoCascata;
                });
            };
            while (ocupado(quadro.topLeft()) && quadro.bottom() + passoCascata <= area.bottom() &&
                   quadro.right() + passoCascata <= area.right())
                quadro.translate(passoCascata, passoCascata);
            move(quadro.topLeft());
        }
    }
    QDialog::showEvent(e);
}

bool TCF_Global_Form7::eventFilter(QObject* alvo, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress || !isActiveWindow())
        return false;
    // Only the first delivery, to the focused control (or to the window when none has the
    // focus); a key the control ignores travels on to its parents and must not count twice.
    QWidget* focado = QApplication::focusWidget();
    if (alvo != (focado ? static_cast<QObject*>(focado) : this))
        return false;
    if (focado && focado->window() != this)
        return false;
    return FormKeyPress(alvo, static_cast<QKeyEvent*>(evento));
}

bool TCF_Global_Form7::FormKeyPress(QObject* sender, QKeyEvent* tecla) {
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
        return false;
    if (auto* grade = qobject_cast<QTableView*>(sender)) {
        // The grid keeps the key as well.
        if (!grade->model() || grade->model()->columnCount() == 0)
            return false;
        const QModelIndex atual = grade->currentIndex();
        const int ultima = grade->model()->columnCount() - 1;
        const int coluna = atual.column() >= ultima ? 0 : atual.column() + 1;
        grade->setCurrentIndex(grade->model()->index(std::max(atual.row(), 0), coluna));
        return false;
    }
    focusNextChild();
    return true;
}

void TCF_Global_Form7::SetFlagField(ConjuntoDados& DataSet, const QStringList& Field,
                                    FlagsProvedor Flags) {
    for (const QString& nome : Field) {
        CampoDados& campo = DataSet.FieldByName(nome);
        campo.ProviderFlags = Flags;
        campo.Required = false;
    }
}

void TCF_Global_Form7::SetFlagKey(ConjuntoDados& DataSet, const QStringList& Keys) {
    for (CampoDados& campo : DataSet.campos()) {
        for (const QString& chave : Keys)
            if (campo.nome == chave)
                campo.ProviderFlags = FlagsProvedor(pfInUpdate) | pfInWhere | pfInKey;
            else
                campo.ProviderFlags &= ~FlagsProvedor(pfInWhere);
    }
}

} // namespace pe
