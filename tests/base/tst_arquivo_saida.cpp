// Output files: devices and FIFOs are written into, never replaced; links left by another user
// in a shared sticky folder are not followed; a regular file is replaced whole or not at all.

#include "base/ArquivoSaida.h"
#include "base/Erros.h"

#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Someone else: the owner given to the other user's links.
constexpr uid_t outroUsuario = 65534;

bool gravar(const QString& caminho, const QByteArray& conteudo, QString* erro = nullptr) {
    try {
        pe::ArquivoSaida arquivo(caminho);
        arquivo.dispositivo().write(conteudo);
        arquivo.confirmar();
        return true;
    } catch (const pe::Erro& e) {
        if (erro)
            *erro = e.mensagem();
        return false;
    }
}

// Writes `total` bytes in writes of `pedaco` bytes each, as a PDF writer does in small pieces.
bool gravarEmPedacos(const QString& caminho, qsizetype total, qsizetype pedaco, QString* erro) {
    try {
        pe::ArquivoSaida arquivo(caminho);
        const QByteArray bloco(pedaco, 'x');
        for (qsizetype feito = 0; feito < total; feito += pedaco)
            arquivo.dispositivo().write(bloco);
        arquivo.confirmar();
        return true;
    } catch (const pe::Erro& e) {
        *erro = e.mensagem();
        return false;
    }
}

// While it lives, no file of this process may grow past `bytes`, and passing the limit is a
// failed write (EFBIG) instead of a signal: the full disk a test can make without mounting one.
class LimiteTamanhoArquivo {
public:
    explicit LimiteTamanhoArquivo(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &salvo_);
        sinal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = salvo_;
        limite.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteTamanhoArquivo() {
        ::setrlimit(RLIMIT_FSIZE, &salvo_);
        std::signal(SIGXFSZ, sinal_);
    }
    LimiteTamanhoArquivo(const LimiteTamanhoArquivo&) = delete;
    LimiteTamanhoArquivo& operator=(const LimiteTamanhoArquivo&) = delete;

private:
    rlimit salvo_{};
    void (*sinal_)(int) = nullptr;
};

QByteArray ler(const QString& caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("(ausente)");
}

mode_t tipo(const QString& caminho) {
    struct stat estado {};
    return ::lstat(QFile::encodeName(caminho).constData(), &estado) == 0 ? estado.st_mode & S_IFMT
                                                                         : 0;
}

} // namespace

class TstArquivoSaida : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dispositivoNaoESubstituido();
    void fifoComLeitor();
    void fifoSemLeitorNaoEspera();
    void recusaPasta();
    void linkEmPastaCompartilhada_data();
    void linkEmPastaCompartilhada();
    void especialEmPastaCompartilhada_data();
    void especialEmPastaCompartilhada();
    void substituiArquivoComumInteiro();
    void pastaSemEscritaNomeada();
    void saidaPadraoPorProc();
    void falhaDeGravacaoDizACausa_data();
    void falhaDeGravacaoDizACausa();
};

