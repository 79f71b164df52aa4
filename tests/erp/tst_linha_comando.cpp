// "preembarque db create" and "preembarque session" as a person runs them, on both stand-ins.

#include "BancoTeste.h"
#include "erp/criacao/CriacaoBanco.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using pe::Dialeto;

namespace {

struct Resultado {
    int status = -1;
    QString saida;
    QString erro;
};

} // namespace

class TstLinhaComando : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void criarEAbrirSessao_data() { pe::teste::adicionarDialetos(); }
    void criarEAbrirSessao();
    void errosNumaLinha();
    void tempoLimiteDoUsuario_data();
    void tempoLimiteDoUsuario();
    void criacaoSqliteTudoOuNada();
    void senhasForaDoLogDoServidor();
    void demoSemRestos();
    void criacaoInterrompida_data();
    void criacaoInterrompida();
    void saidaPadraoComFalha_data();
    void saidaPadraoComFalha();
    void pastaDeExecucaoPrivada_data();
    void pastaDeExecucaoPrivada();
    void loginQueNaoEArquivo_data();
    void loginQueNaoEArquivo();
    void cleanupTestCase();

private:
    void executarNoServidor(const QString& sql);
    Resultado rodar(const QStringList& argumentos, const QByteArray& entrada = {});
    QString escreverLogin(const QString& servidor, const QString& usuario, const QString& senha);
    QString servidorPostgresNovo();

    QTemporaryDir pasta_;
    QProcessEnvironment ambiente_;
    QStringList limpeza_; // statements that drop what the PostgreSQL cases created
    QString senhaPapel_ = "PAPEL" + QString::number(QRandomGenerator::global()->generate(), 36);
};

void TstLinhaComando::initTestCase() {
    QVERIFY(pasta_.isValid());
    ambiente_ = QProcessEnvironment::systemEnvironment();
    ambiente_.insert("PREEMBARQUE_CONFIG", pasta_.filePath("sem-arquivo.ini"));
    ambiente_.insert("PREEMBARQUE_ROLE_PASSWORD", senhaPapel_);
    ambiente_.insert("XDG_RUNTIME_DIR", pasta_.path());
}

Resultado TstLinhaComando::rodar(const QStringList& argumentos, const QByteArray& entrada) {
    QProcess p;
    p.setProcessEnvironment(ambiente_);
    p.setWorkingDirectory(pasta_.path());
    p.start(PE_PREEMBARQUE, argumentos);
    p.write(entrada);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString TstLinhaComando::escreverLogin(const QString& servidor, const QString& usuario,
                                       const QString& senha) {
    const QString caminho = pasta_.filePath("login.txt");
    QFile f(caminho);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(("SERVER NAME=" + servidor + "\r\nUSER NAME=" + usuario + "\r\nPASSWORD=" + senha +
             "\r\nDEFAULT COMPANY=7\r\n")
                .toUtf8());
    return caminho;
}

void TstLinhaComando::executarNoServidor(const QString& sql) {
    {
        QSqlDatabase admin =
            pe::erp::abrirAdmin(qEnvironmentVariable("PE_TEST_PG_URI"), "tst_linha_comando", false);
        QSqlQuery q(admin);
        if (!q.exec(sql))
            qWarning("%s", qPrintable(q.lastError().text()));
        admin.close();
    }
    QSqlDatabase::removeDatabase("tst_linha_comando");
}

// An empty database on the test server, dropped at the end.
QString TstLinhaComando::servidorPostgresNovo() {
    const QString nome = "pe_cli_" + QString::number(QRandomGenerator::global()->generate64(), 36);
    executarNoServidor("CREATE DATABASE " + nome);
    limpeza_ << "DROP DATABASE IF EXISTS " + nome + " WITH (FORCE)";
    QUrl url(qEnvironmentVariable("PE_TEST_PG_URI"));
    url.setPath("/" + nome);
    return url.toString();
}

void TstLinhaComando::cleanupTestCase() {
    for (const QString& sql : std::as_const(limpeza_))
        executarNoServidor(sql);
}

void TstLinhaComando::criarEAbrirSessao() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    const QString servidor = dialeto == Dialeto::Sqlite
                                 ? "sqlite:" + pasta_.filePath("novo/erp.sqlite")
                                 : servidorPostgresNovo();
    const QString usuario = "cli_" + QString::number(QRandomGenerator::global()->generate(), 36);
    if (dialeto == Dialeto::Postgres)
        limpeza_ << "DROP ROLE IF EXISTS \"" + usuario.toUpper() + '"';
    const Resultado criado =
        rodar({"db", "create", "--server", servidor, "--demo", "--user", usuario}, "senha-cli\n");
    QVERIFY2(criado.status == 0, qPrintable(criado.erro));

    // One user whatever the case the login writes its name in.
    for (const QString& nome : {usuario, usuario.toUpper()}) {
        const Resultado sessao =
            rodar({"session", "--login", escreverLogin(servidor, nome, "senha-cli")});
        QVERIFY2(sessao.status == 0, qPrintable(nome + ": " + sessao.erro));
        const QStringList linhas = sessao.saida.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(linhas.size(), 3);
        QCOMPARE(linhas.at(0), "user=" + usuario.toUpper());
        QCOMPARE(linhas.at(1), "empresa=7");
        QVERIFY(linhas.at(2).startsWith("servidor="));
        const QDateTime relogio = QDateTime::fromString(linhas.at(2).mid(9), "dd/MM/yyyy HH:mm:ss");
        QVERIFY(relogio.isValid());
        QVERIFY(qAbs(relogio.secsTo(QDateTime::currentDateTime())) < 60);
    }

    const Resultado recusado =
        rodar({"session", "--login", escreverLogin(servidor, usuario, "senha-errada")});
    QCOMPARE(recusado.status, 1);
    QCOMPARE(recusado.erro.count('\n'), 1);
    QVERIFY(!recusado.erro.contains("senha-errada"));
    QVERIFY(recusado.saida.isEmpty());
}

