// preembarque: the module's main jobs without the host, for people and scripts. Each
// subcommand is one entry of the table in Comandos.cpp, implemented in its own Comando*.cpp.

#include "Versao.h"
#include "tools/preembarque/Comandos.h"

#include "base/Idioma.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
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

// Outside a desktop session there is no runtime folder; Qt would make one and say so on
// standard error, where an error must stay the only line. The usual folder serves when it is a
// real folder of ours, private already; anything else there (a link, someone else's folder) is
// left alone for a fresh private folder.
QByteArray pastaExecucao() {
    const QByteArray usual = QFile::encodeName(QDir::tempPath()) + "/runtime-" +
                             QByteArray::number(static_cast<qulonglong>(::getuid()));
    if (::mkdir(usual.constData(), 0700) == 0 || errno == EEXIST) {
        struct stat estado {};
        if (::lstat(usual.constData(), &estado) == 0 && S_ISDIR(estado.st_mode) &&
            estado.st_uid == ::getuid() && (estado.st_mode & 07777) == 0700)
            return usual;
    }
    QByteArray modelo = usual + "-XXXXXX";
    return ::mkdtemp(modelo.data()) ? modelo : QByteArray();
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

} // namespace

int main(int argc, char* argv[]) {
    reservarDescritoresPadrao();
    // Reports need fonts, not a display: without one the offscreen platform serves.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray pasta = pastaExecucao();
        if (!pasta.isEmpty())
            qputenv("XDG_RUNTIME_DIR", pasta);
    }
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("preembarque"));
    // Help and option errors of Qt's own in Portuguese, dates in pt_BR, whatever the locale.
    const auto traducao = pe::idioma::instalarTraducaoQt();
    QLocale::setDefault(pe::idioma::localeInterface());
    const QStringList argumentos = QCoreApplication::arguments();
    const QString comando = argumentos.value(1);
    if (comando == QLatin1String("--help") || comando == QLatin1String("-h") ||
        comando == QLatin1String("help")) {
        std::fputs(qUtf8Printable(pe::ferramenta::usoPrograma()), stdout);
        return fecharSaidaPadrao(0);
    }
    if (comando == QLatin1String("--version")) {
        std::fputs("preembarque " PE_VERSAO "\n", stdout);
        return fecharSaidaPadrao(0);
    }
    for (const pe::ferramenta::Comando& c : pe::ferramenta::comandos())
        if (comando == c.descricao().nome)
            return fecharSaidaPadrao(c.executar(argumentos));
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
