#pragma once
// The date edit of the report windows: a date typed in any form the module reads (lerData), with
// a calendar that drops down from it. What the field shows is what date() answers: a text that
// is not a whole, existing date is an invalid date, never today or the last valid one, and such
// a text is refused where it is typed, when the person leaves the field or presses Enter.

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace pe {

class TCampoData : public QLineEdit {
    Q_OBJECT
public:
    explicit TCampoData(QWidget* pai = nullptr);

    // Day, month and four-digit year in that order, one separator between them
    // ("dd/MM/yyyy"); the text shown follows it, and what is typed may use any form lerData
    // reads.
    void definirFormato(const QString& formato);
    QString formato() const { return formato_; }
    // The format as a person reads it: "dd/mm/aaaa".
    QString formatoLegivel() const;

    void setDate(const QDate& data);
    // The date shown; invalid while the text is not a whole, existing date.
    QDate date() const;
    // "Data inválida: ..." naming the text and the form to type, or empty when the text is a
    // date or empty (the window asks for a missing date when it runs).
    QString recusa() const;

    // The drop-down calendar (Alt+Down, F4 or the button at the right end).
    QCalendarWidget* calendario() const { return calendario_; }
    void abrirCalendario();

protected:
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void escolherNoCalendario(const QDate& data);
    // Brings the focus back to a text it cannot read and says why.
    void recusarTexto();

    QString formato_;
    QCalendarWidget* calendario_;
    bool selecionarAoSoltar_ = false;
};

} // namespace pe
