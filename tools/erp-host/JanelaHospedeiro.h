#pragma once
// The host's main window: the login form handed to DBSyncXE, the company switch (SetEmpresa),
// the two ways of opening R213, a clean exit (LibExit, then unload) and a menu entry that starts
// the search dialogs' demo program on the same login file.

#include "ModuloCarregado.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace erphost {

class JanelaHospedeiro : public QMainWindow {
    Q_OBJECT
public:
    explicit JanelaHospedeiro(const QString& caminhoModulo, QWidget* parent = nullptr);
    ~JanelaHospedeiro() override;

    // Fills the form from a login text (NAME=VALUE lines); the password stays in its masked field.
    void preencherLogin(const QByteArray& texto);
    void conectar();
    void trocarEmpresa();
    // False when the module is closed or does not export the report window.
    bool abrirRelatorio(bool modal);
    // LibExit and unload; the window then offers only closing.
    void encerrarModulo();
    // The login file the host was started with, handed on to pesquisa-demo.
    void definirArquivoLogin(const QString& caminho);
    // Starts pesquisa-demo (beside this program); false when it is missing or did not start.
    // Starts pesquisa-demo; `pesquisa` ("single" or "multi") opens that dialog at once.
    bool abrirPesquisasDemo(const QString& pesquisa = {});

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    QByteArray textoLogin() const;
    void separarSenhaDoServidor();
    void atualizar();

    std::unique_ptr<ModuloCarregado> modulo_;
    QLineEdit* servidor_ = nullptr;
    QLineEdit* usuario_ = nullptr;
    QLineEdit* senha_ = nullptr;
    QLineEdit* empresaPadrao_ = nullptr;
    QSpinBox* empresa_ = nullptr;
    QPushButton* conectar_ = nullptr;
    QPushButton* trocarEmpresa_ = nullptr;
    QPushButton* r213Modal_ = nullptr;
    QPushButton* r213NaoModal_ = nullptr;
    QPushButton* encerrar_ = nullptr;
    QLabel* situacao_ = nullptr;
    QAction* pesquisasDemo_ = nullptr;
    QString arquivoLogin_;
};

} // namespace erphost