void TstArquivoSaida::dispositivoNaoESubstituido() {
    // Private copies of the null and full devices: a fault must not replace the system's.
    if (::geteuid() != 0)
        QSKIP("device nodes can only be made by root");
    QTemporaryDir pasta;
    const QString nulo = pasta.filePath(QStringLiteral("null"));
    const QString cheio = pasta.filePath(QStringLiteral("full"));
    QCOMPARE(::mknod(QFile::encodeName(nulo).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    QCOMPARE(::mknod(QFile::encodeName(cheio).constData(), S_IFCHR | 0666, makedev(1, 7)), 0);

    QVERIFY(gravar(nulo, "dados"));
    QCOMPARE(tipo(nulo), mode_t(S_IFCHR));

    QString erro;
    QVERIFY(!gravar(cheio, QByteArray(100000, 'x'), &erro));
    QVERIFY2(erro.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(erro));
    QCOMPARE(tipo(cheio), mode_t(S_IFCHR));
}

void TstArquivoSaida::fifoComLeitor() {
    QTemporaryDir pasta;
    const QString fifo = pasta.filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The reader is there first; the few bytes fit in the pipe's buffer.
    const int leitor = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(leitor >= 0);
    const bool gravou = gravar(fifo, "pelo fifo");
    char recebido[64] = {};
    const ssize_t lidos = ::read(leitor, recebido, sizeof recebido);
    ::close(leitor);
    QVERIFY(gravou);
    QCOMPARE(QByteArray(recebido, static_cast<int>(qMax<ssize_t>(lidos, 0))),
             QByteArray("pelo fifo"));
    QCOMPARE(tipo(fifo), mode_t(S_IFIFO));
}

void TstArquivoSaida::fifoSemLeitorNaoEspera() {
    QTemporaryDir pasta;
    const QString fifo = pasta.filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString erro;
    QVERIFY(!gravar(fifo, "ninguém lê", &erro));
    QVERIFY2(erro.contains(QStringLiteral("FIFO")), qPrintable(erro));
    QCOMPARE(tipo(fifo), mode_t(S_IFIFO));
}

void TstArquivoSaida::recusaPasta() {
    QTemporaryDir pasta;
    QString erro;
    QVERIFY(!gravar(pasta.path(), "x", &erro));
    QCOMPARE(tipo(pasta.path()), mode_t(S_IFDIR));
    QVERIFY(QDir(pasta.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

void TstArquivoSaida::linkEmPastaCompartilhada_data() {
    QTest::addColumn<bool>("pegajosa");
    QTest::addColumn<bool>("linkDeOutro");
    QTest::addColumn<bool>("pastaDoDonoDoLink");
    QTest::addColumn<bool>("segue");
    QTest::newRow("link de outro em pasta pegajosa") << true << true << false << false;
    QTest::newRow("link próprio em pasta pegajosa") << true << false << false << true;
    QTest::newRow("link do dono da pasta pegajosa") << true << true << true << true;
    QTest::newRow("link de outro em pasta comum") << false << true << false << true;
}

void TstArquivoSaida::linkEmPastaCompartilhada() {
    QFETCH(bool, pegajosa);
    QFETCH(bool, linkDeOutro);
    QFETCH(bool, pastaDoDonoDoLink);
    QFETCH(bool, segue);
    if (linkDeOutro && ::geteuid() != 0)
        QSKIP("a link owned by another user can only be made by root");
    QTemporaryDir raiz;
    const QString compartilhada = raiz.filePath(QStringLiteral("tmp"));
    const QString alvo = raiz.filePath(QStringLiteral("alvo"));
    QVERIFY(QDir().mkdir(compartilhada));
    QVERIFY(QFile(alvo).open(QIODevice::WriteOnly) && ler(alvo).isEmpty());
    const QByteArray pasta = QFile::encodeName(compartilhada);
    QCOMPARE(::chmod(pasta.constData(), pegajosa ? 01777 : 0777), 0);
    if (pastaDoDonoDoLink)
        QCOMPARE(::chown(pasta.constData(), outroUsuario, outroUsuario), 0);
    const QString link = compartilhada + QStringLiteral("/relatorio.csv");
    QVERIFY(QFile::link(alvo, link));
    if (linkDeOutro)
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), outroUsuario, outroUsuario), 0);

    QString erro;
    QCOMPARE(gravar(link, "novo", &erro), segue);
    QCOMPARE(ler(alvo), segue ? QByteArray("novo") : QByteArray());
    QCOMPARE(tipo(link), mode_t(S_IFLNK));
    if (!segue)
        QVERIFY2(erro.contains(QStringLiteral("link simbólico")), qPrintable(erro));

    // The same link as a folder on the way to the file.
    QVERIFY(QFile::remove(link));
    QVERIFY(QFile::link(raiz.path(), link));
    if (linkDeOutro)
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), outroUsuario, outroUsuario), 0);
    QCOMPARE(gravar(link + QStringLiteral("/alvo"), "pela pasta"), segue);
    QCOMPARE(ler(alvo), segue ? QByteArray("pela pasta") : QByteArray());
}

// Another user's FIFO in /tmp would hand the whole report to that user: in a sticky shared folder
// a FIFO or a device is used only when it is the caller's or the folder owner's.
void TstArquivoSaida::especialEmPastaCompartilhada_data() {
    QTest::addColumn<bool>("fifo"); // false: a character device (null)
    QTest::addColumn<bool>("pegajosa");
    QTest::addColumn<bool>("deOutro");
    QTest::addColumn<bool>("usado");
    QTest::newRow("fifo de outro em pasta pegajosa") << true << true << true << false;
    QTest::newRow("fifo próprio em pasta pegajosa") << true << true << false << true;
    QTest::newRow("fifo de outro em pasta comum") << true << false << true << true;
    QTest::newRow("dispositivo de outro em pasta pegajosa") << false << true << true << false;
}

