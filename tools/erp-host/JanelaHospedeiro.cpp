#include "JanelaHospedeiro.h"

#include "Versao.h"
#include "session/TextoLogin.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

namespace erphost {

namespace {

// The password in an address's user information (scheme://user:PASSWORD@host/...): its
// position in `endereco` and length, or a negative position when there is none.
QPair<qsizetype, qsizetype> senhaNoEndereco(const QString& endereco) {
    const qsizetype esquema = endereco.indexOf(QLatin1String("://"));
    if (esquema < 0)
        return {-1, 0};
    const qsizetype inicio = esquema + 3;
    qsizetype fim = endereco.indexOf(u'/', inicio);
    if (fim < 0)
        fim = endereco.size();
    const qsizetype arroba = endereco.lastIndexOf(u'@', fim - 1);
    if (arroba < inicio)
        return {-1, 0};
    const qsizetype doisPontos = endereco.indexOf(u':', inicio);
    if (doisPontos < 0 || doisPontos > arroba)
        return {-1, 0};
    return {doisPontos, arroba - doisPontos};
}

QString programaPesquisasDemo() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/pesquisa-demo");
}

} // namespace

JanelaHospedeiro::JanelaHospedeiro(const QString& caminhoModulo, QWidget* parent)
    : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("ERP (hospedeiro do módulo de pré-embarque)"));
    setMinimumWidth(520);

    auto* central = new QWidget(this);
    auto* coluna = new QVBoxLayout(central);

    auto* grupoLogin = new QGroupBox(QStringLiteral("Login do banco de dados"), central);
    auto* formulario = new QFormLayout(grupoLogin);
    servidor_ = new QLineEdit(grupoLogin);
    servidor_->setObjectName(QStringLiteral("servidor"));
    servidor_->setPlaceholderText(
        QStringLiteral("postgresql://localhost:5432/erp ou sqlite:erp.sqlite"));
    usuario_ = new QLineEdit(grupoLogin);
    usuario_->setObjectName(QStringLiteral("usuario"));
    senha_ = new QLineEdit(grupoLogin);
    senha_->setObjectName(QStringLiteral("senha"));
    senha_->setEchoMode(QLineEdit::Password);
    empresaPadrao_ = new QLineEdit(grupoLogin);
    empresaPadrao_->setObjectName(QStringLiteral("empresaPadrao"));
    conectar_ = new QPushButton(QStringLiteral("Conectar (DBSyncXE)"), grupoLogin);
    conectar_->setObjectName(QStringLiteral("conectar"));
    formulario->addRow(QStringLiteral("Servidor:"), servidor_);
    formulario->addRow(QStringLiteral("Usuário:"), usuario_);
    formulario->addRow(QStringLiteral("Senha:"), senha_);
    formulario->addRow(QStringLiteral("Empresa padrão:"), empresaPadrao_);
    formulario->addRow(conectar_);
    coluna->addWidget(grupoLogin);

    auto* grupoEmpresa = new QGroupBox(QStringLiteral("Empresa"), central);
    auto* linhaEmpresa = new QHBoxLayout(grupoEmpresa);
    empresa_ = new QSpinBox(grupoEmpresa);
    empresa_->setObjectName(QStringLiteral("empresa"));
    empresa_->setRange(0, 9999);
    trocarEmpresa_ = new QPushButton(QStringLiteral("Trocar empresa (SetEmpresa)"), grupoEmpresa);
    trocarEmpresa_->setObjectName(QStringLiteral("trocarEmpresa"));
    linhaEmpresa->addWidget(empresa_);
    linhaEmpresa->addWidget(trocarEmpresa_);
    coluna->addWidget(grupoEmpresa);

    auto* grupoRelatorio = new QGroupBox(QStringLiteral("Relatórios"), central);
    auto* linhaRelatorio = new QHBoxLayout(grupoRelatorio);
    r213Modal_ = new QPushButton(QStringLiteral("R213 modal"), grupoRelatorio);
    r213Modal_->setObjectName(QStringLiteral("r213Modal"));
    r213NaoModal_ = new QPushButton(QStringLiteral("R213 modeless"), grupoRelatorio);
    r213NaoModal_->setObjectName(QStringLiteral("r213NaoModal"));
    linhaRelatorio->addWidget(r213Modal_);
    linhaRelatorio->addWidget(r213NaoModal_);
    coluna->addWidget(grupoRelatorio);

    encerrar_ = new QPushButton(QStringLiteral("Encerrar módulo (LibExit)"), central);
    encerrar_->setObjectName(QStringLiteral("encerrar"));
    coluna->addWidget(encerrar_);
    coluna->addStretch();
    setCentralWidget(central);

    QMenu* ferramentas = menuBar()->addMenu(QStringLiteral("&Ferramentas"));
    pesquisasDemo_ = ferramentas->addAction(QStringLiteral("Pesquisas de demonstração..."));
    pesquisasDemo_->setObjectName(QStringLiteral("pesquisasDemo"));
    pesquisasDemo_->setEnabled(QFileInfo(programaPesquisasDemo()).isExecutable());
    connect(pesquisasDemo_, &QAction::triggered, this, [this] { abrirPesquisasDemo(); });

    situacao_ = new QLabel(this);
    situacao_->setObjectName(QStringLiteral("situacao"));
    statusBar()->addWidget(situacao_, 1);
    auto* versao = new QLabel(QStringLiteral("preembarque " PE_VERSAO), this);
    versao->setObjectName(QStringLiteral("versao"));
    statusBar()->addPermanentWidget(versao);

    connect(conectar_, &QPushButton::clicked, this, &JanelaHospedeiro::conectar);
    // Enter in any field of the login connects, as in a login dialog.
    for (QLineEdit* campo : {servidor_, usuario_, senha_, empresaPadrao_})
        connect(campo, &QLineEdit::returnPressed, conectar_, &QPushButton::click);
    connect(trocarEmpresa_, &QPushButton::clicked, this, &JanelaHospedeiro::trocarEmpresa);
    connect(
        r213Modal_, &QPushButton::clicked, this, [this] { abrirRelatorio(true); });
    connect(r213NaoModal_, &QPushButton::clicked, this, [this] { abrirRelatorio(false); });
    connect(encerrar_, &QPushButton::clicked, this, &JanelaHospedeiro::encerrarModulo);

    try {
        modulo_ = std::make_unique<ModuloCarregado>(caminhoModulo);
    } catch (const std::exception& e) {
        situacao_->setText(QString::fromLocal8Bit(e.what()));
    }
    atualizar();
}