void TstLinhaComando::errosNumaLinha() {
    const Resultado semBanco =
        rodar({"session", "--login",
               escreverLogin("sqlite:" + pasta_.filePath("nao-existe.sqlite"), "u", "segredo-x")});
    QCOMPARE(semBanco.status, 1);
    QCOMPARE(semBanco.erro.count('\n'), 1);
    QVERIFY(semBanco.erro.contains("nao-existe.sqlite"));
    QVERIFY(!semBanco.erro.contains("segredo-x"));

    ambiente_.remove("PREEMBARQUE_ROLE_PASSWORD");
    const Resultado semSenhaPapel =
        rodar({"db", "create", "--server", "sqlite:" + pasta_.filePath("outro.sqlite")});
    ambiente_.insert("PREEMBARQUE_ROLE_PASSWORD", senhaPapel_);
    QCOMPARE(semSenhaPapel.status, 1);
    QCOMPARE(semSenhaPapel.erro.count('\n'), 1);
    QVERIFY(semSenhaPapel.erro.contains("PREEMBARQUE_ROLE_PASSWORD"));
    QVERIFY(!QFile::exists(pasta_.filePath("outro.sqlite")));

    // An Oracle connect identifier, refused before anything opens, its login masked.
    const QString oracle = "scott/segredo-o@//db:1521/ERP";
    for (const QStringList& argumentos :
         {QStringList{"session", "--login", escreverLogin(oracle, "u", "segredo-x")},
          QStringList{"db", "create", "--server", oracle}}) {
        const Resultado recusado = rodar(argumentos);
        QCOMPARE(recusado.status, 1);
        QCOMPARE(recusado.erro.count('\n'), 1);
        QVERIFY2(recusado.erro.contains("\"****@//db:1521/ERP\"") &&
                     recusado.erro.contains("Oracle") && !recusado.erro.contains("segredo"),
                 qPrintable(recusado.erro));
    }
}

// A statement_timeout on the login user: a run that works prints nothing on standard error, one
// that the server cancels prints one line, never a warning of Qt's before it.
void TstLinhaComando::tempoLimiteDoUsuario_data() {
    QTest::addColumn<QString>("limite");
    QTest::addColumn<bool>("falha");
    QTest::newRow("5s") << "5s" << false;
    QTest::newRow("1ms") << "1ms" << true;
}

