// The installed face of "preembarque" as a person and a script meet it: --version, the exit
// status convention (0 done, 1 failure, 2 wrong call with the help), --quiet, nothing but data
// on standard output, progress only on a terminal, the PDF's metadata and PDF/A-1b, and a manual
// page that names every option the command takes.

#include "ValidadorPdfA.h"
#include "Versao.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <pty.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

// Drives the built program as a separate process and judges it by exit status, the bytes on each
// output stream and the files it leaves. Most tests go through rodar, which captures both streams
// by pipe; the ones about progress and the archive summary use rodarNoTerminal, where standard
// error is a pseudo-terminal. initTestCase has to succeed first, because it sets the environment
// that child processes inherit and makes the demo login and database in pasta_, which later tests
// name by relative path. Rows from the _data slots feed the test of the same name. Tests that need
// a first run or a controlled environment build their own folders.
extern char** environ;

namespace {

// What one run left behind. The status stays -1 when the program could not be started on the
// terminal or did not exit normally, a value that matches none of the expected statuses. The
// streams are kept as raw bytes so that tests can look for control sequences and exact line ends.
struct Resultado {
    int status = -1;
    QByteArray saida;
    QByteArray erro;
};

// Whether this machine hands out pseudo-terminals (a container may have none).
bool temTerminal() {
    // The pair is opened only to see whether it can be, and closed at once. Tests that need a
    // terminal turn a false into a skip, not a failure.
    int mestre = -1;
    int escravo = -1;
    if (::openpty(&mestre, &escravo, nullptr, nullptr, nullptr) != 0)
        return false;
    ::close(mestre);
    ::close(escravo);
    return true;
}

// Runs `programa` with standard error on a pseudo-terminal, as in a person's terminal; standard
// output goes to a pipe. Returns what each received.
Resultado rodarNoTerminal(const QString& programa, const QStringList& argumentos,
                          const QString& pasta) {
    // When the terminal or the pipe cannot be made, the caller gets this untouched value: status
    // -1 and two empty streams.
    Resultado r;
    int mestre = -1;
    int escravo = -1;
    int tubo[2];
    if (::openpty(&mestre, &escravo, nullptr, nullptr, nullptr) != 0 || ::pipe(tubo) != 0)
        return r;
    // The child carries out these actions in the order they were added: first its standard error
    // and output are put on the terminal and the pipe, then it drops the parent's ends, then it
    // changes folder. Standard input is left as inherited.
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, escravo, STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&acoes, tubo[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&acoes, mestre);
    posix_spawn_file_actions_addclose(&acoes, tubo[0]);
    // The folder changes only in the child, so relative names in the arguments resolve there while
    // the test process stays where it is.
    posix_spawn_file_actions_addchdir_np(&acoes, QFile::encodeName(pasta).constData());
    // The list owns the bytes that argv points into, so it must stay alive and unchanged until
    // posix_spawn returns. The program comes first, as argv[0].
    QList<QByteArray> texto{QFile::encodeName(programa)};
    for (const QString& a : argumentos)
        texto << a.toUtf8();
    std::vector<char*> argv;
    for (QByteArray& t : texto)
        argv.push_back(t.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = -1;
    // Unlike posix_spawnp, this does not search PATH, so argv[0] has to be a path. Passing environ
    // hands over what initTestCase set with qputenv.
    const int falha = posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
    // After the spawn the parent also closes its own copies of the writing ends. While it held
    // them, the reads below would never see the end of the output, even with the child gone.
    posix_spawn_file_actions_destroy(&acoes);
    ::close(escravo);
    ::close(tubo[1]);
    // A failed spawn skips the reading and the wait, since there is no child, and goes straight to
    // closing the descriptors.
    if (falha == 0) {
        char bloco[4096];
        ssize_t n;
        // The terminal side reads until the program's end closes it (EIO).
        while ((n = ::read(mestre, bloco, sizeof bloco)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0)
                r.erro.append(bloco, n);
        // On a pipe the end shows as a read of 0 bytes, once the last writer has closed it, not as
        // an error as on the terminal.
        while ((n = ::read(tubo[0], bloco, sizeof bloco)) > 0)
            r.saida.append(bloco, n);
        // The wait comes after the reads: waiting first could hang on a child blocked while
        // writing to a full terminal. A child ended by a signal fails WIFEXITED and leaves the
        // status at -1.
        int estado = 0;
        if (::waitpid(pid, &estado, 0) == pid && WIFEXITED(estado))
            r.status = WEXITSTATUS(estado);
    }
    ::close(mestre);
    ::close(tubo[0]);
    return r;
}

// Runs an outside tool and returns its standard output followed by its standard error in one text.
// The exit status is not reported: a tool that cannot start gives an empty text, and the caller's
// search in it then fails and shows it.
QString executar(const QString& programa, const QStringList& argumentos,
                 const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

} // namespace

// Qt Test runs the slots in the order declared here, with initTestCase before all of them. pasta_
// is shared, so files made by one test are still there for the next; checks that a file must not
// exist rely on no other test creating that name.
class TstPreembarque : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void versao();
    void codigosDeSaida_data();
    void codigosDeSaida();
    void soDadosNaSaidaPadrao_data();
    void soDadosNaSaidaPadrao();
    void argumentoForaDoUtf8();
    void pastaDeExecucaoSilenciosa_data();
    void pastaDeExecucaoSilenciosa();
    void progresso_data();
    void progresso();
    void metadadosDoPdf();
    void manualNomeiaCadaOpcao();
    void nomesAntigos_data();
    void nomesAntigos();
    void mensagemComOsNomesDaChamada_data();
    void mensagemComOsNomesDaChamada();
    void ajudaAbreComOQueFaz();
    void datasComoNaJanela_data();
    void datasComoNaJanela();
    void resumoDoArquivoNoTerminal();

private:
    Resultado rodar(const QStringList& argumentos, const QString& pasta = {});

    QTemporaryDir pasta_; // holds the demo database made once for the whole case
};

// Everything after this depends on it: if one of these checks fails, Qt Test does not run the
// other tests.
void TstPreembarque::initTestCase() {
    QVERIFY(pasta_.isValid());
    // The variables are set in the test process itself before the first run, because each child
    // copies them when it starts. This one points at a name inside pasta_ that nothing here
    // creates.
    qputenv("PREEMBARQUE_CONFIG", QFile::encodeName(pasta_.filePath("sem-arquivo.ini")));
    qputenv("PREEMBARQUE_ROLE_PASSWORD", "senha-do-papel-de-teste");
    // QTemporaryDir makes its folder with mode 0700 and the current user as owner, which Qt
    // accepts as a runtime folder without a warning. A warning would break the tests that want
    // standard error empty.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(pasta_.path()));
    // Besides the PDF, this run creates demo/login.txt below pasta_, the login file that later
    // calls pass as a relative path.
    const Resultado demo = rodar({"demo", "--quiet", "--out", "inicial.pdf"});
    QCOMPARE(demo.status, 0);
    QVERIFY(QFile::exists(pasta_.filePath("demo/login.txt")));
}

// Runs the program with both streams on pipes, in pasta_ unless another folder is given, for up to
// three minutes. A crash becomes status -1, so it cannot pass for one of the program's own exit
// codes.
Resultado TstPreembarque::rodar(const QStringList& argumentos, const QString& pasta) {
    QProcess p;
    p.setWorkingDirectory(pasta.isEmpty() ? pasta_.path() : pasta);
    p.start(PE_PREEMBARQUE, argumentos);
    // Closing its standard input gives the program end of file at once if it reads there, instead
    // of leaving it to wait for text that never comes.
    p.closeWriteChannel();
    p.waitForFinished(180000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

void TstPreembarque::versao() {
    const Resultado r = rodar({"--version"});
    QCOMPARE(r.status, 0);
    // PE_VERSAO is a string literal joined to its neighbours when compiled, so the whole output is
    // compared: one line, one line feed, nothing else.
    QCOMPARE(r.saida, QByteArray("preembarque " PE_VERSAO "\n"));
    QVERIFY(r.erro.isEmpty());
}

// Rows with status 2 expect the help after the message; rows with status 1 leave the help empty,
// because the call was well formed and only its data failed.
void TstPreembarque::codigosDeSaida_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("erro");  // the first line of standard error starts with it
    QTest::addColumn<QString>("ajuda"); // the help that follows it (empty: one line only)
    QTest::newRow("sem comando") << QStringList{} << 2 << "preembarque: falta o comando"
                                 << "Uso: preembarque COMANDO";
    QTest::newRow("comando desconhecido")
        << QStringList{"relatorio"} << 2 << "preembarque: comando desconhecido: relatorio"
        << "Uso: preembarque COMANDO";
    // Only the prefix with the command's name is fixed here; the wording after the colon is left
    // open.
    QTest::newRow("opção desconhecida")
        << QStringList{"r213", "--formato", "pdf"} << 2 << "preembarque r213: "
        << "Uso: preembarque r213 --login";
    QTest::newRow("falta --login")
        << QStringList{"session"} << 2 << "preembarque session: falta --login"
        << "Uso: preembarque session --login ARQUIVO";
    QTest::newRow("palavra errada") << QStringList{"db", "criar", "--server", "sqlite:x.sqlite"}
                                    << 2 << "preembarque db: argumento inesperado: criar"
                                    << "Uso: preembarque db create";
    // The server is well formed, so the scale of 0 is the only thing that can be refused.
    QTest::newRow("escala não positiva")
        << QStringList{"db", "create", "--server", "sqlite:x.sqlite", "--scale", "0"} << 2
        << "preembarque db: --scale"
        << "Uso: preembarque db create";
    // The year-first form 2026-12-04 is a wrong call, status 2. The row with company 99 writes the
    // same day as 04/12/2026, gets past the date and fails later with status 1.
    QTest::newRow("data mal formada")
        << QStringList{"r213",   "--login",    "demo/login.txt", "--empresa", "1",
                       "--data", "2026-12-04", "--destino",      "1",         "--json",
                       "-"}
        << 2 << "preembarque r213: data inválida"
        << "Uso: preembarque r213";
    QTest::newRow("login que não existe")
        << QStringList{"session", "--login", "nao-existe.txt"} << 1 << "preembarque session: "
        << "";
    QTest::newRow("empresa desconhecida")
        << QStringList{"r213",   "--login",    "demo/login.txt", "--empresa", "99",
                       "--data", "04/12/2026", "--destino",      "1",         "--json",
                       "-"}
        << 1 << "preembarque r213: empresa desconhecida"
        << "";
}

// Each row must leave standard output empty, so a script that reads data from it never takes a
// message for data.
void TstPreembarque::codigosDeSaida() {
    QFETCH(QStringList, argumentos);
    QFETCH(int, status);
    QFETCH(QString, erro);
    QFETCH(QString, ajuda);
    const Resultado r = rodar(argumentos);
    const QString texto = QString::fromUtf8(r.erro);
    QCOMPARE(r.status, status);
    QVERIFY2(r.saida.isEmpty(), r.saida.constData());
    QVERIFY2(texto.startsWith(erro), qPrintable(texto));
    // One line feed in the whole text means one complete line. With help expected, section drops
    // the first line, so the usage has to come after the message and not inside it.
    if (ajuda.isEmpty())
        QCOMPARE(texto.count(QLatin1Char('\n')), 1);
    else
        QVERIFY2(texto.section(QLatin1Char('\n'), 1).contains(ajuda), qPrintable(texto));
    // The db rows name sqlite:x.sqlite, so this shows that a refused call stopped before creating
    // the database.
    QVERIFY(!QFile::exists(pasta_.filePath("x.sqlite")));
}

void TstPreembarque::soDadosNaSaidaPadrao_data() {
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QStringList>("opcoes");
    QTest::newRow("json") << "--json" << QStringList{};
    QTest::newRow("json --quiet") << "--json" << QStringList{"--quiet"};
    // "-" is standard output for the PDF too, never a file named "-".
    QTest::newRow("pdf") << "--pdf" << QStringList{};
}

void TstPreembarque::soDadosNaSaidaPadrao() {
    QFETCH(QString, formato);
    QFETCH(QStringList, opcoes);
    // The format option comes from the row and its file is always "-". The same call thus serves
    // JSON and PDF, and the row's extra options go at the end.
    const Resultado r = rodar(QStringList{"r213", "--login", "demo/login.txt", "--empresa", "1",
                                          "--data", "04/12/2026", "--destino", "1", formato, "-"} +
                              opcoes);
    QCOMPARE(r.status, 0);
    QVERIFY2(r.erro.isEmpty(), r.erro.constData());
    QVERIFY(!QFile::exists(pasta_.filePath("-")));
    if (formato == "--pdf") {
        // Both ends of the PDF are checked, so text printed before or after it would show. The end
        // is trimmed because a line end may follow the %%EOF mark.
        QVERIFY2(r.saida.startsWith("%PDF-") && r.saida.trimmed().endsWith("%%EOF"),
                 r.saida.left(64).constData());
        return;
    }
    QJsonParseError falha;
    // Qt's parser reports an error for anything after the JSON value, so a stray message on
    // standard output fails here even when the JSON itself is complete.
    const QJsonDocument json = QJsonDocument::fromJson(r.saida, &falha);
    QVERIFY2(falha.error == QJsonParseError::NoError, qPrintable(falha.errorString()));
    QVERIFY(!json.object().value("grupos").toArray().isEmpty());
}

// Qt reads arguments as UTF-8: a Latin-1 file name from an old script would be written under
// another name (U+FFFD). It is refused as a wrong call, and no file appears.
void TstPreembarque::argumentoForaDoUtf8() {
    // entryList sorts by name, so the lists taken before and after the run can be compared
    // directly.
    const QStringList antes = QDir(pasta_.path()).entryList(QDir::Files);
    QProcess p;
    p.setWorkingDirectory(pasta_.path());
    // A shell makes the argument because a QString cannot carry the lone byte: printf turns octal
    // 351 into 0xE9, which is "é" in Latin-1 and not valid UTF-8 before a dot. The program's path
    // arrives as $0, and exec replaces the shell with it, so the exit code read below is the
    // program's own.
    p.start("/bin/sh", {"-c",
                        "exec \"$0\" r213 --login demo/login.txt --empresa 1 --data 04/12/2026 "
                        "--destino 1 --json \"$(printf 'r\\351.json')\"",
                        PE_PREEMBARQUE});
    QVERIFY(p.waitForFinished(60000));
    const QString erro = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), 2);
    QVERIFY2(erro.section('\n', 0, 0).contains("UTF-8"), qPrintable(erro));
    QCOMPARE(QDir(pasta_.path()).entryList(QDir::Files), antes);
}

// A successful run prints nothing of Qt's about its runtime folder and leaves no new folder
// behind, whatever XDG_RUNTIME_DIR holds and whoever took the usual name in the shared folder:
// one private folder in the user's cache serves every run.
void TstPreembarque::pastaDeExecucaoSilenciosa_data() {
    // A null text and a relative name create no folder, so their mode of 0 is never used. The last
    // two rows differ in what is wrong: 0755 has the right owner but is open to others, while 0700
    // is closed but belongs to someone else.
    QTest::addColumn<QString>("xdg"); // null: unset; else a folder in the temporary folder
    QTest::addColumn<int>("modo");    // of that folder
    QTest::newRow("ausente") << QString() << 0;
    QTest::newRow("relativa") << "relativa" << 0;
    QTest::newRow("aberta a outros") << "aberta" << 0755;
    QTest::newRow("de outro usuário") << "alheia" << 0700;
}

void TstPreembarque::pastaDeExecucaoSilenciosa() {
    QFETCH(QString, xdg);
    QFETCH(int, modo);
    // chown to another user needs root, so for any other user the whole test is skipped, the rows
    // without a foreign folder included.
    if (::geteuid() != 0)
        QSKIP("another user's folders can only be made by root");
    QTemporaryDir temporaria;
    QTemporaryDir casa;
    const QString uid = QString::number(::geteuid());
    // Another user took the usual name.
    const QString usual = temporaria.filePath("runtime-" + uid);
    QVERIFY(QDir().mkdir(usual));
    // 65534 is just an id other than root's, the one this test runs under. As root the planted
    // name is runtime-0.
    QCOMPARE(::chown(QFile::encodeName(usual).constData(), 65534, 65534), 0);
    // The copy includes the XDG_RUNTIME_DIR that initTestCase set, so it must be removed before
    // the row's own value goes in. Fresh TMPDIR and HOME folders keep the machine's real temporary
    // and cache folders out of the result.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove("XDG_RUNTIME_DIR");
    ambiente.remove("XDG_CACHE_HOME");
    ambiente.insert("TMPDIR", temporaria.path());
    ambiente.insert("HOME", casa.path());
    if (xdg == "relativa") {
        ambiente.insert("XDG_RUNTIME_DIR", xdg);
    } else if (!xdg.isNull()) {
        const QString pasta = temporaria.filePath(xdg);
        QVERIFY(QDir().mkdir(pasta));
        // The mode is set apart from the creation because mkdir's result depends on the umask of
        // whoever runs the test.
        QCOMPARE(::chmod(QFile::encodeName(pasta).constData(), mode_t(modo)), 0);
        if (xdg == "alheia")
            QCOMPARE(::chown(QFile::encodeName(pasta).constData(), 65534, 65534), 0);
        ambiente.insert("XDG_RUNTIME_DIR", pasta);
    }
    // Taken after the planted folders exist, so they count as already there and only what the
    // program adds makes a difference.
    const QStringList antes =
        QDir(temporaria.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    // The first run starts with an empty home and has to make the private folder; the second has
    // to accept the one it finds. Neither is given --quiet, so silence here is the normal
    // behaviour on a pipe.
    for (int vez = 0; vez < 2; ++vez) {
        QProcess p;
        p.setProcessEnvironment(ambiente);
        p.setWorkingDirectory(pasta_.path());
        p.start(PE_PREEMBARQUE, {"r213", "--login", "demo/login.txt", "--empresa", "1", "--data",
                                 "04/12/2026", "--destino", "1", "--pdf", "silencio.pdf"});
        QVERIFY(p.waitForFinished(120000));
        const QByteArray erro = p.readAllStandardError();
        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(erro.isEmpty(), erro.constData());
    }
    QCOMPARE(QDir(temporaria.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), antes);
    // lstat does not follow links, so a symbolic link under this name would fail the folder check
    // even if it led to a folder.
    struct stat propria {};
    const QByteArray caminho =
        QFile::encodeName(casa.filePath(".cache/preembarque/runtime-" + uid));
    QCOMPARE(::lstat(caminho.constData(), &propria), 0);
    QVERIFY(S_ISDIR(propria.st_mode));
    // The mask keeps the setuid, setgid and sticky bits along with the permissions, so the mode
    // must be exactly 0700 with none of them set.
    QCOMPARE(propria.st_mode & 07777, mode_t(0700));
}

void TstPreembarque::progresso_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<bool>("comProgresso");
    // The database is named by a relative path, so each row creates it in its own temporary
    // folder.
    const QStringList criar{"db", "create", "--server", "sqlite:novo.sqlite", "--demo"};
    QTest::newRow("db create num terminal") << criar << true << true;
    QTest::newRow("db create num pipe") << criar << false << false;
    QTest::newRow("db create --quiet num terminal")
        << (criar + QStringList{"--quiet"}) << true << false;
    QTest::newRow("primeiro demo num terminal") << QStringList{"demo"} << true << true;
    QTest::newRow("primeiro demo num pipe") << QStringList{"demo"} << false << false;
    // The database exists: nothing long happens, so nothing is shown.
    QTest::newRow("demo outra vez num terminal")
        << QStringList{"demo", "--segunda-vez"} << true << false;
}

// Each row gets a new folder, so a "first" run really finds no database and has long work to
// report.
void TstPreembarque::progresso() {
    QFETCH(QStringList, argumentos);
    QFETCH(bool, terminal);
    QFETCH(bool, comProgresso);
    if (terminal && !temTerminal())
        QSKIP("no pseudo-terminal on this machine");
    QTemporaryDir pasta;
    // "--segunda-vez" is a mark for this test and not an option of the program: it is taken out of
    // the arguments and replaced by a quiet run beforehand, which leaves the database in place.
    if (argumentos.removeAll("--segunda-vez") > 0)
        QCOMPARE(rodar({"demo", "--quiet"}, pasta.path()).status, 0);
    const Resultado r = terminal ? rodarNoTerminal(PE_PREEMBARQUE, argumentos, pasta.path())
                                 : rodar(argumentos, pasta.path());
    QCOMPARE(r.status, 0);
    if (!comProgresso) {
        QVERIFY2(r.erro.isEmpty(), r.erro.constData());
        return;
    }
    // One line rewritten in place: phases with rising percentages, no line feed, erased at the
    // end so the terminal is left clean.
    QVERIFY2(!r.erro.contains('\n'), r.erro.constData());
    // The carriage return goes back to the first column and the escape sequence erases from there
    // to the end of the line. Ending with it means that no text stays on the line.
    QVERIFY(r.erro.endsWith("\r\033[K"));
    // Splitting at the erase sequence gives one entry for each time the line was drawn. The empty
    // pieces at the start and end are dropped.
    const QStringList linhas =
        QString::fromUtf8(r.erro).split(QStringLiteral("\r\033[K"), Qt::SkipEmptyParts);
    QVERIFY(linhas.size() >= 3);
    // The groups are the command, the phase and the percentage. The pattern is anchored at both
    // ends, so leftovers of an earlier drawing would not match.
    const QRegularExpression forma(QStringLiteral("^preembarque (db|demo): (.+) (\\d+)%$"));
    int anterior = -1;
    QString faseAnterior;
    QStringList fases;
    // Within a phase the percentage must grow strictly; a new phase may start lower. With phases A
    // and B, "A 10%, A 50%, B 5%" passes and adds B to the list, while "A 50%, A 50%" fails as a
    // useless redraw. The first line always counts as a new phase, since the stored name starts
    // empty.
    for (const QString& linha : linhas) {
        const QRegularExpressionMatch m = forma.match(linha);
        QVERIFY2(m.hasMatch(), qPrintable(linha));
        const int porcento = m.captured(3).toInt();
        if (m.captured(2) == faseAnterior)
            QVERIFY2(porcento > anterior, qPrintable(linhas.join(" | ")));
        else
            fases << m.captured(2);
        faseAnterior = m.captured(2);
        anterior = porcento;
    }
    QVERIFY2(fases.contains(QStringLiteral("gerando os dados de demonstração")),
             qPrintable(fases.join(" | ")));
    // The phase must be seen to finish: its 100% line has to be drawn, under the command's own
    // name, db or demo.
    QVERIFY(linhas.contains(QStringLiteral("preembarque %1: gerando os dados de demonstração 100%")
                                .arg(argumentos.first())));
}

void TstPreembarque::metadadosDoPdf() {
    const Resultado r = rodar({"demo", "--out", "metadados.pdf"});
    QCOMPARE(r.status, 0);
    // Without --quiet, demo prints the name of the file it wrote just as it was given, and nothing
    // more.
    QCOMPARE(r.saida, QByteArray("metadados.pdf\n"));
    const QString info = executar(QStringLiteral("pdfinfo"), {pasta_.filePath("metadados.pdf")});
    // The title is the report's; a print job keeps the name "Report".
    QVERIFY2(info.contains(QRegularExpression(
                 QStringLiteral("(?m)^Title: +Relatório Controle Pré Embarque$"))),
             qPrintable(info));
    // The version is escaped because a dot in it would otherwise match any character.
    QVERIFY2(
        info.contains(QRegularExpression(QStringLiteral("(?m)^Creator: +.*preembarque ") +
                                         QRegularExpression::escape(PE_VERSAO) + QLatin1Char('$'))),
        qPrintable(info));
    const pe::teste::ValidacaoPdfA pdfa = pe::teste::validarPdfA(pasta_.filePath("metadados.pdf"));
    QVERIFY2(pdfa.valido, qPrintable(pdfa.relatorio));
}

void TstPreembarque::manualNomeiaCadaOpcao() {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // A wide page keeps long options and paths in one piece; a line break inside one would make
    // the searches below miss it.
    ambiente.insert("MANWIDTH", "200");
    ambiente.insert("MAN_KEEP_FORMATTING", "0");
    QProcess man;
    man.setProcessEnvironment(ambiente);
    man.start(QStringLiteral("man"), {"--warnings", "-l", PE_MANUAL});
    QVERIFY(man.waitForFinished(60000));
    QCOMPARE(man.exitCode(), 0);
    // With --warnings, man reports formatting problems in the page on standard error, so any text
    // here means the page's source needs correcting.
    const QByteArray avisos = man.readAllStandardError();
    QVERIFY2(avisos.isEmpty(), avisos.constData());
    // Bold and underline come as overstrikes when the output is not a terminal.
    const QString pagina =
        QString::fromUtf8(man.readAllStandardOutput()).remove(QRegularExpression(".\b"));
    for (const char* secao : {"SINOPSE", "CÓDIGO DE SAÍDA", "ARQUIVOS", "LogPDV",
                              "/usr/share/doc/preembarque/examples/", "preembarque " PE_VERSAO})
        QVERIFY2(pagina.contains(QString::fromUtf8(secao)), secao);

    // Matches -q as well as --login. The look-behind refuses a hyphen that follows a letter, a
    // digit or another hyphen, so a hyphenated word in the help is not taken for an option.
    const QRegularExpression opcao(QStringLiteral("(?<![\\w-])--?[a-z][a-z-]*"));
    const QString uso = QString::fromUtf8(rodar({"--help"}).saida);
    // The commands are read from the program's own usage, so a new one is checked without touching
    // this test. The lines that list old spellings match too, which is how db and session get in.
    const QRegularExpression comando(QStringLiteral("(?m)^  preembarque ([a-z0-9]+)"));
    QStringList comandos;
    for (const QRegularExpressionMatch& c : comando.globalMatch(uso)) {
        comandos << c.captured(1);
        const QString ajuda = QString::fromUtf8(rodar({c.captured(1), "--help"}).saida);
        // The usage is the third line of a command's help, after the description and an empty
        // line.
        QVERIFY2(ajuda.section('\n', 2, 2).startsWith("Uso: preembarque " + c.captured(1)),
                 qPrintable(ajuda));
        for (const QRegularExpressionMatch& o : opcao.globalMatch(ajuda))
            QVERIFY2(pagina.contains(o.captured()),
                     qPrintable(c.captured(1) + ": " + o.captured() + " falta no manual"));
    }
    // Guards the loop above: if the usage changed its layout and the pattern found nothing, the
    // loop would pass without checking a single option.
    for (const char* esperado : {"db", "session", "r213", "demo"})
        QVERIFY2(comandos.contains(QLatin1String(esperado)), esperado);
}

// The commands and options are Portuguese; the English spellings of the first versions, which
// scripts use, do the same thing: same status, same output, same file.
void TstPreembarque::nomesAntigos_data() {
    QTest::addColumn<QStringList>("portugues");
    QTest::addColumn<QStringList>("ingles");
    QTest::addColumn<QString>("arquivo"); // what each run must create (removed in between)
    QTest::newRow("versão") << QStringList{"--versao"} << QStringList{"--version"} << QString();
    QTest::newRow("ajuda do programa")
        << QStringList{"--ajuda"} << QStringList{"--help"} << QString();
    QTest::newRow("ajuda de um comando")
        << QStringList{"arquivo", "--ajuda"} << QStringList{"arquivo", "--help"} << QString();
    QTest::newRow("sessão") << QStringList{"sessao", "--login", "demo/login.txt"}
                            << QStringList{"session", "--login", "demo/login.txt"} << QString();
    QTest::newRow("demo, silencioso")
        << QStringList{"demo", "--silencioso", "--saida", "apelido.pdf"}
        << QStringList{"demo", "--quiet", "--out", "apelido.pdf"} << "apelido.pdf";
    // Creating a database needs a clean start, so the file column matters here: the test deletes
    // apelido.sqlite before each of the two runs.
    QTest::newRow("banco criar")
        << QStringList{"banco", "criar", "--servidor", "sqlite:apelido.sqlite", "--escala", "1"}
        << QStringList{"db", "create", "--server", "sqlite:apelido.sqlite", "--scale", "1"}
        << "apelido.sqlite";
    QTest::newRow("listar, silencioso")
        << QStringList{"listar", "--login", "demo/login.txt", "-q"}
        << QStringList{"listar", "--login", "demo/login.txt", "--quiet"} << QString();
}

// Runs the two spellings one after the other, asks for success and silence on standard error from
// both, then compares their standard output.
void TstPreembarque::nomesAntigos() {
    QFETCH(QStringList, portugues);
    QFETCH(QStringList, ingles);
    QFETCH(QString, arquivo);
    QList<Resultado> resultados;
    for (const QStringList& argumentos : {portugues, ingles}) {
        // Without this, the file left by the first run would satisfy the check for the second.
        if (!arquivo.isEmpty())
            QFile::remove(pasta_.filePath(arquivo));
        resultados << rodar(argumentos);
        QVERIFY2(resultados.last().status == 0, resultados.last().erro.constData());
        QVERIFY2(resultados.last().erro.isEmpty(), resultados.last().erro.constData());
        if (!arquivo.isEmpty())
            QVERIFY(QFile::exists(pasta_.filePath(arquivo)));
    }
    // The session's report ends with the server clock, which moves between the two runs.
    const QRegularExpression relogio(QStringLiteral("(?m)^servidor=.*$"));
    const auto semRelogio = [&relogio](const Resultado& r) {
        return QString::fromUtf8(r.saida).remove(relogio);
    };
    // Two empty outputs would compare equal and prove nothing, so a row must either print
    // something or name a file to create.
    QVERIFY(!resultados.first().saida.isEmpty() || !arquivo.isEmpty());
    QCOMPARE(semRelogio(resultados.first()), semRelogio(resultados.last()));
}

// A wrong call is told in the words it used: the command's and the option's spelling, never a
// mix of the two spellings of a command.
void TstPreembarque::mensagemComOsNomesDaChamada_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QString>("erro"); // the first line
    QTest::addColumn<QString>("uso");  // the usage line of the help that follows
    QTest::newRow("escala") << QStringList{"banco",           "criar",    "--servidor",
                                           "sqlite:x.sqlite", "--escala", "0"}
                            << "preembarque banco: --escala pede um número inteiro positivo."
                            << "Uso: preembarque banco criar --servidor S";
    // An old option is accepted with the new command: the message repeats --scale as typed, while
    // the usage follows the command's spelling, banco criar.
    QTest::newRow("scale com o comando novo")
        << QStringList{"banco", "criar", "--servidor", "sqlite:x.sqlite", "--scale", "0"}
        << "preembarque banco: --scale pede um número inteiro positivo."
        << "Uso: preembarque banco criar";
    QTest::newRow("falta o servidor")
        << QStringList{"banco", "criar"} << "preembarque banco: informe o banco com --servidor."
        << "Uso: preembarque banco criar";
    // Only the command keeps its old name in the usage line; the option there is --servidor,
    // although the message says --server to match the old command.
    QTest::newRow("falta o servidor, nomes antigos")
        << QStringList{"db", "create"} << "preembarque db: informe o banco com --server."
        << "Uso: preembarque db create --servidor S";
    // Options may mix spellings but the two words of a command may not: after banco, create is an
    // unexpected argument.
    QTest::newRow("grafias misturadas")
        << QStringList{"banco", "create", "--servidor", "sqlite:x.sqlite"}
        << "preembarque banco: argumento inesperado: create"
        << "Uso: preembarque banco criar";
    QTest::newRow("sessao sem login")
        << QStringList{"sessao"} << "preembarque sessao: falta --login"
        << "Uso: preembarque sessao --login ARQUIVO";
    QTest::newRow("listar sem login")
        << QStringList{"listar"} << "preembarque listar: falta --login"
        << "Uso: preembarque listar --login ARQUIVO";
}