void TstArquivoSaida::especialEmPastaCompartilhada() {
    QFETCH(bool, fifo);
    QFETCH(bool, pegajosa);
    QFETCH(bool, deOutro);
    QFETCH(bool, usado);
    if ((deOutro || !fifo) && ::geteuid() != 0)
        QSKIP("another user's FIFO and device nodes can only be made by root");
    QTemporaryDir raiz;
    const QString compartilhada = raiz.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkdir(compartilhada));
    QCOMPARE(::chmod(QFile::encodeName(compartilhada).constData(), pegajosa ? 01777 : 0777), 0);
    const QString caminho = compartilhada + QStringLiteral("/r.json");
    const QByteArray nome = QFile::encodeName(caminho);
    if (fifo)
        QCOMPARE(::mkfifo(nome.constData(), 0666), 0);
    else
        QCOMPARE(::mknod(nome.constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    if (deOutro)
        QCOMPARE(::chown(nome.constData(), outroUsuario, outroUsuario), 0);
    // The other user reads already: without the rule the report would go to them.
    const int leitor = fifo ? ::open(nome.constData(), O_RDONLY | O_NONBLOCK) : -1;
    QString erro;
    const bool gravou = gravar(caminho, "relatório", &erro);
    char recebido[64] = {};
    const ssize_t lidos = leitor >= 0 ? ::read(leitor, recebido, sizeof recebido) : 0;
    if (leitor >= 0)
        ::close(leitor);
    QVERIFY2(gravou == usado, qPrintable(erro));
    if (fifo)
        QCOMPARE(QByteArray(recebido, int(qMax<ssize_t>(lidos, 0))),
                 usado ? QByteArray("relatório") : QByteArray());
    if (!usado)
        QVERIFY2(erro.contains(QStringLiteral("outro usuário")) && !erro.contains(u'\n'),
                 qPrintable(erro));
    QCOMPARE(tipo(caminho), fifo ? mode_t(S_IFIFO) : mode_t(S_IFCHR));
}

void TstArquivoSaida::substituiArquivoComumInteiro() {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("saida.csv"));
    QVERIFY(gravar(caminho, "antigo"));
    {
        pe::ArquivoSaida arquivo(caminho);
        arquivo.dispositivo().write("pela metade");
        // Never confirmed: the old content stays and no temporary file is left.
    }
    QCOMPARE(ler(caminho), QByteArray("antigo"));
    QCOMPARE(QDir(pasta.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("saida.csv")});
    QVERIFY(gravar(caminho, "novo"));
    QCOMPARE(ler(caminho), QByteArray("novo"));
}

// A file is replaced through a new file beside it: when the folder refuses that, the message
// names the folder, not the file the caller may well be allowed to write.
void TstArquivoSaida::pastaSemEscritaNomeada() {
    QTemporaryDir raiz;
    const QString pasta = raiz.filePath(QStringLiteral("relatorios"));
    QVERIFY(QDir().mkdir(pasta));
    const QString caminho = pasta + QStringLiteral("/r213.csv");
    QVERIFY(gravar(caminho, "antigo"));
    QCOMPARE(::chmod(QFile::encodeName(caminho).constData(), 0666), 0);
    QCOMPARE(::chmod(QFile::encodeName(raiz.path()).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(pasta).constData(), 0555), 0);
    // Root writes anywhere: the write is tried by another user in a child process.
    int tubo[2];
    QCOMPARE(::pipe(tubo), 0);
    const bool comoRoot = ::geteuid() == 0;
    const pid_t filho = comoRoot ? ::fork() : 0;
    if (filho == 0) {
        QString erro;
        const bool trocou =
            !comoRoot || (::setgid(outroUsuario) == 0 && ::setuid(outroUsuario) == 0);
        const QByteArray texto = !trocou                          ? QByteArray("sem setuid")
                                 : gravar(caminho, "novo", &erro) ? QByteArray("gravou")
                                                                  : erro.toUtf8();
        (void)!::write(tubo[1], texto.constData(), size_t(texto.size()));
        if (comoRoot)
            ::_exit(0);
    }
    ::close(tubo[1]);
    if (filho > 0)
        ::waitpid(filho, nullptr, 0);
    QByteArray recebido;
    char bloco[512];
    for (ssize_t n; (n = ::read(tubo[0], bloco, sizeof bloco)) > 0;)
        recebido.append(bloco, n);
    ::close(tubo[0]);
    ::chmod(QFile::encodeName(pasta).constData(), 0755);
    const QString erro = QString::fromUtf8(recebido);
    QVERIFY2(erro.contains(QStringLiteral("a pasta %1 não permite criar arquivos").arg(pasta)),
             qPrintable(erro));
    QCOMPARE(ler(caminho), QByteArray("antigo"));
}

