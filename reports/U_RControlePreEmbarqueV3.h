#pragma once
// The R213 parameter window: company, invoicing date, slaughter destination and order, then a
// preview on screen or a print of the pre-shipment control report.

#include "framework/C_Print_Form7.h"
#include "reports/DadosR213.h"

#include <QDate>

#include <memory>

namespace Ui {
class F_RControlePreEmbarqueV3;
}

namespace pe::r213 {
class RelatorioR213;
}

namespace pe {

class TF_RControlePreEmbarqueV3 : public TCF_Print_Form7 {
    Q_OBJECT
public:
    // The queries run on `conexao`, the session connection; after it is gone (LibExit) the
    // window stays and answers a run with a message.
    explicit TF_RControlePreEmbarqueV3(Conexao& conexao, QWidget* parent = nullptr);
    ~TF_RControlePreEmbarqueV3() override;

    void FormShow(QObject* Sender);
    void EditPedidoPropertiesChange(QObject* Sender);
    // The run, bound to both report buttons; the sender tells preview from print.
    void B_ImprimeClick(QObject* Sender) override;

    // The order number: whole, 0 (every order) when the field is empty.
    double valorPedido() const;
    // The choices as the run reads them; a missing or invalid one is an error for the user.
    r213::ParametrosR213 parametros() const;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    std::unique_ptr<Ui::F_RControlePreEmbarqueV3> ui;
    r213::DadosR213 dados_;
    std::unique_ptr<r213::RelatorioR213> ppRelatorio;
    bool listasAbertas_ = false;
};

// Opens a new R213 window owned by the module's application window: modal (any `modal` but 0)
// after a check of the server clock against the local one, or modeless at once.
void abrirRControlePreEmbarqueV3(bool modal);

} // namespace pe