void TstPreembarque::mensagemComOsNomesDaChamada() {
    QFETCH(QStringList, argumentos);
    QFETCH(QString, erro);
    QFETCH(QString, uso);
    const Resultado r = rodar(argumentos);
    const QString texto = QString::fromUtf8(r.erro);
    QCOMPARE(r.status, 2);
    // Here the first line must match in full, unlike in codigosDeSaida, which compares only its
    // beginning.
    QCOMPARE(texto.section('\n', 0, 0), erro);
    // The line feed before the usage makes it start a line of its own, with at least one other
    // line between it and the message.
    QVERIFY2(texto.section('\n', 1).contains("\n" + uso), qPrintable(texto));
    QVERIFY(r.saida.isEmpty());
    QVERIFY(!QFile::exists(pasta_.filePath("x.sqlite")));
}

// Every command's help opens with one line that says what it is for, the same line the
// program's usage shows under it, then the usage line; it speaks of printers as the plant's
// staff know them, not of the print system's tools.
void TstPreembarque::ajudaAbreComOQueFaz() {
    const QString uso = QString::fromUtf8(rodar({"--ajuda"}).saida);
    // Captures the command, its second word if it has one, and the description on the next line,
    // indented by six spaces. For banco the second group is " criar" with its space, so joining
    // the two gives "banco criar". The lines with old spellings have no description below them and
    // do not match.
    const QRegularExpression comando(
        QStringLiteral("(?m)^  preembarque ([a-z0-9]+)( [a-z]+)?.*\n      (.+)$"));
    QStringList comandos;
    for (const QRegularExpressionMatch& c : comando.globalMatch(uso)) {
        comandos << c.captured(1);
        const Resultado r = rodar({c.captured(1), "--ajuda"});
        QCOMPARE(r.status, 0);
        const QStringList linhas = QString::fromUtf8(r.saida).split('\n');
        QVERIFY2(linhas.size() > 3, r.saida.constData());
        QCOMPARE(linhas.at(0), c.captured(3));
        QVERIFY2(linhas.at(0).endsWith('.') && !linhas.at(0).startsWith("Uso"),
                 qPrintable(linhas.at(0)));
        // The size counts characters and not bytes, so accented letters count once; 79 keeps the
        // line within an 80-column terminal.
        QVERIFY2(linhas.at(0).size() <= 79, qPrintable(linhas.at(0)));
        QCOMPARE(linhas.at(1), QString());
        QVERIFY2(linhas.at(2).startsWith("Uso: preembarque " + c.captured(1) + c.captured(2)),
                 qPrintable(linhas.at(2)));
        for (const char* jargao : {"lpstat", "lp -n", "CUPS"})
            QVERIFY2(!r.saida.contains(jargao), qPrintable(c.captured(1) + ": " + jargao));
    }
    // Fixes the full set and its order, so adding, removing or moving a command in the usage means
    // changing this list as well.
    QCOMPARE(comandos, (QStringList{"banco", "sessao", "listar", "r213", "arquivo", "demo"}));
    // The old spellings are listed too, each with the name it stands for.
    for (const char* antigo : {"  preembarque db create  = preembarque banco criar",
                               "  preembarque session  = preembarque sessao"})
        QVERIFY2(uso.contains(QLatin1String(antigo)), antigo);
}

