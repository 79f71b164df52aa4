#pragma once
// The date edit of the report windows: a date typed through an input mask, with a calendar that
// drops down from it. What the field shows is what date() answers: a text that is not a whole,
// existing date is an invalid date, never today or the last valid one.

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace pe {

class TCampoData : public QLineEdit {
    Q_OBJECT
public:
    explicit TCampoData(QWidget* pai = nullptr);

    // Day, month and four-digit year in that order, one separator between them
    // ("dd/MM/yyyy"); the mask and the text shown follow it.
    void definirFormato(const QString& formato);
    QString formato() const { return formato_; }
    // The format as a person reads it: "dd/mm/aaaa".
    QString formatoLegivel() const;

    void setDate(const QDate& data);
    // The date shown; invalid while the text is not a whole, existing date. Day and month take
    // one or two digits, the year two (this century) or four.
    QDate date() const;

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

    QString formato_;
    QChar separador_;
    QCalendarWidget* calendario_;
    bool selecionarAoSoltar_ = false;
};

} // namespace pe