void TstLinhaComando::tempoLimiteDoUsuario() {
    QFETCH(QString, limite);
    QFETCH(bool, falha);
    PE_EXIGIR_DIALETO(Dialeto::Postgres);
    const QString servidor = servidorPostgresNovo();
    const QString usuario =
        "cli_tempo_" + QString::number(QRandomGenerator::global()->generate(), 36);
    limpeza_ << "DROP ROLE IF EXISTS \"" + usuario.toUpper() + '"';
    const Resultado criado =
        rodar({"db", "create", "--server", servidor, "--user", usuario}, "senha-t\n");
    QVERIFY2(criado.status == 0, qPrintable(criado.erro));
    executarNoServidor("ALTER ROLE \"" + usuario.toUpper() + "\" SET statement_timeout = '" +
                       limite + "'");
    for (int i = 0; i < 3; ++i) {
        const Resultado sessao =
            rodar({"session", "--login", escreverLogin(servidor, usuario, "senha-t")});
        QVERIFY2(!sessao.erro.contains("PostgreSQL is"), qPrintable(sessao.erro));
        if (!falha || sessao.status == 0) {
            QCOMPARE(sessao.status, 0);
            QCOMPARE(sessao.erro, QString());
            continue;
        }
        QCOMPARE(sessao.status, 1);
        QCOMPARE(sessao.erro.count('\n'), 1);
        QVERIFY(sessao.erro.endsWith('\n'));
    }
}

namespace {

// The names in `pasta`, hidden ones too.
QStringList conteudo(const QString& pasta) {
    return QDir(pasta).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden,
                                 QDir::Name);
}

mode_t permissoes(const QString& caminho) {
    struct stat estado {};
    return ::stat(QFile::encodeName(caminho).constData(), &estado) == 0 ? estado.st_mode & 07777
                                                                        : 0;
}

} // namespace

// A SQLite database is made whole, readable by its owner only, or not at all.
void TstLinhaComando::criacaoSqliteTudoOuNada() {
    const Resultado semCaminho = rodar({"db", "create", "--server", "sqlite:"});
    QCOMPARE(semCaminho.status, 1);
    QCOMPARE(semCaminho.erro.count('\n'), 1);
    QVERIFY2(semCaminho.erro.contains("sqlite:CAMINHO"), qPrintable(semCaminho.erro));

    QTemporaryDir pasta;
    const QString banco = pasta.filePath("erp.sqlite");
    // A disk that fills up during the creation: the file size limit stands in for it.
    QProcess cheio;
    cheio.setProcessEnvironment(ambiente_);
    cheio.start("/bin/sh",
                {"-c", "trap '' XFSZ; ulimit -f 16; exec \"$0\" db create --server \"$1\"",
                 PE_PREEMBARQUE, "sqlite:" + banco});
    QVERIFY(cheio.waitForFinished(60000));
    const QString erroCheio = QString::fromUtf8(cheio.readAllStandardError());
    QCOMPARE(cheio.exitCode(), 1);
    QCOMPARE(erroCheio.count('\n'), 1);
    QCOMPARE(conteudo(pasta.path()), QStringList());

    const Resultado criado =
        rodar({"db", "create", "--server", "sqlite:" + banco, "--user", "u1"}, "senha-u1\n");
    QVERIFY2(criado.status == 0, qPrintable(criado.erro));
    QCOMPARE(conteudo(pasta.path()), QStringList{"erp.sqlite"});
    QCOMPARE(permissoes(banco), mode_t(0600));

    const Resultado denovo = rodar({"db", "create", "--server", "sqlite:" + banco});
    QCOMPARE(denovo.status, 1);
    QVERIFY2(denovo.erro.contains("já existe"), qPrintable(denovo.erro));
    QCOMPARE(conteudo(pasta.path()), QStringList{"erp.sqlite"});
}

