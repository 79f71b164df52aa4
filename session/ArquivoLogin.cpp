#include "session/ArquivoLogin.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pe {

namespace {

// Closes the descriptor on every way out.
class Descritor {
public:
    explicit Descritor(int fd) : fd_(fd) {}
    ~Descritor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

QString textoErrno(int codigo) {
    return QString::fromLocal8Bit(std::strerror(codigo));
}

} // namespace

std::optional<QByteArray> lerArquivoLogin(const QString& caminho, QString& erro) {
    const auto falha = [&caminho, &erro](const QString& motivo) {
        erro = QStringLiteral("não foi possível ler %1: %2").arg(caminho, motivo);
        return std::nullopt;
    };
    // Non-blocking, so that opening a FIFO with no writer returns at once; the type check below
    // refuses it before any read.
    const Descritor arquivo(::open(QFile::encodeName(caminho).constData(),
                                   O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (arquivo.fd() < 0)
        return falha(textoErrno(errno));
    struct stat estado {};
    if (::fstat(arquivo.fd(), &estado) != 0)
        return falha(textoErrno(errno));
    if (S_ISDIR(estado.st_mode))
        return falha(QStringLiteral("é uma pasta, não um arquivo"));
    if (!S_ISREG(estado.st_mode))
        return falha(QStringLiteral("não é um arquivo comum (dispositivo, FIFO ou socket)"));
    const QString excesso =
        QStringLiteral("tem mais de %1 KiB, grande demais para um texto de login")
            .arg(limiteArquivoLogin / 1024);
    if (estado.st_size > limiteArquivoLogin)
        return falha(excesso);
    // The file may grow after fstat: one byte over the limit is enough to know.
    QByteArray texto(limiteArquivoLogin + 1, Qt::Uninitialized);
    qint64 lidos = 0;
    while (lidos < texto.size()) {
        const ssize_t n = ::read(arquivo.fd(), texto.data() + lidos, size_t(texto.size() - lidos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return falha(textoErrno(errno));
        if (n == 0)
            break;
        lidos += n;
    }
    if (lidos > limiteArquivoLogin)
        return falha(excesso);
    texto.truncate(lidos);
    return texto;
}

} // namespace pe
