#include "framework/CampoData.h"

#include "base/Idioma.h"
#include "base/LeituraData.h"
#include "framework/TratamentoErros.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace pe {

namespace {

// The drop-down arrow of the calendar button.
QIcon setaAbaixo(const QColor& cor) {
    QPixmap figura(12, 12);
    figura.fill(Qt::transparent);
    QPainter pintor(&figura);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(cor);
    pintor.drawPolygon(QPolygonF({QPointF(2, 4), QPointF(10, 4), QPointF(6, 9)}));
    return QIcon(figura);
}

} // namespace

TCampoData::TCampoData(QWidget* pai) : QLineEdit(pai), calendario_(new QCalendarWidget(this)) {
    calendario_->setWindowFlags(Qt::Popup);
    calendario_->setLocale(idioma::localeInterface());
    calendario_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendario_->hide();
    connect(calendario_, &QCalendarWidget::clicked, this, &TCampoData::escolherNoCalendario);
    connect(calendario_, &QCalendarWidget::activated, this, &TCampoData::escolherNoCalendario);

    QAction* botao =
        addAction(setaAbaixo(palette().color(QPalette::ButtonText)), QLineEdit::TrailingPosition);
    botao->setToolTip(QStringLiteral("Calendário"));
    connect(botao, &QAction::triggered, this, &TCampoData::abrirCalendario);

    setLocale(idioma::localeInterface());
    definirFormato(QStringLiteral("dd/MM/yyyy"));
}

void TCampoData::definirFormato(const QString& formato) {
    const QDate atual = date();
    formato_ = formato;
    // No input mask: a mask takes a '-' or '.' typed after a one-digit day as the day's second
    // digit ("7-12-2026" became "71/22/026"). The field takes free text and reads it whole.
    setPlaceholderText(formatoLegivel());
    setDate(atual);
}

QString TCampoData::formatoLegivel() const {
    QString legivel = formato_;
    legivel.replace(QLatin1String("MM"), QLatin1String("mm"));
    legivel.replace(QLatin1String("yyyy"), QLatin1String("aaaa"));
    return legivel;
}

void TCampoData::setDate(const QDate& data) {
    setText(data.isValid() ? data.toString(formato_) : QString());
}

QDate TCampoData::date() const {
    return lerData(text());
}

QString TCampoData::recusa() const {
    if (text().trimmed().isEmpty() || date().isValid())
        return {};
    return QStringLiteral("Data inválida: \"%1\". Digite dia, mês e ano (%2).")
        .arg(text().trimmed(), formatoLegivel());
}

void TCampoData::recusarTexto() {
    const QString mensagem = recusa();
    // The window may have closed, or the text been corrected, since the focus left.
    if (mensagem.isEmpty() || !isVisible() || !window()->isActiveWindow())
        return;
    setFocus(Qt::OtherFocusReason);
    selectAll();
    reportarErro(mensagem);
}

void TCampoData::abrirCalendario() {
    const QDate atual = date();
    calendario_->setSelectedDate(atual.isValid() ? atual : QDate::currentDate());
    calendario_->adjustSize();
    // Below the field, kept on its screen.
    QRect area(mapToGlobal(rect().bottomLeft()), calendario_->size());
    if (QScreen* tela = screen()) {
        const QRect disponivel = tela->availableGeometry();
        if (area.bottom() > disponivel.bottom())
            area.moveBottom(mapToGlobal(QPoint(0, 0)).y() - 1);
        area.moveLeft(std::clamp(area.left(), disponivel.left(),
                                 std::max(disponivel.left(), disponivel.right() - area.width())));
    }
    calendario_->move(area.topLeft());
    calendario_->show();
    calendario_->setFocus(Qt::PopupFocusReason);
}

void TCampoData::escolherNoCalendario(const QDate& data) {
    setDate(data);
    calendario_->hide();
    setFocus(Qt::PopupFocusReason);
}

void TCampoData::focusInEvent(QFocusEvent* evento) {
    QLineEdit::focusInEvent(evento);
    // Entering the field selects what it holds, so typing replaces it; coming back from the
    // calendar or from another window leaves the caret alone.
    const Qt::FocusReason razao = evento->reason();
    if (razao == Qt::PopupFocusReason || razao == Qt::ActiveWindowFocusReason)
        return;
    selectAll();
    selecionarAoSoltar_ = razao == Qt::MouseFocusReason;
}

void TCampoData::mouseReleaseEvent(QMouseEvent* evento) {
    QLineEdit::mouseReleaseEvent(evento);
    // The click that brought the focus placed the caret; keep the whole text selected unless
    // the person dragged a selection of their own.
    if (std::exchange(selecionarAoSoltar_, false) && !hasSelectedText())
        selectAll();
}

void TCampoData::focusOutEvent(QFocusEvent* evento) {
    QLineEdit::focusOutEvent(evento);
    // A whole date is shown in full ("4/12/26" becomes "04/12/2026").
    const QDate data = date();
    if (data.isValid()) {
        setDate(data);
        return;
    }
    // Leaving for the calendar, another program or a message box is not leaving the field.
    const Qt::FocusReason razao = evento->reason();
    if (razao == Qt::PopupFocusReason || razao == Qt::ActiveWindowFocusReason)
        return;
    // After the focus has settled: a box shown in the middle of a focus change would leave the
    // focus wherever the change stopped.
    if (!recusa().isEmpty())
        QTimer::singleShot(0, this, &TCampoData::recusarTexto);
}

void TCampoData::keyPressEvent(QKeyEvent* evento) {
    const bool altAbaixo = evento->key() == Qt::Key_Down && (evento->modifiers() & Qt::AltModifier);
    if (altAbaixo || evento->key() == Qt::Key_F4) {
        abrirCalendario();
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        if (!recusa().isEmpty()) {
            selectAll();
            reportarErro(recusa());
            return; // the window does not act on a date it cannot read
        }
        if (date().isValid())
            setDate(date());
    }
    QLineEdit::keyPressEvent(evento);
}

} // namespace pe