// A failing creation on PostgreSQL leaves nothing, and no password reaches standard error or the
// server's log: neither a new user's on a name that is taken, nor a wrong role password.
void TstLinhaComando::senhasForaDoLogDoServidor() {
    if (!pe::teste::postgresDisponivel())
        QSKIP("PE_TEST_PG_URI is not set: PostgreSQL cases skipped");
    const QString caminhoLog = qEnvironmentVariable("PE_TEST_PG_LOG");
    if (caminhoLog.isEmpty())
        QSKIP("PE_TEST_PG_LOG (the test server's log file) is not set");
    QFile log(caminhoLog);
    QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.errorString()));
    log.seek(log.size());

    const QString marca = QString::number(QRandomGenerator::global()->generate64(), 36);
    const QString senhaUsuario = "SenhaDoUsuario" + marca;
    const QString senhaPapelErrada = "PAPELERRADO" + marca.toUpper();
    const QString existente = "cli_existe_" + marca;
    executarNoServidor("CREATE ROLE \"" + existente.toUpper() + "\" LOGIN");
    limpeza_ << "DROP ROLE IF EXISTS \"" + existente.toUpper() + '"';

    // The name is taken: the whole creation fails and leaves an empty database.
    const QString servidor = servidorPostgresNovo();
    const Resultado tomado =
        rodar({"db", "create", "--server", servidor, "--demo", "--user", existente},
              senhaUsuario.toUtf8() + "\n");
    QCOMPARE(tomado.status, 1);
    QCOMPARE(tomado.erro.count('\n'), 1);
    QVERIFY2(tomado.erro.contains(existente.toUpper()), qPrintable(tomado.erro));
    QVERIFY2(!tomado.erro.contains(senhaUsuario), qPrintable(tomado.erro));
    {
        QSqlDatabase banco = QSqlDatabase::addDatabase("QPSQL", "tst_linha_comando_vazio");
        const QUrl url(servidor);
        banco.setHostName(url.host());
        banco.setPort(url.port());
        banco.setUserName(url.userName());
        banco.setDatabaseName(url.path().mid(1));
        QVERIFY(banco.open());
        QSqlQuery esquemas(banco);
        QVERIFY(esquemas.exec("SELECT count(*) FROM pg_namespace WHERE nspname LIKE 'norva%'"));
        QVERIFY(esquemas.next());
        QCOMPARE(esquemas.value(0).toInt(), 0);
    }
    QSqlDatabase::removeDatabase("tst_linha_comando_vazio");

    // A new user, then a session with a wrong role password.
    const QString novo = "cli_novo_" + marca;
    limpeza_ << "DROP ROLE IF EXISTS \"" + novo.toUpper() + '"';
    const Resultado criado =
        rodar({"db", "create", "--server", servidor, "--user", novo}, senhaUsuario.toUtf8() + "\n");
    QVERIFY2(criado.status == 0, qPrintable(criado.erro));
    ambiente_.insert("PREEMBARQUE_ROLE_PASSWORD", senhaPapelErrada);
    const Resultado papelErrado =
        rodar({"session", "--login", escreverLogin(servidor, novo, senhaUsuario)});
    ambiente_.insert("PREEMBARQUE_ROLE_PASSWORD", senhaPapel_);
    QCOMPARE(papelErrado.status, 1);
    QVERIFY2(papelErrado.erro.contains("ORA-01979"), qPrintable(papelErrado.erro));
    QVERIFY(!papelErrado.erro.contains(senhaPapelErrada));
    const Resultado certo =
        rodar({"session", "--login", escreverLogin(servidor, novo, senhaUsuario)});
    QVERIFY2(certo.status == 0, qPrintable(certo.erro));

    QTest::qWait(500); // the server writes its log after answering
    const QString novasLinhas = QString::fromUtf8(log.readAll());
    QVERIFY2(!novasLinhas.contains(senhaUsuario), qPrintable(novasLinhas));
    QVERIFY2(!novasLinhas.contains(senhaPapelErrada), qPrintable(novasLinhas));
    QVERIFY2(!novasLinhas.contains(senhaPapel_), qPrintable(novasLinhas));
}

