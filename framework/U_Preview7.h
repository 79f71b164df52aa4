#pragma once
// The report preview window: the report engine's page viewer with page navigation around a page
// box, a zoom list, a status line and a context menu whose short-cuts work anywhere in it.

#include <QDialog>
#include <QPointer>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace pe {

class TNumEdit;

namespace relatorio {
class Relatorio;
class TppViewer;
} // namespace relatorio

class TCF_Preview7 : public QDialog {
    Q_OBJECT
public:
    explicit TCF_Preview7(QWidget* parent = nullptr);

    // Shows the report (which stays the caller's) modally; returns when the window closes.
    void Execute(relatorio::Relatorio& Report);

    void FormShow(QObject* Sender);
    void NumEdit1Enter(QObject* Sender);
    void NumEdit1Exit(QObject* Sender);
    void NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void ppViewer1PageChange(QObject* Sender);
    void ppViewer1StatusChange(QObject* Sender);
    void SpeedButton3Click(QObject* Sender);
    void SpeedButton4Click(QObject* Sender);
    void SpeedButton5Click(QObject* Sender);
    void SpeedButton6Click(QObject* Sender);
    void AdrockComboBox1Change(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void Imprime1Click(QObject* Sender);
    void Sair1Click(QObject* Sender);
    void Irparapgina1Click(QObject* Sender);
    void Zoom1Click(QObject* Sender);

    bool executado() const { return Executed; }

    QToolBar* ToolBar1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QWidget* ToolButton7;       // spacer before the groups
    QFrame* Panel4;             // the page and zoom groups
    QFrame* Panel2;             // page group
    QLabel* Label2;             // "Paginação"
    QToolButton* SpeedButton3;  // first page
    QToolButton* SpeedButton4;  // previous page
    TNumEdit* NumEdit1;         // current page number
    QToolButton* SpeedButton5;  // next page
    QToolButton* SpeedButton6;  // last page
    QFrame* Panel3;             // zoom group
    QLabel* Label3;             // "Zoom"
    QComboBox* AdrockComboBox1; // zoom list
    relatorio::TppViewer* ppViewer1;
    QFrame* Panel1; // status line
    QLabel* L_Status;
    QMenu* PopupMenu1; // the viewer's context menu
    QAction* Imprime1;
    QAction* N1; // separator
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* N3;
    QAction* Sair1;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool Executed = false;
};

// The preview window currently open, set by whoever creates one.
extern QPointer<TCF_Preview7> CF_Preview7;

} // namespace pe
