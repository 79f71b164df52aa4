// Output files: devices and FIFOs are written into, never replaced; links left by another user
// in a shared sticky folder are not followed; a regular file is replaced whole or not at all.

#include "framework/ArquivoSaida.h"
#include "framework/Erros.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Someone else: the owner given to the other user's links.
constexpr uid_t outroUsuario = 65534;

// Runs the whole sequence: open, write, confirm. Only confirmar makes the output final. A failure
// arrives as pe::Erro and becomes false, with its message in erro when the caller gave one. The
// ArquivoSaida is already destroyed when this returns, so callers can inspect the result on disk
// straight away.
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

// The marker for a file that cannot be opened keeps a missing file apart from an empty one, which
// the link tests depend on.
QByteArray ler(const QString& caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("(ausente)");
}

// Uses lstat, so a symbolic link is reported as a link and not as what it points to. Returns 0,
// which matches no file type, when the path does not exist.
mode_t tipo(const QString& caminho) {
    struct stat estado {};
    return ::lstat(QFile::encodeName(caminho).constData(), &estado) == 0 ? estado.st_mode & S_IFMT
                                                                         : 0;
}

} // namespace

// Writes through ArquivoSaida to the different things a path can name and then checks both the
// content and the type of what is there. A type that changed to regular file would mean the target
// had been replaced instead of written into. Each test works in its own temporary folder; those
// that need device nodes or links of another owner are skipped without root.
class TstArquivoSaida : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dispositivoNaoESubstituido();
    void fifoComLeitor();
    void fifoSemLeitorNaoEspera();
    void recusaPasta();
    void linkEmPastaCompartilhada_data();
    void linkEmPastaCompartilhada();
    void substituiArquivoComumInteiro();
    void saidaPadraoPorProc();
};

void TstArquivoSaida::dispositivoNaoESubstituido() {
    // Private copies of the null and full devices: a fault must not replace the system's.
    if (::geteuid() != 0)
        QSKIP("device nodes can only be made by root");
    QTemporaryDir pasta;
    const QString nulo = pasta.filePath(QStringLiteral("null"));
    const QString cheio = pasta.filePath(QStringLiteral("full"));
    // On Linux, character device 1,3 is the null device, which accepts everything, and 1,7 is the
    // full device, where each write fails with ENOSPC.
    QCOMPARE(::mknod(QFile::encodeName(nulo).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    QCOMPARE(::mknod(QFile::encodeName(cheio).constData(), S_IFCHR | 0666, makedev(1, 7)), 0);

    QVERIFY(gravar(nulo, "dados"));
    QCOMPARE(tipo(nulo), mode_t(S_IFCHR));

    QString erro;
    QVERIFY(!gravar(cheio, QByteArray(100000, 'x'), &erro));
    // The message must carry the system's own reason, not just say that writing failed.
    QVERIFY2(erro.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(erro));
    QCOMPARE(tipo(cheio), mode_t(S_IFCHR));
}

void TstArquivoSaida::fifoComLeitor() {
    QTemporaryDir pasta;
    const QString fifo = pasta.filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The reader is there first; the few bytes fit in the pipe's buffer.
    const int leitor = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    // Opening the reading end with O_NONBLOCK returns at once even though no writer exists yet.
    QVERIFY(leitor >= 0);
    // The result is kept and checked only after the descriptor is closed, because a failing
    // QVERIFY leaves the function immediately.
    const bool gravou = gravar(fifo, "pelo fifo");
    char recebido[64] = {};
    const ssize_t lidos = ::read(leitor, recebido, sizeof recebido);
    ::close(leitor);
    QVERIFY(gravou);
    // A failed read returns -1; raising it to 0 gives an empty array and an ordinary mismatch
    // instead of a negative length.
    QCOMPARE(QByteArray(recebido, static_cast<int>(qMax<ssize_t>(lidos, 0))),
             QByteArray("pelo fifo"));
    QCOMPARE(tipo(fifo), mode_t(S_IFIFO));
}

void TstArquivoSaida::fifoSemLeitorNaoEspera() {
    QTemporaryDir pasta;
    const QString fifo = pasta.filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString erro;
    // A plain open for writing on a FIFO blocks until someone reads. With no reader here, this
    // call must come back with an error, or the test would hang.
    QVERIFY(!gravar(fifo, "ninguém lê", &erro));
    QVERIFY2(erro.contains(QStringLiteral("FIFO")), qPrintable(erro));
    QCOMPARE(tipo(fifo), mode_t(S_IFIFO));
}

void TstArquivoSaida::recusaPasta() {
    QTemporaryDir pasta;
    QString erro;
    QVERIFY(!gravar(pasta.path(), "x", &erro));
    QCOMPARE(tipo(pasta.path()), mode_t(S_IFDIR));
    // The refusal must also come without dropping a new file inside the folder.
    QVERIFY(QDir(pasta.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

void TstArquivoSaida::linkEmPastaCompartilhada_data() {
    QTest::addColumn<bool>("pegajosa");
    QTest::addColumn<bool>("linkDeOutro");
    QTest::addColumn<bool>("pastaDoDonoDoLink");
    QTest::addColumn<bool>("segue");
    // Together the rows give the rule: a link is refused only when the folder is sticky and the
    // link belongs neither to the user writing nor to the folder's owner. Changing any one of
    // these conditions, as each later row does, makes it followed.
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
    // Creates the target empty. Reading it back as empty also proves it exists, since a missing
    // file would give the marker text.
    QVERIFY(QFile(alvo).open(QIODevice::WriteOnly) && ler(alvo).isEmpty());
    const QByteArray pasta = QFile::encodeName(compartilhada);
    // Set with chmod because the mode given by mkdir is reduced by the umask. The leading 1 in
    // 01777 is the sticky bit.
    QCOMPARE(::chmod(pasta.constData(), pegajosa ? 01777 : 0777), 0);
    if (pastaDoDonoDoLink)
        QCOMPARE(::chown(pasta.constData(), outroUsuario, outroUsuario), 0);
    const QString link = compartilhada + QStringLiteral("/relatorio.csv");
    QVERIFY(QFile::link(alvo, link));
    // lchown changes the owner of the link itself; chown would follow it and change the target.
    if (linkDeOutro)
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), outroUsuario, outroUsuario), 0);

    QString erro;
    QCOMPARE(gravar(link, "novo", &erro), segue);
    // When the link is refused the target must still be there and empty, neither written nor
    // removed.
    QCOMPARE(ler(alvo), segue ? QByteArray("novo") : QByteArray());
    // In both outcomes the link remains a link: following it means writing to its target, not
    // putting a file in its place.
    QCOMPARE(tipo(link), mode_t(S_IFLNK));
    if (!segue)
        QVERIFY2(erro.contains(QStringLiteral("link simbólico")), qPrintable(erro));

    // The same link as a folder on the way to the file.
    QVERIFY(QFile::remove(link));
    // The link now points to the root folder, so link/alvo reaches the same target through a
    // folder. The same rule must hold for it.
    QVERIFY(QFile::link(raiz.path(), link));
    if (linkDeOutro)
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), outroUsuario, outroUsuario), 0);
    QCOMPARE(gravar(link + QStringLiteral("/alvo"), "pela pasta"), segue);
    // A refused case still finds the target empty, since the first attempt was refused as well.
    QCOMPARE(ler(alvo), segue ? QByteArray("pela pasta") : QByteArray());
}

