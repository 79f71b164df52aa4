#include "erp/criacao/CriacaoArquivo.h"

#include "base/Erros.h"
#include "erp/MensagemBanco.h"
#include "erp/criacao/CriacaoBanco.h"
#include "erp/criacao/RemocaoAoInterromper.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <stdio.h> // renameat2
#include <unistd.h>

namespace pe::erp {

namespace {

const QStringList sufixosSqlite = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                   QStringLiteral("-journal")};

QString textoErrno(int numero) {
    return QString::fromLocal8Bit(std::strerror(numero));
}

// The temporary file and what SQLite made beside it, removed unless the creation finished.
class Provisorio {
public:
    explicit Provisorio(const QString& pasta, const QString& nome) {
        QByteArray modelo = QFile::encodeName(pasta + QStringLiteral("/.") + nome) + ".XXXXXX";
        const int descritor = ::mkostemp(modelo.data(), O_CLOEXEC);
        if (descritor < 0)
            throw Erro(QStringLiteral("Não foi possível criar o banco em %1: %2")
                           .arg(pasta, textoErrno(errno)));
        ::close(descritor);
        caminho_ = QFile::decodeName(modelo);
        for (const QString& sufixo : sufixosSqlite)
            remocoes_.push_back(std::make_unique<RemocaoAoInterromper>(caminho_ + sufixo));
    }
    ~Provisorio() {
        if (!caminho_.isEmpty())
            for (const QString& sufixo : sufixosSqlite)
                QFile::remove(caminho_ + sufixo);
    }
    Provisorio(const Provisorio&) = delete;
    Provisorio& operator=(const Provisorio&) = delete;

    const QString& caminho() const { return caminho_; }
    void entregue() {
        caminho_.clear();
        remocoes_.clear();
    }

private:
    QString caminho_;
    std::vector<std::unique_ptr<RemocaoAoInterromper>> remocoes_;
};

// What a creation killed outright (SIGKILL, a power cut) left beside `arquivo`: its temporary
// file ".NAME.XXXXXX" and SQLite's files beside it. Only called under the creation lock, so no
// other creation of the same file is running.
void removerRestos(const QFileInfo& arquivo) {
    const QString prefixo = QStringLiteral(".") + arquivo.fileName() + QStringLiteral(".");
    const QDir pasta(arquivo.absolutePath());
    const QStringList nomes =
        pasta.entryList({prefixo + QStringLiteral("*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& nome : nomes) {
        const QString resto = nome.mid(prefixo.size());
        for (const QString& sufixo : sufixosSqlite) {
            if (resto.size() == 6 + sufixo.size() && resto.endsWith(sufixo)) {
                QFile::remove(pasta.filePath(nome));
                break;
            }
        }
    }
}

// Gives the finished file its name, unless something took the name meanwhile.
void renomearSemSubstituir(const QString& de, const QString& para) {
    const QByteArray origem = QFile::encodeName(de);
    const QByteArray destino = QFile::encodeName(para);
    if (::renameat2(AT_FDCWD, origem.constData(), AT_FDCWD, destino.constData(),
                    RENAME_NOREPLACE) == 0)
        return;
    int erro = errno;
    // File systems without the no-replace rename: a hard link also refuses an existing name.
    if (erro == EINVAL || erro == ENOSYS) {
        if (::link(origem.constData(), destino.constData()) == 0) {
            ::unlink(origem.constData());
            return;
        }
        erro = errno;
    }
    if (erro == EEXIST)
        throw Erro(QStringLiteral("o arquivo %1 já existe.").arg(para));
    throw Erro(QStringLiteral("Não foi possível criar o banco %1: %2").arg(para, textoErrno(erro)));
}

} // namespace

TravaCriacao::~TravaCriacao() = default;

TravaCriacao::TravaCriacao(const QString& caminho) : trava_(caminho + QStringLiteral(".lock")) {
    // Ctrl-C or SIGTERM while the lock is held: the lock file goes too.
    const auto travada = [this, &caminho] {
        remocao_ = std::make_unique<RemocaoAoInterromper>(caminho + QStringLiteral(".lock"));
    };
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    // Only a lock whose process has ended is stale, however long a creation takes.
    trava_.setStaleLockTime(0);
    if (trava_.tryLock(0)) {
        travada();
        return;
    }
    if (trava_.error() == QLockFile::LockFailedError) {
        std::fprintf(stderr,
                     "preembarque: outra execução está criando %s; aguardando que termine\n",
                     QFile::encodeName(caminho).constData());
        if (trava_.tryLock(-1)) {
            travada();
            return;
        }
    }
    throw Erro(QStringLiteral("Não foi possível travar %1.lock para criar %1 (%2).")
                   .arg(caminho, trava_.error() == QLockFile::PermissionError
                                     ? QStringLiteral("sem permissão na pasta")
                                     : QStringLiteral("erro desconhecido")));
}

void criarArquivoSqlite(const QString& caminho,
                        const std::function<void(QSqlDatabase banco)>& preencher) {
    if (caminho.isEmpty())
        throw Erro(QStringLiteral("Informe o caminho do arquivo do banco: sqlite:CAMINHO."));
    const QFileInfo arquivo(caminho);
    if (arquivo.exists() || arquivo.isSymLink())
        throw Erro(QStringLiteral("o arquivo %1 já existe.").arg(caminho));
    const QString pasta = arquivo.absolutePath();
    if (!QDir().mkpath(pasta))
        throw Erro(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta));

    removerRestos(arquivo);
    // mkostemp makes the file with mode 600, and SQLite gives its -wal and -shm the same mode.
    Provisorio provisorio(pasta, arquivo.fileName());
    const QString nomeQt = QStringLiteral("criacao_sqlite_") + provisorio.caminho();
    {
        QSqlDatabase banco =
            abrirAdmin(QStringLiteral("sqlite:") + provisorio.caminho(), nomeQt, true);
        struct Fechamento {
            QSqlDatabase& banco;
            ~Fechamento() { banco.close(); }
        } fechamento{banco};
        preencher(banco);
    }
    QSqlDatabase::removeDatabase(nomeQt);
    // The last connection's close moves the log into the file and removes it; a log still there
    // holds rows the file alone would lose.
    if (QFileInfo::exists(provisorio.caminho() + QStringLiteral("-wal")))
        throw Erro(QStringLiteral("Não foi possível concluir o banco %1: o registro de transações "
                                  "não foi incorporado ao arquivo.")
                       .arg(caminho));
    renomearSemSubstituir(provisorio.caminho(), caminho);
    provisorio.entregue();
}

void emUmaTransacao(QSqlDatabase banco, const std::function<void()>& passos) {
    if (!banco.transaction())
        throw Erro(mensagemDe(banco.lastError()));
    try {
        passos();
    } catch (...) {
        banco.rollback();
        throw;
    }
    if (!banco.commit())
        throw Erro(mensagemDe(banco.lastError()));
}

} // namespace pe::erp
