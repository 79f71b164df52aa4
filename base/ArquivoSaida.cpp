#include "base/ArquivoSaida.h"

#include "base/Erros.h"

#include <QDir>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace pe {

namespace {

// The kernel's own limit on the links followed in one path.
constexpr int maximoLinks = 40;

struct Destino {
    QByteArray caminho;
    // Reached through a /proc link (/dev/stdout, /dev/fd/N): only the kernel can follow it.
    bool viaProc = false;
};

Erro falha(const QString& caminho, const QString& motivo) {
    return Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, motivo));
}

QString textoErrno(int numero) {
    return QString::fromLocal8Bit(std::strerror(numero));
}

QByteArray juntar(const QByteArray& pasta, const QByteArray& nome) {
    return pasta.endsWith('/') ? QByteArray(pasta + nome) : QByteArray(pasta + '/' + nome);
}

QByteArray pai(const QByteArray& caminho) {
    const qsizetype barra = caminho.lastIndexOf('/');
    return barra <= 0 ? QByteArray("/") : caminho.left(barra);
}

bool ehProc(const QByteArray& pasta) {
    struct statfs sistema {};
    return ::statfs(pasta.constData(), &sistema) == 0 && sistema.f_type == PROC_SUPER_MAGIC;
}

bool pastaCompartilhada(const struct stat& pasta) {
    return (pasta.st_mode & S_ISVTX) && (pasta.st_mode & S_IWOTH);
}

// In a sticky folder that everyone may write, a FIFO or a device belongs to whoever made it:
// one made by another user (a pipe that user reads) is refused, as that user's links are.
void exigirDoDonoEmPastaCompartilhada(const QString& caminho, const QByteArray& real,
                                      const struct stat& estado) {
    struct stat pasta {};
    if (::stat(pai(real).constData(), &pasta) != 0)
        throw falha(caminho, textoErrno(errno));
    if (pastaCompartilhada(pasta) && estado.st_uid != ::geteuid() && estado.st_uid != pasta.st_uid)
        throw falha(caminho, QStringLiteral("%1 pertence a outro usuário numa pasta "
                                            "compartilhada e não é usado")
                                 .arg(QFile::decodeName(real)));
}

// Follows the links of `caminho` one component at a time, as open() would, and answers the
// path with no link left in it.
Destino resolver(const QString& caminho) {
    const QByteArray bruto = QFile::encodeName(caminho);
    QList<QByteArray> resto = bruto.split('/');
    QByteArray feito =
        bruto.startsWith('/') ? QByteArray("/") : QFile::encodeName(QDir::currentPath());
    int links = 0;
    while (!resto.isEmpty()) {
        const QByteArray parte = resto.takeFirst();
        if (parte.isEmpty() || parte == ".")
            continue;
        if (parte == "..") {
            feito = pai(feito);
            continue;
        }
        const QByteArray proximo = juntar(feito, parte);
        struct stat link {};
        if (::lstat(proximo.constData(), &link) != 0 || !S_ISLNK(link.st_mode)) {
            feito = proximo;
            continue;
        }
        struct stat pasta {};
        if (::stat(feito.constData(), &pasta) != 0)
            throw falha(caminho, textoErrno(errno));
        if (pastaCompartilhada(pasta) && link.st_uid != ::geteuid() && link.st_uid != pasta.st_uid)
            throw falha(caminho,
                        QStringLiteral("o link simbólico %1 pertence a outro usuário numa pasta "
                                       "compartilhada e não é seguido")
                            .arg(QFile::decodeName(proximo)));
        if (++links > maximoLinks)
            throw falha(caminho, textoErrno(ELOOP));
        if (ehProc(feito)) {
            resto.prepend(proximo);
            return {resto.join('/'), true};
        }
        QByteArray alvo(static_cast<qsizetype>(link.st_size) + 1, '\0');
        const ssize_t lido = ::readlink(proximo.constData(), alvo.data(), alvo.size());
        if (lido < 0 || lido >= alvo.size())
            throw falha(caminho, textoErrno(lido < 0 ? errno : ENAMETOOLONG));
        alvo.truncate(lido);
        if (alvo.startsWith('/'))
            feito = "/";
        resto = alvo.split('/') + resto;
    }
    return {feito, false};
}

} // namespace

// Qt's file classes lose the cause of a failed write: a write cut short (a disk filling up)
// passes as success, and an error met while writing is cleared when the file closes and read
// back as "Unknown error". So the bytes go to the descriptor here, gathered in blocks, and the
// first failure's errno is kept for the message.
class GravacaoVerificada : public QIODevice {
public:
    explicit GravacaoVerificada(int descritor) : descritor_(descritor) {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }

