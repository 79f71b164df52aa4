/*
 * Builds a window with two buttons, each running one search dialog and passing its answer to
 * mostrar. The constructor creates both dialogs as children of the window and registers them
 * globally; the click handlers reach them through those global accessors, not through members. The
 * handlers therefore depend on the registration made here, and the destructor withdraws it before
 * Qt deletes the children. Each statement is looked up by name in the connection's dialect at the
 * moment of the click.
 */
#include "JanelaPesquisaDemo.h"

#include "framework/TratamentoErros.h"
#include "search/C_PesquisaGlobal7.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "session/Conexao.h"
#include "session/Dialeto.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace pesquisademo {

JanelaPesquisaDemo::JanelaPesquisaDemo(pe::Conexao& conexao, QWidget* parent)
    : QMainWindow(parent), conexao_(conexao) {
    setWindowTitle(QStringLiteral("Pesquisas de demonstração"));
    setMinimumWidth(420);

    auto* central = new QWidget(this);
    auto* coluna = new QVBoxLayout(central);
    simples_ = new QPushButton(QStringLiteral("Pesquisa simples (produtos)"), central);
    simples_->setObjectName(QStringLiteral("pesquisaSimples"));
    multipla_ = new QPushButton(QStringLiteral("Pesquisa múltipla (empresas)"), central);
    multipla_->setObjectName(QStringLiteral("pesquisaMultipla"));
    resultado_ = new QLabel(central);
    resultado_->setObjectName(QStringLiteral("resultado"));
    resultado_->setWordWrap(true);
    resultado_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    coluna->addWidget(simples_);
    coluna->addWidget(multipla_);
    coluna->addWidget(resultado_);
    coluna->addStretch();
    setCentralWidget(central);

    // The window as parent gives it ownership of the dialogs; the registration only makes them
    // reachable.
    pe::definirF_PesquisaGlobal7(new pe::TF_PesquisaGlobal7(this));
    pe::definirF_PesquisaGlobal7Report(new pe::TF_PesquisaGlobal7Report(this));

    connect(simples_, &QPushButton::clicked, this, &JanelaPesquisaDemo::pesquisaSimples);
    connect(multipla_, &QPushButton::clicked, this, &JanelaPesquisaDemo::pesquisaMultipla);
}

JanelaPesquisaDemo::~JanelaPesquisaDemo() {
    // The dialogs die with the window: no one may reach them afterwards.
    pe::definirF_PesquisaGlobal7(nullptr);
    // This body runs before the base class destructor, which is what deletes the child dialogs, so
    // the global pointers are cleared while the dialogs still exist.
    pe::definirF_PesquisaGlobal7Report(nullptr);
}

void JanelaPesquisaDemo::mostrar(const QString& resultado) {
    resultado_->setText(resultado);
    std::fputs((resultado + QLatin1Char('\n')).toUtf8().constData(), stdout);
    // Output to a pipe is block-buffered; the flush lets a reading program see each result at
    // once.
    std::fflush(stdout);
}

QString JanelaPesquisaDemo::sql(const QString& nome) const {
    return pe::textoSql(QStringLiteral("/pesquisa-demo"), conexao_.dialeto(), nome);
}

void JanelaPesquisaDemo::pesquisaSimples() {
    pe::executarProtegido([this] {
        // Returns the product's key (field 1), searched by default in its description (field 3)
        // with "Contendo" (operator 3).
        const QVariant chave =
            pe::F_PesquisaGlobal7()->Open(sql(QStringLiteral("Produtos")), 1, 3, 3,
                                          pe::pgStyle::pgWordSearch, QStringLiteral("DESCRICAO"));
        // A null key means that the dialog closed without a choice.
        mostrar(chave.isNull()
                    ? QStringLiteral("Pesquisa simples: nenhum produto escolhido")
                    : QStringLiteral("Pesquisa simples: produto %1").arg(chave.toString()));
    });
}

void JanelaPesquisaDemo::pesquisaMultipla() {
    pe::executarProtegido([this] {
        pe::TF_PesquisaGlobal7Report* dialogo = pe::F_PesquisaGlobal7Report();
        // The same dialog instance serves every click, so its parameters are set again before each
        // Open.
        dialogo->parametrosPesquisa.Sql = sql(QStringLiteral("Empresas"));
        dialogo->parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
        dialogo->parametrosPesquisa.utilizaMultiplasSelecao = true;
        dialogo->ResultField = 0;
        const std::optional<QStringList> empresas = dialogo->Open();
        // Keys "1" and "3" print "empresas 1, 3"; an absent list, unlike an empty one, prints
        // "nenhuma empresa".
        mostrar(empresas ? QStringLiteral("Pesquisa múltipla: empresas %1")
                               .arg(empresas->join(QStringLiteral(", ")))
                         : QStringLiteral("Pesquisa múltipla: nenhuma empresa"));
    });
}

} // namespace pesquisademo
