#include "reports/U_RControlePreEmbarqueV3.h"

#include "ui_U_RControlePreEmbarqueV3.h"

#include "framework/CampoData.h"
#include "framework/DialogoImpressao.h"
#include "framework/LiberacaoAdiada.h"
#include "framework/ObjetosModulo.h"
#include "framework/TratamentoErros.h"
#include "framework/U_Preview7.h"
#include "reports/layout/LayoutR213.h"
#include "session/Global_Library.h"
#include "session/Lookups.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QToolButton>
#include <QWindow>

namespace pe {

namespace {

// The designed width of the two lists.
constexpr int larguraLista = 353;

// A choice the run refuses, with the control that holds it: the focus goes back there, so the
// person corrects it right after reading the message.
class EscolhaInvalida : public Erro {
public:
    EscolhaInvalida(const QString& mensagem, QWidget* campo) : Erro(mensagem), campo_(campo) {}
    QWidget* campo() const { return campo_; }

private:
    QWidget* campo_;
};

// The key of a lookup box as a number; with nothing chosen the run stops with `pedido`, which
// tells the person what to choose.
double chaveNumerica(QComboBox* lista, const QString& pedido) {
    const QVariant chave = lista->currentIndex() >= 0 ? lista->currentData() : QVariant();
    bool ok = false;
    const double valor = chave.toDouble(&ok);
    if (!chave.isValid() || !ok)
        throw EscolhaInvalida(pedido, lista);
    return valor;
}

void preencher(QComboBox* lista, const QList<r213::Linha>& linhas, const QString& chave,
               const QString& descricao) {
    lista->clear();
    for (const r213::Linha& linha : linhas)
        lista->addItem(linha.valor(descricao).toString(), linha.valor(chave).toDouble());
    lista->setCurrentIndex(-1);
}

} // namespace

TF_RControlePreEmbarqueV3::TF_RControlePreEmbarqueV3(Conexao& conexao, QWidget* parent)
    : TCF_Print_Form7(parent), ui(std::make_unique<Ui::F_RControlePreEmbarqueV3>()),
      dados_(conexao),
      ppRelatorio(std::make_unique<r213::RelatorioR213>(r213::logoNaConexao(dados_))) {
    ui->setupUi(this);
    // The base named the window already, and the generated setup keeps a name it finds.
    setObjectName(QStringLiteral("F_RControlePreEmbarqueV3"));
    definirAreaCliente(508, height());
    // It may grow, maximised too, from its designed size on: the two lists widen with it and
    // everything else keeps its place.
    setMinimumSize(size());
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    ui->cxDateEditData->definirFormato(formatoDataCurta());

    ui->EditPedido->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), this));
    connect(ui->EditPedido, &QLineEdit::textChanged, this,
            protegido([this] { EditPedidoPropertiesChange(ui->EditPedido); }));
    // Never left empty: an emptied order number is 0.
    connect(ui->EditPedido, &QLineEdit::editingFinished, this, [this] {
        if (ui->EditPedido->text().isEmpty())
            ui->EditPedido->setText(QStringLiteral("0"));
    });

    // The run answers both report buttons.
    vincularClique(B_Visualiza, [this](QObject* s) { B_ImprimeClick(s); });
}

TF_RControlePreEmbarqueV3::~TF_RControlePreEmbarqueV3() {
    // The dialog hides itself only after this part is gone, and hiding moves the focus out of a
    // field (the order's editingFinished): nothing may reach this part's members any more.
    for (QObject* controle : findChildren<QObject*>())
        controle->disconnect(this);
}

void TF_RControlePreEmbarqueV3::resizeEvent(QResizeEvent* e) {
    TCF_Print_Form7::resizeEvent(e);
    const int folga = width() - minimumWidth();
    for (QComboBox* lista : {ui->DBLookupComboBoxEmpresa, ui->DBLookupComboBox1})
        lista->resize(larguraLista + folga, lista->height());
}

void TF_RControlePreEmbarqueV3::showEvent(QShowEvent* e) {
    // A form filled in from the keyboard: the control with the focus shows its frame from the
    // start, not only after the first Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
    TCF_Print_Form7::showEvent(e);
    if (!e->spontaneous())
        executarProtegido([this] { FormShow(this); });
}

void TF_RControlePreEmbarqueV3::FormShow(QObject*) {
    if (!listasAbertas_) {
        preencher(ui->DBLookupComboBoxEmpresa, r213::listaEmpresas(dados_.conexao()),
                  QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("RAZAO_SOCIAL"));
        preencher(ui->DBLookupComboBox1, r213::listaDestinos(dados_.conexao()),
                  QStringLiteral("ID_DESTINO_ABATE"), QStringLiteral("DESCRICAO"));
        listasAbertas_ = true;
    }
    const int empresa = GetEmpresaAtual();
    ui->DBLookupComboBoxEmpresa->setCurrentIndex(
        ui->DBLookupComboBoxEmpresa->findData(double(empresa)));
    // The list holds only the companies this user may use: say why the field is empty.
    ui->DBLookupComboBoxEmpresa->setPlaceholderText(
        ui->DBLookupComboBoxEmpresa->currentIndex() < 0
            ? QStringLiteral("Empresa %1 desconhecida ou não permitida").arg(empresa)
            : QString());
    ui->cxDateEditData->setDate(QDate::currentDate());
}