JanelaHospedeiro::~JanelaHospedeiro() = default;

void JanelaHospedeiro::preencherLogin(const QByteArray& texto) {
    const pe::TextoLogin login = pe::lerTextoLogin(texto.constData());
    servidor_->setText(login.valor(QStringLiteral("SERVER NAME")));
    usuario_->setText(login.valor(QStringLiteral("USER NAME")));
    senha_->setText(login.valor(QStringLiteral("PASSWORD")));
    empresaPadrao_->setText(login.valor(QStringLiteral("DEFAULT COMPANY")));
    separarSenhaDoServidor();
}

// The module uses an address's password only when the login gives none: it moves to the masked
// field then, and is dropped otherwise, so that the Servidor field never shows it.
void JanelaHospedeiro::separarSenhaDoServidor() {
    QString endereco = servidor_->text();
    const auto [posicao, tamanho] = senhaNoEndereco(endereco);
    if (posicao < 0)
        return;
    if (senha_->text().isEmpty())
        senha_->setText(QUrl::fromPercentEncoding(endereco.mid(posicao + 1, tamanho - 1).toUtf8()));
    servidor_->setText(endereco.remove(posicao, tamanho));
}

QByteArray JanelaHospedeiro::textoLogin() const {
    QString texto = QStringLiteral("SERVER NAME=") + servidor_->text() +
                    QStringLiteral("\r\nUSER NAME=") + usuario_->text() +
                    QStringLiteral("\r\nPASSWORD=") + senha_->text() + QStringLiteral("\r\n");
    if (!empresaPadrao_->text().isEmpty())
        texto +=
            QStringLiteral("DEFAULT COMPANY=") + empresaPadrao_->text() + QStringLiteral("\r\n");
    return texto.toLocal8Bit();
}

void JanelaHospedeiro::conectar() {
    if (!modulo_ || modulo_->encerrado())
        return;
    separarSenhaDoServidor();
    modulo_->DBSyncXE(textoLogin());
    bool ok = false;
    const int empresa = empresaPadrao_->text().toInt(&ok);
    empresa_->setValue(ok ? empresa : 0);
    situacao_->setText(QStringLiteral("DBSyncXE chamada para ") + servidor_->text());
}

void JanelaHospedeiro::trocarEmpresa() {
    if (!modulo_ || modulo_->encerrado())
        return;
    modulo_->SetEmpresa(empresa_->value());
    situacao_->setText(QStringLiteral("SetEmpresa(%1) chamada").arg(empresa_->value()));
}

bool JanelaHospedeiro::abrirRelatorio(bool modal) {
    if (!modulo_ || modulo_->encerrado() || !modulo_->temRelatorio()) {
        situacao_->setText(QStringLiteral("O módulo não oferece Ex_F_RControlePreEmbarqueV3."));
        return false;
    }
    modulo_->Ex_F_RControlePreEmbarqueV3(modal);
    return true;
}

void JanelaHospedeiro::encerrarModulo() {
    modulo_.reset();
    situacao_->setText(QStringLiteral("Módulo encerrado e descarregado."));
    atualizar();
}

void JanelaHospedeiro::definirArquivoLogin(const QString& caminho) {
    arquivoLogin_ = caminho;
}

bool JanelaHospedeiro::abrirPesquisasDemo(const QString& pesquisa) {
    const QString programa = programaPesquisasDemo();
    if (!QFileInfo(programa).isExecutable()) {
        situacao_->setText(QStringLiteral("pesquisa-demo não encontrado em ") + programa);
        return false;
    }
    QStringList argumentos;
    if (!arquivoLogin_.isEmpty())
        argumentos << QStringLiteral("--login") << QFileInfo(arquivoLogin_).absoluteFilePath();
    if (!pesquisa.isEmpty())
        argumentos << QStringLiteral("--pesquisa") << pesquisa;
    const bool iniciado = QProcess::startDetached(programa, argumentos);
    situacao_->setText(iniciado ? QStringLiteral("pesquisa-demo iniciado")
                                : QStringLiteral("Não foi possível iniciar ") + programa);
    return iniciado;
}

void JanelaHospedeiro::atualizar() {
    const bool ativo = modulo_ && !modulo_->encerrado();
    for (QWidget* w : {static_cast<QWidget*>(conectar_), static_cast<QWidget*>(trocarEmpresa_),
                       static_cast<QWidget*>(encerrar_)})
        w->setEnabled(ativo);
    const bool relatorio = ativo && modulo_->temRelatorio();
    r213Modal_->setEnabled(relatorio);
    r213NaoModal_->setEnabled(relatorio);
    if (ativo && situacao_->text().isEmpty())
        situacao_->setText(QStringLiteral("Módulo carregado: ") + modulo_->caminho());
}

void JanelaHospedeiro::closeEvent(QCloseEvent* evento) {
    encerrarModulo();
    evento->accept();
}

} // namespace erphost
