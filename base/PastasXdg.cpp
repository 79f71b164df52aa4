#include "base/PastasXdg.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pe::xdg {

namespace {

// A real folder (no link), owned by the caller, closed to everyone else: what Qt accepts.
bool pastaPrivada(const QByteArray& caminho) {
    struct stat estado {};
    return caminho.startsWith('/') && ::lstat(caminho.constData(), &estado) == 0 &&
           S_ISDIR(estado.st_mode) && estado.st_uid == ::geteuid() &&
           (estado.st_mode & 07777) == 0700;
}

// `caminho` made when missing (its parents too, private) and answered when private.
bool garantirPastaPrivada(const QByteArray& caminho) {
    const qsizetype barra = caminho.lastIndexOf('/');
    if (barra > 0) {
        const QByteArray pai = caminho.left(barra);
        struct stat estado {};
        if (::stat(pai.constData(), &estado) != 0 && !garantirPastaPrivada(pai))
            return false;
    }
    if (::mkdir(caminho.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return pastaPrivada(caminho);
}

} // namespace

QString pastaPessoal() {
    const QString home = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(home))
        return QDir::cleanPath(home);
    if (const passwd* conta = ::getpwuid(::geteuid());
        conta && conta->pw_dir && conta->pw_dir[0] == '/')
        return QDir::cleanPath(QFile::decodeName(conta->pw_dir));
    return QStringLiteral("/");
}

QString pastaBase(const char* variavel, const QString& padrao) {
    const QString valor = qEnvironmentVariable(variavel);
    if (QDir::isAbsolutePath(valor))
        return QDir::cleanPath(valor);
    return QDir::cleanPath(pastaPessoal() + QLatin1Char('/') + padrao);
}

void prepararPastaExecucao() {
    if (pastaPrivada(qgetenv("XDG_RUNTIME_DIR")))
        return;
    const QByteArray uid = QByteArray::number(static_cast<qulonglong>(::geteuid()));
    const QByteArray usual = QFile::encodeName(QDir::tempPath()) + "/runtime-" + uid;
    // Another user may have taken the usual name in the shared folder: the user's own cache
    // then holds the one folder every later run reuses.
    const QByteArray propria =
        QFile::encodeName(pastaBase("XDG_CACHE_HOME", QStringLiteral(".cache"))) +
        "/preembarque/runtime-" + uid;
    for (const QByteArray& pasta : {usual, propria}) {
        if (garantirPastaPrivada(pasta)) {
            qputenv("XDG_RUNTIME_DIR", pasta);
            return;
        }
    }
    // Neither could serve (a home that cannot be written): a fresh folder, gone at exit.
    static QByteArray temporaria;
    temporaria = usual + "-XXXXXX";
    if (!::mkdtemp(temporaria.data()))
        return;
    qputenv("XDG_RUNTIME_DIR", temporaria);
    std::atexit([] { ::rmdir(temporaria.constData()); });
}

} // namespace pe::xdg
