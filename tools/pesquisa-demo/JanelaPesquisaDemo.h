#pragma once
// The demo program's window: opens each search dialog over the demo database (products in the
// single-selection dialog, companies with an active flag in the multi-selection one) and shows
// what the dialog returned, also on standard output. The window owns both dialogs and registers
// them as the instances for as long as it lives.

#include <QMainWindow>

class QLabel;
class QPushButton;

namespace pe {
class Conexao;
}

namespace pesquisademo {

class JanelaPesquisaDemo : public QMainWindow {
    Q_OBJECT
public:
    // The statements run in the dialect of `conexao`, the session connection.
    explicit JanelaPesquisaDemo(pe::Conexao& conexao, QWidget* parent = nullptr);
    ~JanelaPesquisaDemo() override;

    void pesquisaSimples();
    void pesquisaMultipla();

private:
    QString sql(const QString& nome) const;
    // Shows what a dialog returned, and prints it on standard output.
    void mostrar(const QString& resultado);

    pe::Conexao& conexao_;
    QPushButton* simples_ = nullptr;
    QPushButton* multipla_ = nullptr;
    QLabel* resultado_ = nullptr;
};

} // namespace pesquisademo
