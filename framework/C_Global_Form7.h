#pragma once
// The template window of the module's data windows: standard frame and font, a white tool strip
// at the top for the derived window's buttons, Enter as a field-advancing key, and the services
// that set how data set columns take part in generated update statements.

#include "framework/ConjuntoDados.h"

#include <QDialog>
#include <QStringList>

class QFrame;
class QToolBar;
class QWidget;

namespace pe {

class TCF_Global_Form7 : public QDialog {
    Q_OBJECT
public:
    explicit TCF_Global_Form7(QWidget* parent = nullptr);

    // Sets the flags of each named field exactly and clears its Required mark.
    void SetFlagField(ConjuntoDados& DataSet, const QStringList& Field, FlagsProvedor Flags);
    // Makes the named fields the row key; the list is applied entry by entry, in order.
    void SetFlagKey(ConjuntoDados& DataSet, const QStringList& Keys);

    // Sets the client area size; the window keeps a fixed size.
    void definirAreaCliente(int largura, int altura);

protected:
    // Enter advances like Tab; in a data grid it moves one column to the right instead.
    // Returns true when the key was swallowed.
    virtual bool FormKeyPress(QObject* sender, QKeyEvent* tecla);

    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QToolBar* ToolBar1;
    QWidget* Template_Separator1;
    QFrame* Panel_Separator_1;
    QFrame* Bevel_Panel;

private:
    bool centralizado_ = false;
};

} // namespace pe
