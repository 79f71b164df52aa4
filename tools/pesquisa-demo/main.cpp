// pesquisa-demo: the two search dialogs over the demo database, on a session of its own.
//
//   pesquisa-demo [--login FILE] [--pesquisa single|multi]
//
// Without --login, the login file is chosen in a file dialog. The password comes from the login
// file, never from the command line.

#include "JanelaPesquisaDemo.h"
#include "session/LoginConexao.h"

#include "base/Erros.h"
#include "session/Global_Library.h"

#include "base/Idioma.h"
#include "base/PastasXdg.h"
#include "base/Tela.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileDialog>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

namespace {

// Runs an action once, as soon as the window it watches is on the screen. A window manager places
// a window when it maps it; a dialog centred over a window not placed yet would open in the
// screen's corner.
class AoExpor : public QObject {
public:
    explicit AoExpor(std::function<void()> acao) : acao_(std::move(acao)) {}

    bool eventFilter(QObject* alvo, QEvent* evento) override {
        auto* janela = qobject_cast<QWindow*>(alvo);
        if (evento->type() == QEvent::Expose && janela && janela->isExposed() && acao_) {
            // After the exposure is handled, outside this filter.
            QTimer::singleShot(0, this, std::exchange(acao_, nullptr));
        }
        return QObject::eventFilter(alvo, evento);
    }

private:
    std::function<void()> acao_;
};

} // namespace

int main(int argc, char** argv) {
    if (!pe::tela::prepararPlataforma(argc, argv, "pesquisa-demo"))
        return 1;
    pe::xdg::prepararPastaExecucao();
    QApplication aplicacao(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pesquisa-demo"));
    // Qt's own texts (help, dialogs, calendar) in Portuguese, dates in pt_BR, whatever the locale.
    const auto traducao = pe::idioma::instalarTraducaoQt();
    QLocale::setDefault(pe::idioma::localeInterface());

    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(
        QStringLiteral("Abre as janelas de pesquisa sobre o banco de demonstração."));
    opcoes.addHelpOption();
    const QCommandLineOption login(
        QStringLiteral("login"),
        QStringLiteral("Arquivo com o texto de login (linhas NOME=VALOR)."),
        QStringLiteral("ARQUIVO"));
    const QCommandLineOption pesquisa(
        QStringLiteral("pesquisa"),
        QStringLiteral("Abre uma pesquisa ao iniciar: single ou multi."), QStringLiteral("TIPO"));
    opcoes.addOptions({login, pesquisa});
    opcoes.process(aplicacao);

    const QString tipo = opcoes.value(pesquisa);
    if (opcoes.isSet(pesquisa) && tipo != QLatin1String("single") &&
        tipo != QLatin1String("multi")) {
        std::fprintf(stderr, "pesquisa-demo: --pesquisa aceita single ou multi\n");
        return 2;
    }
    const QString arquivoLogin =
        opcoes.isSet(login)
            ? opcoes.value(login)
            : QFileDialog::getOpenFileName(nullptr, QStringLiteral("Texto de login"));
    if (arquivoLogin.isEmpty())
        return 0;

    pe::TGlobal_Library sessao;
    pe::definirGlobal_Library(&sessao);
    struct Limpeza {
        ~Limpeza() { pe::definirGlobal_Library(nullptr); }
    } limpeza;
    try {
        pe::abrirComArquivoLogin(sessao.DBXConnection(), arquivoLogin);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pesquisa-demo: %s\n", e.what());
        return 1;
    }

    pesquisademo::JanelaPesquisaDemo janela(sessao.DBXConnection());
    std::optional<AoExpor> abrirPesquisa;
    if (opcoes.isSet(pesquisa))
        abrirPesquisa.emplace([&janela, tipo] {
            if (tipo == QLatin1String("single"))
                janela.pesquisaSimples();
            else
                janela.pesquisaMultipla();
        });
    // In the screen's centre, where the person started it from, not where a window manager
    // puts a window it was told nothing about (often the top-left corner).
    if (const QScreen* tela = janela.screen()) {
        janela.adjustSize();
        QRect quadro(QPoint(), janela.size());
        quadro.moveCenter(tela->availableGeometry().center());
        janela.move(quadro.topLeft());
    }
    janela.show();
    if (abrirPesquisa)
        janela.windowHandle()->installEventFilter(&*abrirPesquisa);
    return QApplication::exec();
}
