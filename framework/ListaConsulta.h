#pragma once
// The lookup combo box of the parameter windows: a list of "(code) name" entries keyed by a
// number, chosen by typing either the code or the start of the name.

#include <QComboBox>
#include <QElapsedTimer>

namespace pe {

class TListaConsulta : public QComboBox {
    Q_OBJECT
public:
    explicit TListaConsulta(QWidget* pai = nullptr);

    // The entry typed so far: an exact code first (as a number or as the entry shows it, "07"
    // for "( 07)"), then a code starting with it, then a name (after any "(code) " prefix)
    // starting with it, letter case and accents ignored; -1 when none.
    int procurar(const QString& digitado) const;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QString digitado_;
    QElapsedTimer ultimaTecla_;
};

} // namespace pe
