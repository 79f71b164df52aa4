#pragma once
// The report preview window: the report engine's page viewer with page navigation around a page
// box, a zoom list, a status line and a context menu whose short-cuts work anywhere in it. The
// controls come from U_Preview7.ui under the original form's names; tests find them by those.

#include <QDialog>

#include <memory>

namespace Ui {
class CF_Preview7;
}

namespace pe {

namespace relatorio {
class Relatorio;
} // namespace relatorio

class TCF_Preview7 : public QDialog {
    Q_OBJECT
public:
    explicit TCF_Preview7(QWidget* parent = nullptr);
    ~TCF_Preview7() override;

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

protected:
    void showEvent(QShowEvent* e) override;
    // Keys in the zoom box: Enter goes back to the page box, the others step the zoom there.
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    // The viewer's zoom in the zoom box, also one the list does not hold.
    void mostrarPercentualZoom();
    // The next listed percentage above (or below) the viewer's zoom, applied.
    void passoDeZoom(bool maior);

    std::unique_ptr<Ui::CF_Preview7> ui;
    bool Executed = false;
    bool teclaNoZoom_ = false; // a key in the closed zoom box is being handled
};

} // namespace pe
