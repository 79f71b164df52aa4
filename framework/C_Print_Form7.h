#pragma once
// The base of report parameter windows: preview, print and close buttons, a print dialog, a
// (detached) context menu with the same commands, and the guard that keeps two report commands
// from running at once. Tests reach the controls by their object names.

#include "framework/C_Global_Form7.h"

#include <functional>
#include <map>
#include <memory>

class QAbstractButton;
class QPrintDialog;
class QPrinter;
class QToolButton;

namespace pe {

namespace relatorio {
class Relatorio;
}

// A bound event handler that takes the sender, as window definitions bind them.
using EventoNotificacao = std::function<void(QObject* sender)>;

class TCF_Print_Form7 : public TCF_Global_Form7 {
    Q_OBJECT
public:
    explicit TCF_Print_Form7(QWidget* parent = nullptr);
    ~TCF_Print_Form7() override;

    // The event binding of a button's click. A derived window binds its handlers in its
    // constructor; FormCreate then captures them behind the guard.
    void vincularClique(QAbstractButton* botao, EventoNotificacao manipulador);

    // Runs once, after the whole window (derived part included) is built: see criarJanela.
    void FormCreate(QObject* Sender);

    virtual void B_VisualizaClick(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void Visualiza1Click(QObject* Sender);
    void Imprime1Click(QObject* Sender);
    void Sair1Click(QObject* Sender);
    void B_ConfiguraClick(QObject* Sender);
    void ToolButton6Click(QObject* Sender); // closes the window

    // Shows the report in a preview window, modally; returns when the preview closes.
    void Preview(QObject* Sender, relatorio::Relatorio& Report);

protected:
    // The two report buttons: a derived window binds its run to them and tells one from the
    // other by the sender.
    QToolButton* B_Visualiza;
    QToolButton* B_Imprime;

private:
    void dispararClique(QAbstractButton* botao);
    void guarda(const EventoNotificacao& filho, QObject* Sender);

    QToolButton* B_Sair;
    // Built on first use: no window of this module asks for it.
    std::unique_ptr<QPrinter> impressora_;
    std::unique_ptr<QPrintDialog> PrintDialog1;
    std::map<QAbstractButton*, EventoNotificacao> ligacoes_;
    bool BotaoClicado = false;
    EventoNotificacao EventoVisualizaFilho;
    EventoNotificacao EventoImprimeFilho;
};

// Creates a report parameter window and runs its FormCreate once its constructors (the base's
// and the derived window's, which bind the handlers) have run.
template <typename Janela, typename... Argumentos>
std::unique_ptr<Janela> criarJanela(Argumentos&&... argumentos) {
    auto janela = std::make_unique<Janela>(std::forward<Argumentos>(argumentos)...);
    janela->FormCreate(janela.get());
    return janela;
}

} // namespace pe