double TF_RControlePreEmbarqueV3::valorPedido() const {
    return ui->EditPedido->text().isEmpty() ? 0.0 : ui->EditPedido->text().toDouble();
}

void TF_RControlePreEmbarqueV3::EditPedidoPropertiesChange(QObject*) {
    ui->lbPedido->setVisible(valorPedido() == 0);
}

r213::ParametrosR213 TF_RControlePreEmbarqueV3::parametros() const {
    r213::ParametrosR213 p;
    p.codigoEmpresa =
        chaveNumerica(ui->DBLookupComboBoxEmpresa, QStringLiteral("Informe a empresa."));
    // Never another day than the one shown: a date that is not whole or does not exist stops
    // the run.
    p.data = ui->cxDateEditData->date();
    if (!p.data.isValid())
        throw EscolhaInvalida(
            QStringLiteral("Data Faturamento inválida ou incompleta: digite dia, mês e ano (%1).")
                .arg(ui->cxDateEditData->formatoLegivel()),
            ui->cxDateEditData);
    p.idDestinoAbate =
        chaveNumerica(ui->DBLookupComboBox1, QStringLiteral("Informe o destino de abate."));
    p.sequencialPedido = valorPedido();
    return p;
}

void TF_RControlePreEmbarqueV3::B_ImprimeClick(QObject* Sender) {
    TCF_Print_Form7::B_ImprimeClick(Sender);
    // A missing choice fails here, before any query runs; a database error fails the read,
    // before anything is laid out.
    r213::ParametrosR213 escolha;
    try {
        escolha = parametros();
    } catch (const EscolhaInvalida& e) {
        e.campo()->setFocus(Qt::OtherFocusReason);
        throw;
    }
    ppRelatorio->preparar(dados_.executar(escolha), escolha.codigoEmpresa);
    // Nothing found: say so instead of showing or printing a blank sheet. It is an answer,
    // not a failure.
    if (ppRelatorio->semGrupos()) {
        informar(this, r213::mensagemNenhumEmbarque(escolha));
        return;
    }
    relatorio::Relatorio& report = ppRelatorio->ppRelatorio();
    report.definicao().nomeTrabalho = r213::nomeTrabalhoR213(escolha);
    report.definicao().nomeArquivo = r213::nomeArquivoR213(escolha);
    if (Sender == B_Visualiza) {
        const PonteiroAdiado<TCF_Preview7> previa(new TCF_Preview7(this));
        previa->Execute(report);
    } else if (Sender == B_Imprime) {
        imprimirComDialogo(*report.gerarPaginas(), report.definicao(), this);
    }
}

void abrirRControlePreEmbarqueV3(bool modal) {
    TGlobal_Library* sessao = Global_Library();
    if (!sessao)
        throw Erro(QStringLiteral("O módulo não está carregado."));
    // Nobody could close a modal window that nobody sees: the host would wait forever.
    if (modal && !haTela())
        throw Erro(QStringLiteral("A janela R213 não pode ser aberta em modo modal: não há tela "
                                  "(plataforma %1). Abra-a sem modo.")
                       .arg(QGuiApplication::platformName()));
    auto janela =
        criarJanela<TF_RControlePreEmbarqueV3>(sessao->DBXConnection(), janelaAplicacao());
    // Instants, not wall clocks: a plant's workstation may be in another time zone than the
    // group's central server, and only a wrong clock should be caught.
    const qint64 diferenca = GetInstanteServidor().msecsTo(QDateTime::currentDateTimeUtc());
    if (!modal) {
        // Kept above the host's window that asked for it, as an owned window is.
        if (QWidget* hospedeiro = QApplication::activeWindow();
            hospedeiro && (!janelaAplicacao() || !janelaAplicacao()->isAncestorOf(hospedeiro))) {
            janela->winId();
            janela->windowHandle()->setTransientParent(hospedeiro->windowHandle());
        }
        janela->show();
        // From here on the module's application window owns it, until the module unloads.
        janela.release();
        return;
    }
    if (qAbs(diferenca) > 3 * 3600 * 1000) {
        // No parent: the module's application window is never shown, and a box centred over
        // it would open in the screen's corner; without one it opens in the screen's centre.
        QMessageBox aviso(QMessageBox::Warning, QStringLiteral("Aviso"),
                          QStringLiteral("Data/hora do servidor é muito diferente do computador "
                                         "local."),
                          QMessageBox::Ok);
        aviso.setInformativeText(
            QStringLiteral("A janela do relatório R213 não será aberta. Acerte a data e a hora "
                           "deste computador (ou peça ao responsável que acerte as do servidor) e "
                           "abra o relatório de novo."));
        aviso.exec();
        return;
    }
    janela->exec();
}

} // namespace pe
