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
#include <QTextStream>

#include <cstdio>
#include <iterator>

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

int uso(FILE* saida) {
    QString texto = QStringLiteral("uso: preembarque COMANDO [opções]\n");
    for (const Subcomando& s : subcomandos)
        texto += QStringLiteral("  preembarque ") + QLatin1String(s.uso) + QLatin1Char('\n');
    std::fputs(texto.toLocal8Bit().constData(), saida);
    return saida == stdout ? 0 : 2;
}

} // namespace

int main(int argc, char* argv[]) {
    // Reports need fonts, not a display: without one the offscreen platform serves.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Outside a desktop session there is no runtime folder; Qt would make one and say so on
    // standard error, where an error must stay the only line.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString pasta =
            QDir::tempPath() + QStringLiteral("/runtime-") + QString::number(getuid());
        if (QDir().mkpath(pasta) &&
            QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(pasta));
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
        return uso(stdout);
    for (const Subcomando& s : subcomandos)
        if (comando == QLatin1String(s.nome))
            return s.executar(argumentos);
    std::fprintf(stderr, "preembarque: comando desconhecido: %s\n",
                 comando.toLocal8Bit().constData());
    return uso(stderr);
}