void TstArquivoSaida::substituiArquivoComumInteiro() {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("saida.csv"));
    // Gives the file an old content, so that an unfinished write has something to damage.
    QVERIFY(gravar(caminho, "antigo"));
    {
        pe::ArquivoSaida arquivo(caminho);
        arquivo.dispositivo().write("pela metade");
        // Never confirmed: the old content stays and no temporary file is left.
    }
    QCOMPARE(ler(caminho), QByteArray("antigo"));
    // The listing must hold the original name and nothing else.
    QCOMPARE(QDir(pasta.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("saida.csv")});
    QVERIFY(gravar(caminho, "novo"));
    QCOMPARE(ler(caminho), QByteArray("novo"));
}

void TstArquivoSaida::saidaPadraoPorProc() {
    // /dev/stdout of a process whose standard output was sent to a file: the file gets the data.
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("redirecionada"));
    // Keeps a copy of the real standard output, to be put back after the redirection.
    const int salvo = ::dup(STDOUT_FILENO);
    const int arquivo = ::open(QFile::encodeName(caminho).constData(), O_WRONLY | O_CREAT, 0600);
    ::dup2(arquivo, STDOUT_FILENO);
    // On Linux /dev/stdout leads through /proc to descriptor 1, which is now the file. Nothing is
    // checked until the real output is back: QtTest reports there, and a failing check would
    // return with the redirection still in place.
    const bool gravou = gravar(QStringLiteral("/dev/stdout"), "pela saída padrão");
    ::dup2(salvo, STDOUT_FILENO);
    ::close(salvo);
    ::close(arquivo);
    QVERIFY(gravou);
    QCOMPARE(ler(caminho), QByteArray("pela saída padrão"));
}

// Nothing here draws, so a core application is enough and the test needs no display.
QTEST_GUILESS_MAIN(TstArquivoSaida)
#include "tst_arquivo_saida.moc"