void TstArquivoSaida::saidaPadraoPorProc() {
    // /dev/stdout of a process whose standard output was sent to a file: the file gets the data.
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("redirecionada"));
    const int salvo = ::dup(STDOUT_FILENO);
    const int arquivo = ::open(QFile::encodeName(caminho).constData(), O_WRONLY | O_CREAT, 0600);
    ::dup2(arquivo, STDOUT_FILENO);
    const bool gravou = gravar(QStringLiteral("/dev/stdout"), "pela saída padrão");
    ::dup2(salvo, STDOUT_FILENO);
    ::close(salvo);
    ::close(arquivo);
    QVERIFY(gravou);
    QCOMPARE(ler(caminho), QByteArray("pela saída padrão"));
}

// A write that stops part way (a full disk, a file size limit) is a failure that names its cause,
// whether the data came in one block or in many small writes, and the old file stays whole.
void TstArquivoSaida::falhaDeGravacaoDizACausa_data() {
    QTest::addColumn<bool>("dispositivo"); // a full device; else a regular file at its limit
    QTest::addColumn<qsizetype>("pedaco");
    QTest::addColumn<int>("limite"); // bytes a file may grow to
    QTest::addColumn<int>("causa");
    QTest::newRow("dispositivo cheio, um bloco") << true << qsizetype(100000) << 50000 << ENOSPC;
    QTest::newRow("dispositivo cheio, pedaços") << true << qsizetype(100) << 50000 << ENOSPC;
    QTest::newRow("arquivo no limite, um bloco") << false << qsizetype(100000) << 50000 << EFBIG;
    QTest::newRow("arquivo no limite, pedaços") << false << qsizetype(100) << 50000 << EFBIG;
    QTest::newRow("arquivo no limite, pedaços desiguais")
        << false << qsizetype(4099) << 50000 << EFBIG;
    QTest::newRow("nada cabe, um bloco") << false << qsizetype(100000) << 0 << EFBIG;
    QTest::newRow("nada cabe, pedaços") << false << qsizetype(100) << 0 << EFBIG;
}

void TstArquivoSaida::falhaDeGravacaoDizACausa() {
    QFETCH(bool, dispositivo);
    QFETCH(qsizetype, pedaco);
    QFETCH(int, limite);
    QFETCH(int, causa);
    if (dispositivo && ::geteuid() != 0)
        QSKIP("device nodes can only be made by root");
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("saida"));
    if (dispositivo)
        QCOMPARE(::mknod(QFile::encodeName(caminho).constData(), S_IFCHR | 0666, makedev(1, 7)), 0);
    else
        QVERIFY(gravar(caminho, "antigo"));

    QString erro;
    bool gravou = false;
    {
        const LimiteTamanhoArquivo limitado(static_cast<rlim_t>(limite));
        gravou = gravarEmPedacos(caminho, 100000, pedaco, &erro);
    }
    QVERIFY(!gravou);
    QVERIFY2(erro.contains(QString::fromLocal8Bit(std::strerror(causa))), qPrintable(erro));
    if (dispositivo) {
        QCOMPARE(tipo(caminho), mode_t(S_IFCHR));
        return;
    }
    QCOMPARE(ler(caminho), QByteArray("antigo"));
    QCOMPARE(QDir(pasta.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("saida")});
}

QTEST_GUILESS_MAIN(TstArquivoSaida)
#include "tst_arquivo_saida.moc"