    // Writes out what is gathered; the errno of the first failed write, or 0.
    int esvaziar() {
        qsizetype feito = 0;
        while (erro_ == 0 && feito < bloco_.size()) {
            const ssize_t n = ::write(descritor_, bloco_.constData() + feito,
                                      static_cast<size_t>(bloco_.size() - feito));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                falhar(n < 0 ? errno : EIO);
            else
                feito += n;
        }
        bloco_.clear();
        return erro_;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* dados, qint64 tamanho) override {
        if (erro_ != 0)
            return -1;
        bloco_.append(dados, static_cast<qsizetype>(tamanho));
        if (bloco_.size() >= tamanhoBloco && esvaziar() != 0)
            return -1;
        return tamanho;
    }

private:
    static constexpr qsizetype tamanhoBloco = 64 * 1024;

    void falhar(int numero) {
        erro_ = numero;
        setErrorString(textoErrno(numero));
    }

    int descritor_;
    QByteArray bloco_;
    int erro_ = 0;
};

ArquivoSaida::~ArquivoSaida() = default;

ArquivoSaida::ArquivoSaida(const QString& caminho) : caminho_(caminho) {
    if (caminho.isEmpty())
        throw Erro(QStringLiteral("Nenhum arquivo de saída foi informado."));
    const Destino destino = resolver(caminho);
    struct stat estado {};
    const int resultado = destino.viaProc ? ::stat(destino.caminho.constData(), &estado)
                                          : ::lstat(destino.caminho.constData(), &estado);
    if (resultado != 0 && errno != ENOENT)
        throw falha(caminho, textoErrno(errno));
    if (resultado != 0 || (S_ISREG(estado.st_mode) && !destino.viaProc)) {
        salvo_ = std::make_unique<QSaveFile>(QFile::decodeName(destino.caminho));
        if (!salvo_->open(QIODevice::WriteOnly)) {
            // The file is replaced by a new one beside it: the folder is what must be writable.
            const QByteArray pasta = pai(destino.caminho);
            if (::access(pasta.constData(), W_OK) != 0)
                throw falha(caminho, QStringLiteral("a pasta %1 não permite criar arquivos (%2)")
                                         .arg(QFile::decodeName(pasta), textoErrno(errno)));
            throw falha(caminho, salvo_->errorString());
        }
        gravacao_ = std::make_unique<GravacaoVerificada>(salvo_->handle());
        return;
    }
    const bool regularViaProc = S_ISREG(estado.st_mode);
    if (!S_ISCHR(estado.st_mode) && !S_ISFIFO(estado.st_mode) && !regularViaProc)
        throw falha(caminho, QStringLiteral("não é um arquivo comum, um dispositivo de "
                                            "caracteres nem um FIFO"));
    if (!destino.viaProc)
        exigirDoDonoEmPastaCompartilhada(caminho, destino.caminho, estado);
    // Never blocks on a FIFO that nobody reads; a file behind /proc (a redirected standard
    // output) is appended to, as the shell opened it.
    const int modo = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK |
                     (destino.viaProc ? 0 : O_NOFOLLOW) | (regularViaProc ? O_APPEND : 0);
    const int descritor = ::open(destino.caminho.constData(), modo);
    if (descritor < 0)
        throw falha(caminho, errno == ENXIO ? QStringLiteral("nenhum processo lê o FIFO")
                                            : textoErrno(errno));
    direto_ = std::make_unique<QFile>();
    if (!direto_->open(descritor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descritor);
        throw falha(caminho, direto_->errorString());
    }
    struct stat aberto {};
    if (::fstat(descritor, &aberto) != 0 || (aberto.st_mode & S_IFMT) != (estado.st_mode & S_IFMT))
        throw falha(caminho, QStringLiteral("o arquivo mudou enquanto era aberto"));
    ::fcntl(descritor, F_SETFL, ::fcntl(descritor, F_GETFL) & ~O_NONBLOCK);
    gravacao_ = std::make_unique<GravacaoVerificada>(descritor);
}

QIODevice& ArquivoSaida::dispositivo() {
    return *gravacao_;
}

void ArquivoSaida::confirmar() {
    // A failed write leaves a regular target as it was: the temporary file goes with salvo_.
    if (const int erro = gravacao_->esvaziar())
        throw falha(caminho_, textoErrno(erro));
    if (salvo_) {
        if (!salvo_->commit())
            throw falha(caminho_, salvo_->errorString());
        return;
    }
    direto_->close();
}

} // namespace pe
