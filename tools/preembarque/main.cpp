// preembarque: the module's main jobs without the host, for people and scripts. Each
// subcommand is one entry of the table below, implemented in its own Comando*.cpp.

#include "tools/preembarque/ComandoDb.h"
#include "tools/preembarque/ComandoDemo.h"
#include "tools/preembarque/ComandoR213.h"
#include "tools/preembarque/ComandoSessao.h"

#include "framework/Idioma.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Subcomando {
    const char* nome;
    const char* uso;
    int (*executar)(const QStringList& argumentos);
};

const Subcomando subcomandos[] = {
    {"db", "db create --server S [--demo] [--scale N] [--user NOME]", pe::ferramenta::comandoDb},
    {"session", "session --login ARQUIVO", pe::ferramenta::comandoSessao},
    {"r213",
     "r213 --login ARQUIVO --empresa N --data DD/MM/AAAA --destino N [--pedido N] "
     "(--json ARQUIVO | --csv ARQUIVO | --pdf ARQUIVO | --print)",
     pe::ferramenta::comandoR213},
    {"demo", "demo [--out ARQUIVO]", pe::ferramenta::comandoDemo},
};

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

int uso(FILE* saida) {
    QString texto = QStringLiteral("uso: preembarque COMANDO [opções]\n");
    for (const Subcomando& s : subcomandos)
        texto += QStringLiteral("  preembarque ") + QLatin1String(s.uso) + QLatin1Char('\n');
    std::fputs(texto.toLocal8Bit().constData(), saida);
    return saida == stdout ? 0 : 2;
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
    if (argumentos.size() < 2)
        return uso(stderr);
    const QString comando = argumentos.at(1);
    if (comando == QLatin1String("--help") || comando == QLatin1String("-h") ||
        comando == QLatin1String("help"))
        return fecharSaidaPadrao(uso(stdout));
    for (const Subcomando& s : subcomandos)
        if (comando == QLatin1String(s.nome))
            return fecharSaidaPadrao(s.executar(argumentos));
    std::fprintf(stderr, "preembarque: comando desconhecido: %s\n",
                 comando.toLocal8Bit().constData());
    return uso(stderr);
}