// --data takes every form the R213 window's date field takes, for the same day; a form it
// cannot read is a wrong call (status 2) that names the option and the forms.
void TstPreembarque::datasComoNaJanela_data() {
    // The accepted rows all write 4 December 2026. Among the refused, 31/11 fails because November
    // has 30 days and 12/31 because there is no month 31: day and month are not swapped to make
    // the date fit.
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("ano de dois dígitos") << "4/12/26" << true;
    QTest::newRow("hífens") << "04-12-2026" << true;
    QTest::newRow("pontos") << "4.12.2026" << true;
    QTest::newRow("só dígitos") << "04122026" << true;
    QTest::newRow("só dígitos, ano de dois") << "041226" << true;
    QTest::newRow("dia que não existe") << "31/11/2026" << false;
    QTest::newRow("mês e dia trocados") << "12/31/2026" << false;
    QTest::newRow("ano de três dígitos") << "4/12/202" << false;
    QTest::newRow("vazia") << "" << false;
}

void TstPreembarque::datasComoNaJanela() {
    QFETCH(QString, data);
    QFETCH(bool, aceita);
    // The two runs differ only in the date, so any difference between their outputs comes from how
    // it was read.
    const auto json = [this](const QString& dia) {
        return rodar({"r213", "--login", "demo/login.txt", "--empresa", "1", "--data", dia,
                      "--destino", "1", "--json", "-"});
    };
    const Resultado r = json(data);
    if (!aceita) {
        const QString texto = QString::fromUtf8(r.erro);
        QCOMPARE(r.status, 2);
        // The message repeats the date as typed, not a corrected form. For the empty row nothing
        // is put in, which leaves two spaces between the colon and the parenthesis.
        QCOMPARE(texto.section('\n', 0, 0),
                 QStringLiteral("preembarque r213: data inválida em --data: %1 (use dia, mês e "
                                "ano: DD/MM/AAAA, D/M/AA, DD-MM-AAAA, DD.MM.AAAA ou DDMMAAAA)")
                     .arg(data));
        QVERIFY2(texto.section('\n', 1).contains("Uso: preembarque r213"), qPrintable(texto));
        QVERIFY(r.saida.isEmpty());
        return;
    }
    QVERIFY2(r.status == 0, r.erro.constData());
    // The full form is run anew for each accepted row, and the check for "grupos" makes sure that
    // the reference holds a report before it is used to judge the other. Comparing bytes also
    // means the JSON may hold nothing that changes from run to run, such as a clock.
    const Resultado referencia = json(QStringLiteral("04/12/2026"));
    QCOMPARE(referencia.status, 0);
    QVERIFY(referencia.saida.contains("grupos"));
    QCOMPARE(r.saida, referencia.saida);
}

