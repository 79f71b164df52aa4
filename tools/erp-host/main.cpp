// erp-host: stands in for the ERP executable. It loads libpreembarque.so with dlopen and calls
// its exports the way the ERP does.
//
//   erp-host [--modulo LIB] [--login FILE [--r213 modal|modeless]] [--pesquisa single|multi]
//            [--captura PNG]
//
// The password is typed into the window or read from the login file, never from the command line.

#include "JanelaHospedeiro.h"
#include "Versao.h"
#include "session/ArquivoLogin.h"

#include "base/Erros.h"
#include "base/Idioma.h"
#include "base/PastasXdg.h"
#include "base/Tela.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

namespace {

// The installed module beside an installed erp-host, else the one of the build tree.
QString moduloPadrao() {
    // applicationDirPath needs the application object, which main constructs before it calls this.
    // cleanPath folds any ".." in the joined path: /opt/x/bin/../lib/m.so is looked up as
    // /opt/x/lib/m.so.
    const QString instalado = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                              QStringLiteral("/" PE_MODULO_INSTALADO));
    return QFileInfo::exists(instalado) ? instalado : QStringLiteral(PE_MODULO_PADRAO);
}

} // namespace

int main(int argc, char** argv) {
    // Runs before QApplication, whose constructor picks the platform plugin; false ends the
    // program with status 1 before any window exists.
    if (!pe::tela::prepararPlataforma(argc, argv, "erp-host"))
        return 1;
    pe::xdg::prepararPastaExecucao();
    QApplication aplicacao(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("erp-host"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PE_VERSAO));
    // Qt's own texts (help, dialogs, calendar) in Portuguese, dates in pt_BR, whatever the locale.
    const auto traducao = pe::idioma::instalarTraducaoQt();
    QLocale::setDefault(pe::idioma::localeInterface());

    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(
        QStringLiteral("Hospedeiro de teste: carrega libpreembarque.so e chama suas exportações."));
    opcoes.addHelpOption();
    opcoes.addVersionOption();
    // moduloPadrao() is evaluated here on every start, and its answer is what value(modulo) gives
    // when --modulo is absent.
    const QCommandLineOption modulo(QStringLiteral("modulo"),
                                    QStringLiteral("Biblioteca do módulo a carregar."),
                                    QStringLiteral("LIB"), moduloPadrao());
    const QCommandLineOption login(
        QStringLiteral("login"),
        QStringLiteral("Arquivo com o texto de login (linhas NOME=VALOR); conecta ao iniciar."),
        QStringLiteral("ARQUIVO"));
    const QCommandLineOption r213(QStringLiteral("r213"),
                                  QStringLiteral("Abre o R213 depois do login: modal ou modeless."),
                                  QStringLiteral("MODO"));
    const QCommandLineOption pesquisa(
        QStringLiteral("pesquisa"),
        QStringLiteral("Abre uma pesquisa de demonstração (pesquisa-demo): single ou multi."),
        QStringLiteral("TIPO"));
    const QCommandLineOption captura(
        QStringLiteral("captura"),
        QStringLiteral("Grava uma imagem da janela principal e encerra."), QStringLiteral("PNG"));
    opcoes.addOptions({modulo, login, r213, pesquisa, captura});
    // process() itself ends the program for --help, --version or an unknown option, so the code
    // below sees only arguments that parsed.
    opcoes.process(aplicacao);

    const QString modo = opcoes.value(r213);
    // An absent option has an empty value, so isSet comes first: without it, a start lacking
    // --r213 would be refused. This check and the next end with status 2 before the window is
    // made.
    if (opcoes.isSet(r213) && modo != QLatin1String("modal") && modo != QLatin1String("modeless")) {
        std::fprintf(stderr, "erp-host: --r213 aceita modal ou modeless\n");
        return 2;
    }

    const QString tipoPesquisa = opcoes.value(pesquisa);
    if (opcoes.isSet(pesquisa) && tipoPesquisa != QLatin1String("single") &&
        tipoPesquisa != QLatin1String("multi")) {
        std::fprintf(stderr, "erp-host: --pesquisa aceita single ou multi\n");
        return 2;
    }

    erphost::JanelaHospedeiro janela(opcoes.value(modulo));
    janela.show();

    if (opcoes.isSet(login)) {
        QString erro;
        // The window is already showing, but conectar() is reached only after the file was read
        // and preencherLogin accepted its text; either failure leaves with status 1.
        const std::optional<QByteArray> texto = pe::lerArquivoLogin(opcoes.value(login), erro);
        if (!texto) {
            std::fprintf(stderr, "erp-host: %s\n", qPrintable(erro));
            return 1;
        }
        try {
            janela.preencherLogin(*texto);
        } catch (const pe::Erro& e) {
            std::fprintf(stderr, "erp-host: %s: %s\n", qPrintable(opcoes.value(login)),
                         qPrintable(e.mensagem()));
            return 1;
        }
        // Remembered only once the text was accepted, and before pesquisa-demo is started further
        // down, which is handed this file.
        janela.definirArquivoLogin(opcoes.value(login));
        janela.conectar();
        // A zero timer fires once exec() runs, so the report opens with the event loop alive.
        // Without --login this point is not reached and --r213 opens nothing.
        if (opcoes.isSet(r213))
            QTimer::singleShot(0, &janela, [&janela, modo] {
                if (!janela.abrirRelatorio(modo == QLatin1String("modal")))
                    std::fprintf(stderr, "erp-host: o módulo não abre o R213\n");
            });
    }
    // A failed start is only reported; the host goes on running.
    if (opcoes.isSet(pesquisa) && !janela.abrirPesquisasDemo(tipoPesquisa))
        std::fprintf(stderr, "erp-host: não foi possível iniciar pesquisa-demo\n");
    if (opcoes.isSet(captura)) {
        const QString arquivo = opcoes.value(captura);
        // The picture is taken 200 ms into the loop, after the zero timer above is due. The window
        // is closed even when the save failed, so an unwritable path does not keep a scripted run
        // open.
        QTimer::singleShot(200, &janela, [&janela, arquivo] {
            if (!janela.grab().save(arquivo))
                std::fprintf(stderr, "erp-host: não foi possível gravar %s\n", qPrintable(arquivo));
            janela.close();
        });
    }
    return QApplication::exec();
}