// Two "preembarque demo" at once in one folder: both print the report, and what stays is the
// database (owner only) and its login, nothing else.
void TstLinhaComando::demoSemRestos() {
    QTemporaryDir pasta;
    QProcess primeiro, segundo;
    for (QProcess* p : {&primeiro, &segundo}) {
        p->setProcessEnvironment(ambiente_);
        p->setWorkingDirectory(pasta.path());
    }
    primeiro.start(PE_PREEMBARQUE, {"demo", "--out", "a.pdf"});
    segundo.start(PE_PREEMBARQUE, {"demo", "--out", "b.pdf"});
    QVERIFY(primeiro.waitForFinished(300000) && segundo.waitForFinished(300000));
    QVERIFY2(primeiro.exitCode() == 0, primeiro.readAllStandardError().constData());
    QVERIFY2(segundo.exitCode() == 0, segundo.readAllStandardError().constData());
    // Joined, so a failure names what was left.
    QCOMPARE(conteudo(pasta.filePath("demo")).join(u' '), QStringLiteral("erp.sqlite login.txt"));
    QCOMPARE(permissoes(pasta.filePath("demo/erp.sqlite")), mode_t(0600));
    QCOMPARE(permissoes(pasta.filePath("demo/login.txt")), mode_t(0600));
    QVERIFY(QFileInfo(pasta.filePath("a.pdf")).size() > 0);
    QVERIFY(QFileInfo(pasta.filePath("b.pdf")).size() > 0);
}

// Ctrl-C or SIGTERM in the middle of a creation leaves nothing; after SIGKILL, which nobody can
// catch, the next creation removes the temporary files and the lock the killed one left.
void TstLinhaComando::criacaoInterrompida_data() {
    QTest::addColumn<int>("sinal");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGKILL") << int(SIGKILL);
}

void TstLinhaComando::criacaoInterrompida() {
    QFETCH(int, sinal);
    QTemporaryDir pasta;
    QProcess criacao;
    criacao.setProcessEnvironment(ambiente_);
    criacao.setWorkingDirectory(pasta.path());
    criacao.start(PE_PREEMBARQUE, {"db", "create", "--server", "sqlite:erp.sqlite", "--demo"});
    QVERIFY(criacao.waitForStarted());
    // Interrupted once its temporary file holds data.
    const auto provisorios = [&pasta] {
        return QDir(pasta.path()).entryList({".erp.sqlite.*"}, QDir::Files | QDir::Hidden);
    };
    // The file and its -wal; a creation that ended before is a failure with its own words.
    QTRY_VERIFY_WITH_TIMEOUT(provisorios().size() >= 2 || criacao.state() == QProcess::NotRunning,
                             60000);
    QVERIFY2(criacao.state() == QProcess::Running,
             qPrintable(QStringLiteral("a criação terminou antes do sinal (%1): %2")
                            .arg(criacao.exitCode())
                            .arg(QString::fromUtf8(criacao.readAllStandardError()))));
    QCOMPARE(::kill(pid_t(criacao.processId()), sinal), 0);
    QVERIFY(criacao.waitForFinished(60000));
    QCOMPARE(criacao.exitStatus(), QProcess::CrashExit);
    if (sinal != SIGKILL)
        QCOMPARE(conteudo(pasta.path()), QStringList());
    else
        QVERIFY(!provisorios().isEmpty());

    QProcess depois;
    depois.setProcessEnvironment(ambiente_);
    depois.setWorkingDirectory(pasta.path());
    depois.start(PE_PREEMBARQUE, {"db", "create", "--server", "sqlite:erp.sqlite"});
    QVERIFY(depois.waitForFinished(120000));
    QVERIFY2(depois.exitCode() == 0, depois.readAllStandardError().constData());
    QCOMPARE(conteudo(pasta.path()), QStringList{"erp.sqlite"});
}

// What the program writes on a standard output that fails is an error, not a silent success.
void TstLinhaComando::saidaPadraoComFalha_data() {
    QTest::addColumn<QString>("redirecao");
    QTest::addColumn<QString>("causa");
    QTest::newRow("disco cheio") << ">/dev/full" << QString::fromLocal8Bit(std::strerror(ENOSPC));
    QTest::newRow("fechada") << ">&-" << QString::fromLocal8Bit(std::strerror(EBADF));
}

