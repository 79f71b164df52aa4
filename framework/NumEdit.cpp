/*
 * Holds a number as the text of the edit box, with no numeric field beside it, so Value() parses
 * the text on each call. A key press passes through OnKeyDown, becomes a character that OnKeyPress
 * may change or cancel, and reaches tratarCaractere(), which refuses it with a beep or edits the
 * text. Entering the box rewrites the text in the edit format, and leaving it checks the range
 * before OnExit is emitted. While unfocused, paintEvent() draws the value in the display format
 * without touching the text.
 */
#include "framework/NumEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStyleOptionFrame>

#include <algorithm>

namespace pe {

namespace {

// The control characters the edit box acts on, as Windows sends them: Ctrl+C, Backspace, Ctrl+V
// and Ctrl+X.
constexpr char16_t ctrlC = 3;
constexpr char16_t retrocesso = 8;
constexpr char16_t ctrlV = 22;
constexpr char16_t ctrlX = 24;

QString separadorDecimal() {
    return QLocale().decimalPoint();
}

// The character a key stroke types, or a null QChar for keys that type none (caret keys,
// Delete). Ctrl+letter types its control code, as a Windows edit box sees it.
QChar caractereDaTecla(const QKeyEvent* e) {
    const int tecla = e->key();
    if (tecla == Qt::Key_Backspace)
        return QChar(retrocesso);
    // Some platforms give Delete a text of its own; returning none here sends it to QLineEdit as
    // an editing key.
    if (tecla == Qt::Key_Delete)
        return {};
    // Worked out from the key, not from the event's text: Ctrl+C is 'C' - 'A' + 1 = 3, the ctrlC
    // tested later. Ctrl+Z gives 26, which tratarCaractere() refuses.
    if ((e->modifiers() & Qt::ControlModifier) && tecla >= Qt::Key_A && tecla <= Qt::Key_Z)
        return QChar(tecla - Qt::Key_A + 1);
    const QString texto = e->text();
    return texto.isEmpty() ? QChar() : texto.at(0);
}

bool ehDigito(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

double TNumEdit::Value() const {
    const QString sep = separadorDecimal();
    QString digitos = QStringLiteral("0");
    bool temSeparador = false;
    for (const QChar c : text()) {
        if (ehDigito(c)) {
            digitos += c;
        } else if (!temSeparador && sep == c) {
            digitos += u'.';
            temSeparador = true;
        }
    }
    double valor = digitos.toDouble();
    // A lone "-", the state just after typing the sign, leaves "0" here and reads as a plain zero.
    if (digitos != QLatin1String("0") && text().startsWith(u'-'))
        valor = -valor;
    return valor;
}

QString TNumEdit::formatoEdicao(double valor) const {
    QLocale local;
    local.setNumberOptions(local.numberOptions() | QLocale::OmitGroupSeparator);
    // No "-0,00": a zero is written without a sign.
    return local.toString(valor == 0 ? 0.0 : valor, 'f', FDecimals);
}

// With two decimals and a decimal comma, 1234.5 is "1.234,50" here and "1234,50" in the edit
// format.
QString TNumEdit::formatoExibicao(double valor) const {
    if (!FShowSeparator)
        return formatoEdicao(valor);
    QLocale local;
    local.setNumberOptions(local.numberOptions() & ~QLocale::OmitGroupSeparator);
    return local.toString(valor == 0 ? 0.0 : valor, 'f', FDecimals);
}

void TNumEdit::setValue(double valor) {
    setText(formatoEdicao(valor));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimais) {
    FDecimals = std::clamp(decimais, 0, 255);
    // The text is the only copy of the value, so fewer decimals round it for good: "12,75" with
    // none becomes "13".
    setText(formatoEdicao(Value()));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setAlignmentHorizontal(Qt::Alignment alinhamento) {
    alinhamento &= Qt::AlignHorizontal_Mask;
    if (alinhamento == Alignment())
        return;
    setAlignment(alinhamento | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
}

void TNumEdit::setShowSeparator(bool mostrar) {
    if (mostrar == FShowSeparator)
        return;
    FShowSeparator = mostrar;
    // Grouping exists only in the painted text, so a repaint is enough.
    update();
}

bool TNumEdit::event(QEvent* e) {
    // The edit box claims no key for itself: the window's menu short-cuts (Esc, Ctrl+Z, ...)
    // win over it, as they do over every control of the window.
    if (e->type() == QEvent::ShortcutOverride)
        return QWidget::event(e);
    return QLineEdit::event(e);
}

void TNumEdit::keyPressEvent(QKeyEvent* e) {
    int tecla = e->key();
    if (OnKeyDown)
        OnKeyDown(this, tecla, e->modifiers());
    // The character comes from the event, not from `tecla`: a handler that zeroes `tecla` stops
    // caret keys below, while a typed character is cancelled only by OnKeyPress.
    QChar c = caractereDaTecla(e);
    if (c.isNull()) {
        if (tecla != 0)
            QLineEdit::keyPressEvent(e);
        return;
    }
    e->accept();
    if (OnKeyPress)
        OnKeyPress(this, c);
    if (!c.isNull())
        tratarCaractere(c);
}

bool TNumEdit::textoTodoSelecionado() const {
    return text().isEmpty() || selectedText() == text();
}

void TNumEdit::recusar() {
    QApplication::beep();
    Q_EMIT bipe();
}

void TNumEdit::tratarCaractere(QChar c) {
    const QString sep = separadorDecimal();
    // Either key types the locale's separator, so the point of the numeric keypad works where the
    // decimal sign is a comma.
    if (c == u',' || c == u'.')
        c = sep.at(0);
    const char16_t codigo = c.unicode();
    const bool aceito = codigo == ctrlC || codigo == retrocesso || codigo == ctrlV ||
                        codigo == ctrlX || c == u',' || c == u'-' || c == u'.' || ehDigito(c);
    // With the caret before the sign of "-5", a typed 3 would give "3-5", which Value() would read
    // as 35.
    const bool antesDoSinal =
        Value() < 0 && cursorPosition() == 0 && !hasSelectedText() && c != u'-';
    if (!aceito || antesDoSinal || (sep == c && FDecimals == 0)) {
        recusar();
        return;
    }

    if (c == u'-' && !textoTodoSelecionado()) {
        // The minus key toggles the sign and leaves the caret beside the same digit.
        const double valor = Value();
        // "12,50" with the caret at 2 becomes "-12,50" with the caret at 3. A zero value keeps its
        // text. With everything selected or an empty box this branch is skipped, and the minus is
        // inserted as the start of a new number.
        QString texto = text();
        const int posicao = cursorPosition();
        if (valor > 0)
            texto.prepend(u'-');
        else if (valor < 0)
            texto.remove(0, 1);
        const int deslocamento = int(texto.size() - text().size());
        setText(texto);
        setCursorPosition(std::max(0, posicao + deslocamento));
        return;
    }

    if (sep == c && !textoTodoSelecionado()) {
        // A second separator is never inserted; the caret moves past the one already there.
        const int existente = int(text().indexOf(sep));
        if (existente >= 0) {
            setCursorPosition(existente + 1);
            return;
        }
        const int posicao = cursorPosition();
        // Keeps no more than FDecimals digits after the new separator: in "123456" with the caret
        // at 2 and two decimals, the text is cut to "1234" and the insertion below makes "12,34".
        if (posicao + FDecimals < text().size()) {
            setText(text().left(posicao + FDecimals));
            setCursorPosition(posicao);
        }
    }

    // A full decimal part: the typed digit takes the place of the last one.
    const QString texto = text();
    const int posicao = cursorPosition();
    const int indice = int(texto.indexOf(sep));
    if (indice >= 0 && posicao > indice && !hasSelectedText() &&
        texto.size() - indice - 1 >= FDecimals) {
        // In "1,25" with the caret after the comma, typing 7 first drops the 5 and then gives
        // "1,72". At the very end no later digit can give way, so only Backspace goes on.
        if (posicao != texto.size()) {
            setText(texto.left(texto.size() - 1));
            setCursorPosition(posicao);
        } else if (codigo != retrocesso) {
            recusar();
            return;
        }
    }

    switch (codigo) {
    case ctrlC:
        copy();
        break;
    case retrocesso:
        backspace();
        break;
    case ctrlV:
        paste();
        break;
    case ctrlX:
        cut();
        break;
    default:
        if (cabe(c))
            insert(QString(c));
    }
}

QRect TNumEdit::areaTexto() const {
    QStyleOptionFrame painel;
    initStyleOption(&painel);
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &painel, this);
    // The same inner margins the edit box uses for its own text.
    return area.marginsRemoved(textMargins()).adjusted(2, 1, -2, -1);
}

bool TNumEdit::cabe(QChar c) const {
    // The text never scrolls: typing stops when the box is full.
    QString novo = text();
    if (hasSelectedText())
        novo.replace(selectionStart(), selectedText().size(), c);
    else
        novo.insert(cursorPosition(), c);
    return fontMetrics().horizontalAdvance(novo) <= areaTexto().width();
}

bool TNumEdit::dentroDaFaixa() const {
    // Both limits at zero, the default, mean no range at all; otherwise both limits are included.
    if (FMinValue == 0 && FMaxValue == 0)
        return true;
    const double valor = Value();
    return FMinValue <= valor && valor <= FMaxValue;
}

void TNumEdit::focusInEvent(QFocusEvent* e) {
    // Coming back from a window switch or a menu finds dentro_ still true, so the text being typed
    // is not reformatted and OnEnter is not emitted again.
    if (!dentro_) {
        dentro_ = true;
        setText(formatoEdicao(Value()));
        QLineEdit::focusInEvent(e);
        Q_EMIT OnEnter();
    } else {
        QLineEdit::focusInEvent(e);
    }
    selectAll();
    focoPorClique_ = e->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent* e) {
    // Switching to another window or opening a menu is not leaving the box.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(e);
        return;
    }
    if (!dentroDaFaixa()) {
        if (OnOutOfRange)
            OnOutOfRange(this);
        else
            recusar();
        // dentro_ stays true, so taking the focus back does not count as a new entry, and OnExit
        // is not emitted.
        selectAll();
        setFocus();
        return;
    }
    dentro_ = false;
    focoPorClique_ = false;
    QLineEdit::focusOutEvent(e);
    update();
    Q_EMIT OnExit();
}

void TNumEdit::mousePressEvent(QMouseEvent* e) {
    // The press that brought the focus arrives after focusInEvent() and would undo its selection
    // by placing the caret. The flag is used once, so the next click places the caret normally.
    const bool selecionarTudo = focoPorClique_;
    focoPorClique_ = false;
    QLineEdit::mousePressEvent(e);
    if (selecionarTudo && e->button() == Qt::LeftButton)
        selectAll();
}

void TNumEdit::paintEvent(QPaintEvent* e) {
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter pintor(this);
    QStyleOptionFrame painel;
    initStyleOption(&painel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &painel, &pintor, this);
    const QRect area = areaTexto();
    pintor.setClipRect(area);
    pintor.setFont(font());
    pintor.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    pintor.drawText(area, int(Alignment() | Qt::AlignVCenter), formatoExibicao(Value()));
}

} // namespace pe