// On a terminal the archive ends with one line that stays: how many sheets, of which period,
// where, and how many this run wrote; --quiet keeps the terminal silent.
void TstPreembarque::resumoDoArquivoNoTerminal() {
    if (!temTerminal())
        QSKIP("no pseudo-terminal on this machine");
    // The period starts and ends on the same day, written in two forms, with one company and one
    // destination, so exactly one sheet is expected. The summary must show both dates in the full
    // form.
    const QStringList arquivar{
        "arquivo", "--login", "demo/login.txt", "--de", "4/12/26",   "--ate", "04122026",
        "--pasta", "resumo",  "--empresa",      "1",    "--destino", "1"};
    // The program's line feed arrives as carriage return and line feed because the terminal
    // converts it on output. The first run fills in 1 and 0, giving "gravadas agora: 1; já
    // completas: 0".
    const QString linha = QStringLiteral(
        "preembarque arquivo: 1 folha de 04/12/2026 a 04/12/2026 em resumo (gravadas agora: "
        "%1; já completas: %2)\r\n");
    // The order of the pairs matters: the first run writes the sheet into resumo, and the second
    // finds it complete there and writes none. The folder must therefore not exist before this
    // test.
    for (const auto& [gravadas, completas] : {std::pair{1, 0}, std::pair{0, 1}}) {
        const Resultado r = rodarNoTerminal(PE_PREEMBARQUE, arquivar, pasta_.path());
        QVERIFY2(r.status == 0, r.erro.constData());
        QVERIFY(r.saida.isEmpty());
        // The progress line is erased, then the summary ends the output on a line of its own.
        const QString texto = QString::fromUtf8(r.erro);
        QVERIFY2(texto.endsWith("\r\033[K" + linha.arg(gravadas).arg(completas)),
                 qPrintable(texto));
        // The only line feed is the summary's, so the progress drawn before it never moved to a
        // new line.
        QCOMPARE(texto.count('\n'), 1);
    }
    // By this third run the sheet is already archived, so this checks that the summary itself is
    // silenced as well as the progress.
    const Resultado quieto =
        rodarNoTerminal(PE_PREEMBARQUE, arquivar + QStringList{"--silencioso"}, pasta_.path());
    QCOMPARE(quieto.status, 0);
    QVERIFY2(quieto.erro.isEmpty(), quieto.erro.constData());
}

// Only a QCoreApplication is made, so the test process needs no display; the program under test
// runs in processes of its own.
QTEST_GUILESS_MAIN(TstPreembarque)
#include "tst_preembarque.moc"
