#include "framework/CampoData.h"

#include "base/Idioma.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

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

// The characters an input mask reads as commands; a separator that is one of them is escaped.
bool caractereDeMascara(QChar c) {
    return QStringLiteral("AaNnXx9D0dHhBb#><!{}[];\\").contains(c);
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
    separador_ = u'/';
    QString mascara;
    for (const QChar c : formato) {
        if (c == u'd' || c == u'M' || c == u'y') {
            mascara += u'9';
            continue;
        }
        separador_ = c;
        if (caractereDeMascara(c))
            mascara += u'\\';
        mascara += c;
    }
    setInputMask(mascara);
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
    // text() leaves out the mask's blanks: "4 /12/26  " reads "4/12/26".
    const QStringList partes = text().split(separador_);
    if (partes.size() != 3)
        return {};
    const auto numero = [](const QString& parte, int minimo, int maximo) {
        if (parte.size() < minimo || parte.size() > maximo)
            return -1;
        for (const QChar c : parte)
            if (!c.isDigit())
                return -1;
        return parte.toInt();
    };
    const int dia = numero(partes.at(0), 1, 2);
    const int mes = numero(partes.at(1), 1, 2);
    // A two-digit year is read in this century, as people type it ("26" is 2026); three digits
    // are a typing slip.
    const QString textoAno = partes.at(2);
    const int ano = textoAno.size() == 3 ? -1 : numero(textoAno, 2, 4);
    if (dia < 0 || mes < 0 || ano < 0)
        return {};
    return QDate(textoAno.size() == 2 ? 2000 + ano : ano, mes, dia); // invalid for a missing day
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
    // A whole date is shown in full ("4/12/2026" becomes "04/12/2026"); anything else stays as
    // typed, for the run to refuse.
    const QDate data = date();
    if (data.isValid())
        setDate(data);
}

void TCampoData::keyPressEvent(QKeyEvent* evento) {
    const bool altAbaixo = evento->key() == Qt::Key_Down && (evento->modifiers() & Qt::AltModifier);
    if (altAbaixo || evento->key() == Qt::Key_F4) {
        abrirCalendario();
        return;
    }
    QLineEdit::keyPressEvent(evento);
}

} // namespace pe