void TstLinhaComando::saidaPadraoComFalha() {
    QFETCH(QString, redirecao);
    QFETCH(QString, causa);
    QProcess p;
    p.setProcessEnvironment(ambiente_);
    p.start("/bin/sh", {"-c", "exec \"$0\" --help " + redirecao, PE_PREEMBARQUE});
    QVERIFY(p.waitForFinished(60000));
    const QString erro = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(erro.count('\n'), 1);
    QVERIFY2(erro.startsWith("preembarque: ") && erro.contains(causa), qPrintable(erro));
}

// Without XDG_RUNTIME_DIR the program makes its runtime folder in the temporary folder; what
// another user left at the usual name is never changed or used.
void TstLinhaComando::pastaDeExecucaoPrivada_data() {
    QTest::addColumn<QString>("ocupante");
    QTest::newRow("link para uma pasta") << "link";
    QTest::newRow("pasta de outro usuario") << "pasta de outro";
}

void TstLinhaComando::pastaDeExecucaoPrivada() {
    QFETCH(QString, ocupante);
    if (ocupante == "pasta de outro" && ::geteuid() != 0)
        QSKIP("a folder owned by another user can only be made by root");
    QTemporaryDir temporaria;
    const QString usual = temporaria.filePath("runtime-" + QString::number(::getuid()));
    const QString alvo = temporaria.filePath("alvo");
    QVERIFY(QDir().mkdir(alvo));
    QCOMPARE(::chmod(QFile::encodeName(alvo).constData(), 0755), 0);
    if (ocupante == "link") {
        QVERIFY(QFile::link(alvo, usual));
    } else {
        QVERIFY(QDir().mkdir(usual));
        QCOMPARE(::chmod(QFile::encodeName(usual).constData(), 0755), 0);
        if (ocupante == "pasta de outro")
            QCOMPARE(::chown(QFile::encodeName(usual).constData(), 65534, 65534), 0);
    }
    const QProcessEnvironment salvo = ambiente_;
    ambiente_.remove("XDG_RUNTIME_DIR");
    ambiente_.insert("TMPDIR", temporaria.path());
    const Resultado ajuda = rodar({"--help"});
    ambiente_ = salvo;
    QCOMPARE(ajuda.status, 0);
    QVERIFY2(ajuda.erro.isEmpty(), qPrintable(ajuda.erro));
    struct stat estado {};
    QCOMPARE(::stat(QFile::encodeName(alvo).constData(), &estado), 0);
    QCOMPARE(estado.st_mode & 07777, mode_t(0755));
    QCOMPARE(::lstat(QFile::encodeName(usual).constData(), &estado), 0);
    if (ocupante != "link")
        QCOMPARE(estado.st_mode & 07777, mode_t(0755));
}

void TstLinhaComando::loginQueNaoEArquivo_data() {
    QTest::addColumn<QString>("caminho"); // relative: made in the test's folder as a FIFO
    QTest::addColumn<QString>("motivo");
    QTest::newRow("dispositivo sem fim") << "/dev/zero"
                                         << "não é um arquivo comum";
    QTest::newRow("fifo sem escritor") << "fila"
                                       << "não é um arquivo comum";
    QTest::newRow("pasta") << "/"
                           << "é uma pasta";
}

// Refused at once, in one line: no wait for a writer, no memory filled by an endless device.
void TstLinhaComando::loginQueNaoEArquivo() {
    QFETCH(QString, caminho);
    QFETCH(QString, motivo);
    if (!caminho.startsWith('/')) {
        caminho = pasta_.filePath(caminho);
        QFile::remove(caminho);
        QCOMPARE(::mkfifo(QFile::encodeName(caminho).constData(), 0600), 0);
    }
    const Resultado r = rodar({"session", "--login", caminho});
    QCOMPARE(r.status, 1);
    QCOMPARE(r.erro.count('\n'), 1);
    QVERIFY2(r.erro.contains(caminho) && r.erro.contains(motivo), qPrintable(r.erro));
}

QTEST_GUILESS_MAIN(TstLinhaComando)
#include "tst_linha_comando.moc"
