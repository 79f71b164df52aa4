// preembarque: the module's main jobs without the host, for people and scripts. Each
// subcommand is one entry of the table in Comandos.cpp, implemented in its own Comando*.cpp.

#include "Versao.h"
#include "tools/preembarque/Comandos.h"

#include "base/Idioma.h"
#include "base/PastasXdg.h"
#include "session/Conexao.h"

#include <QGuiApplication>
#include <QStringDecoder>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A descriptor 0, 1 or 2 closed by the caller would be taken by the next file opened (a
// database, an output file) and written into as standard output. Each gets a stand-in that
// fails every write, so a closed standard output reads as an error.
void reservarDescritoresPadrao() {
    for (int descritor = STDIN_FILENO; descritor <= STDERR_FILENO; ++descritor) {
        if (::fcntl(descritor, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int substituto = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (substituto >= 0 && substituto != descritor) {
            ::dup2(substituto, descritor);
            ::close(substituto);
        }
    }
}

// Whatever the command wrote with stdio must have reached standard output too.
int fecharSaidaPadrao(int status) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status;
    if (status == 0)
        std::fprintf(stderr, "preembarque: não foi possível gravar na saída padrão: %s\n",
                     std::strerror(errno));
    return status == 0 ? 1 : status;
}

// Qt reads the arguments as UTF-8 and turns bytes that are not into U+FFFD: a Latin-1 file
// name from an old script would be written under another name. The first such argument, or 0.
int argumentoForaDoUtf8(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        QStringDecoder utf8(QStringConverter::Utf8);
        static_cast<void>(QString(utf8.decode(QByteArrayView(argv[i]))));
        if (utf8.hasError())
            return i;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    reservarDescritoresPadrao();
    // Reports need fonts, not a display: without one the offscreen platform serves.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Outside a desktop session Qt would complain about the runtime folder on standard error,
    // where an error must stay the only line.
    pe::xdg::prepararPastaExecucao();
    // Each command exits right after a failure: nothing is reopened "on the next use".
    pe::Conexao::anunciarReabertura(false);
    const int foraDoUtf8 = argumentoForaDoUtf8(argc, argv);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("preembarque"));
    // Help and option errors of Qt's own in Portuguese, dates in pt_BR, whatever the locale.
    const auto traducao = pe::idioma::instalarTraducaoQt();
    QLocale::setDefault(pe::idioma::localeInterface());
    if (foraDoUtf8 != 0) {
        std::fprintf(stderr,
                     "preembarque: o argumento %d não está em UTF-8; use nomes em UTF-8\n\n%s",
                     foraDoUtf8, qUtf8Printable(pe::ferramenta::usoPrograma()));
        return 2;
    }
    const QStringList argumentos = QCoreApplication::arguments();
    const QString comando = argumentos.value(1);
    if (comando == QLatin1String("--ajuda") || comando == QLatin1String("ajuda") ||
        comando == QLatin1String("--help") || comando == QLatin1String("-h") ||
        comando == QLatin1String("help")) {
        std::fputs(qUtf8Printable(pe::ferramenta::usoPrograma()), stdout);
        return fecharSaidaPadrao(0);
    }
    if (comando == QLatin1String("--versao") || comando == QLatin1String("--version")) {
        std::fputs("preembarque " PE_VERSAO "\n", stdout);
        return fecharSaidaPadrao(0);
    }
    if (const pe::ferramenta::Comando* c = pe::ferramenta::comandoChamado(comando))
        return fecharSaidaPadrao(c->executar(argumentos));
    // A wrong call: what is wrong, then the usage, and the status 2.
    const QString erro = comando.isEmpty()
                             ? QStringLiteral("falta o comando")
                             : QStringLiteral("comando desconhecido: %1").arg(comando);
    std::fputs(
        qUtf8Printable(
            QStringLiteral("preembarque: %1\n\n%2").arg(erro, pe::ferramenta::usoPrograma())),
        stderr);
    return 2;
}
