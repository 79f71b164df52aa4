/*
 * Inspects, creates, hashes and locks folders and files of the archive through POSIX calls,
 * because these can look at a link itself instead of following it. Failures that must stop a run
 * are thrown as Erro with the system's reason, while tipoEntrada, sha256Regular and caminhoInterno
 * answer with a value and leave the decision to the caller. criarPastas leans on conferirPasta for
 * the root and for each level below it. TravaPasta holds its claim through an open descriptor, so
 * the claim lasts as long as the object.
 */
#include "reports/arquivo/PastaArquivo.h"

#include "base/Erros.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pe::arquivo {

namespace {

QString causa(int erro) {
    return QString::fromLocal8Bit(std::strerror(erro));
}

// Closes a descriptor when it goes.
struct Descritor {
    int fd = -1;
    ~Descritor() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

const QString TravaPasta::nomeArquivo = QStringLiteral(".preembarque-arquivo.trava");

TipoEntrada tipoEntrada(const QString& caminho) {
    struct stat st {};
    // A failed lstat of whatever cause gives Ausente, so a path that cannot be reached looks the
    // same as one that does not exist.
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0)
        return TipoEntrada::Ausente;
    if (S_ISLNK(st.st_mode))
        return TipoEntrada::Link;
    if (S_ISDIR(st.st_mode))
        return TipoEntrada::Pasta;
    return S_ISREG(st.st_mode) ? TipoEntrada::Regular : TipoEntrada::Especial;
}

void conferirPasta(const QString& caminho) {
    struct stat st {};
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0)
        throw Erro(QStringLiteral("pasta %1 inacessível: %2").arg(caminho, causa(errno)));
    if (S_ISLNK(st.st_mode))
        throw Erro(
            QStringLiteral("%1 é um link: o arquivo só grava em pastas de verdade").arg(caminho));
    if (!S_ISDIR(st.st_mode))
        throw Erro(QStringLiteral("%1 não é uma pasta").arg(caminho));
    if (st.st_uid != ::geteuid())
        throw Erro(QStringLiteral("a pasta %1 pertence a outro usuário (uid %2)")
                       .arg(caminho)
                       .arg(st.st_uid));
    // Mode 0775 is refused, since the group may write and there is no sticky bit; 0755 passes, and
    // so does 1777.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0)
        throw Erro(QStringLiteral("outros usuários podem alterar a pasta %1 (modo %2, sem o bit "
                                  "sticky): use uma pasta só sua (chmod go-w)")
                       .arg(caminho)
                       .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')));
}

void criarPastas(const QString& raiz, const QString& relativa) {
    QString atual = raiz;
    conferirPasta(atual);
    for (const QString& parte : relativa.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        atual = QDir(atual).filePath(parte);
        // An existing entry is no error here: conferirPasta, just below, decides whether it is
        // acceptable. The umask trims 0777, so 022 leaves 0755.
        if (::mkdir(QFile::encodeName(atual).constData(), 0777) != 0 && errno != EEXIST)
            throw Erro(
                QStringLiteral("Não foi possível criar a pasta %1: %2").arg(atual, causa(errno)));
        conferirPasta(atual);
    }
}

QByteArray sha256Regular(const QString& caminho) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer before fstat could reject it.
    Descritor arquivo{::open(QFile::encodeName(caminho).constData(),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    struct stat st {};
    if (arquivo.fd < 0 || ::fstat(arquivo.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    QFile leitura;
    // Descritor stays the owner of the descriptor; if QFile closed it too, it would be closed
    // twice.
    if (!leitura.open(arquivo.fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {};
    QCryptographicHash soma(QCryptographicHash::Sha256);
    if (!soma.addData(&leitura))
        return {};
    return soma.result().toHex();
}

bool caminhoInterno(const QString& caminho) {
    // Only a whole part equal to ".." is refused: "a/../b" fails, "a..b" passes. A NUL would cut
    // the path short in a C call.
    return !caminho.isEmpty() && !QDir::isAbsolutePath(caminho) &&
           !caminho.split(QLatin1Char('/')).contains(QStringLiteral("..")) &&
           !caminho.contains(QChar(u'\0'));
}

TravaPasta::TravaPasta(const QString& pasta) {
    const QString caminho = QDir(pasta).filePath(nomeArquivo);
    descritor_ = ::open(QFile::encodeName(caminho).constData(),
                        O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descritor_ < 0) {
        if (errno == EROFS || errno == EACCES)
            return;
        throw Erro(QStringLiteral("Não foi possível abrir %1: %2").arg(caminho, causa(errno)));
    }
    // LOCK_NB makes a second run fail at once instead of waiting for the first to finish.
    if (::flock(descritor_, LOCK_EX | LOCK_NB) != 0) {
        // errno is kept before close, which may overwrite it.
        const int erro = errno;
        ::close(descritor_);
        descritor_ = -1;
        if (erro == EWOULDBLOCK)
            throw Erro(
                QStringLiteral("outra execução do arquivo está gravando na pasta %1").arg(pasta));
        throw Erro(QStringLiteral("Não foi possível travar %1: %2").arg(caminho, causa(erro)));
    }
}

TravaPasta::~TravaPasta() {
    // Closing the descriptor releases the lock; the lock file itself stays in the folder.
    if (descritor_ >= 0)
        ::close(descritor_);
}

} // namespace pe::arquivo
