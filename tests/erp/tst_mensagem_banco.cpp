// The text of a database failure as the user reads it: the server's words first, on one line,
// never empty, without the empty SQLSTATE of a broken connection.

#include "erp/MensagemBanco.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Each test here is a pair: Qt Test runs the slot once per row of the _data slot that has the same
// name, and QFETCH reads the columns by name. The first pair checks plain text handling, the
// second needs real files and permissions.
class TstMensagemBanco : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mensagem_data() {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("esperada");
        // The driver's sentence is dropped once the server has spoken, and the line break and the
        // double space after "ERROR:" each become one space.
        QTest::newRow("server's text first") << "QPSQL: Unable to create query"
                                             << "ERROR:  ORA-01722\n(22000)"
                                             << "ERROR: ORA-01722 (22000)";
        QTest::newRow("driver's text without the server's") << "Unable to connect"
                                                            << ""
                                                            << "Unable to connect";
        // The line feed and tab fold into one space, and the final "()" goes because it holds no
        // code, while the "(22000)" of the first row stays.
        QTest::newRow("connection broken, no SQLSTATE")
            << ""
            << "server closed the connection unexpectedly\n\tThis probably means the server "
               "terminated abnormally\n()"
            << "server closed the connection unexpectedly This probably means the server "
               "terminated abnormally";
        QTest::newRow("nothing said") << ""
                                      << ""
                                      << "o banco de dados não informou o motivo da falha";
    }
    void mensagem() {
        QFETCH(QString, driver);
        QFETCH(QString, servidor);
        QFETCH(QString, esperada);
        QCOMPARE(pe::mensagemDe(QSqlError(driver, servidor, QSqlError::StatementError)), esperada);
    }

    // SQLite's "attempt to write a readonly database" for a report that only reads: the cause is
    // the folder, where SQLite must create its -wal and -shm files. Root may write anywhere, so
    // the folder is judged by another user in a child process.
    void causaDaPasta_data() {
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("pastaGravavel");
        QTest::addColumn<bool>("arquivoLegivel");
        QTest::addColumn<QString>("causa"); // empty: the message stays as it is
        const QString pasta = QStringLiteral("do banco de dados não permite gravação");
        const QString arquivo = QStringLiteral("do banco de dados não pode ser lido");
        QTest::newRow("somente leitura")
            << "attempt to write a readonly database" << false << true << pasta;
        QTest::newRow("abertura") << "unable to open database file" << false << true << pasta;
        QTest::newRow("e/s") << "disk I/O error" << false << true << pasta;
        // The same message as the row above, but in a writable folder: the text alone must not be
        // enough to blame the folder.
        QTest::newRow("pasta gravável") << "disk I/O error" << true << true << "";
        // The reverse case: the folder is read-only, yet the message is about something else and
        // must come back unchanged.
        QTest::newRow("outra falha") << "no such table: lote" << false << true << "";
        // The file closed to the user: the folder is not blamed.
        QTest::newRow("arquivo de outro")
            << "unable to open database file" << false << false << arquivo;
    }
    void causaDaPasta() {
        QFETCH(QString, mensagem);
        QFETCH(bool, pastaGravavel);
        QFETCH(bool, arquivoLegivel);
        QFETCH(QString, causa);
        QTemporaryDir raiz;
        const QString pasta = raiz.filePath("dados");
        QVERIFY(QDir().mkdir(pasta));
        const QString arquivo = pasta + "/erp.sqlite";
        QFile banco(arquivo);
        QVERIFY(banco.open(QIODevice::WriteOnly));
        banco.close();
        // Mode 0600 leaves the file to its owner, so the child that has changed user cannot read
        // it; 0644 lets it read.
        QCOMPARE(::chmod(QFile::encodeName(arquivo).constData(), arquivoLegivel ? 0644 : 0600), 0);
        // QTemporaryDir creates its folder for the owner alone. Without this the other user could
        // not even reach "dados", and each row would look like an unreadable file.
        QCOMPARE(::chmod(QFile::encodeName(raiz.path()).constData(), 0755), 0);
        // With 0555 the folder can be entered and listed, but no file can be created in it. The
        // mode goes back to 0755 after the reading, so that the temporary folder can be removed
        // with its contents.
        QCOMPARE(::chmod(QFile::encodeName(pasta).constData(), pastaGravavel ? 0777 : 0555), 0);
        // The child has its own copy of the memory, so its answer comes back through a pipe.
        int tubo[2];
        QCOMPARE(::pipe(tubo), 0);
        const bool comoRoot = ::geteuid() == 0;
        // Without root there is no fork: the test process takes the child's branch itself, since
        // the folder's mode already binds it, and later reads its own pipe. A failed fork gives
        // -1, nothing is written, and the comparison fails on an empty text.
        const pid_t filho = comoRoot ? ::fork() : 0;
        if (filho == 0) {
            // The group goes first: once the user is no longer root, setgid would be refused.
            const bool trocou = !comoRoot || (::setgid(65534) == 0 && ::setuid(65534) == 0);
            const QByteArray texto =
                trocou ? pe::comCausaDaPasta(mensagem, arquivo).toUtf8() : "sem setuid";
            (void)!::write(tubo[1], texto.constData(), size_t(texto.size()));
            // The child must end here, without running the parent's exit handlers or going on with
            // the remaining tests.
            if (comoRoot)
                ::_exit(0);
        }
        ::close(tubo[1]);
        // Waiting before reading works because the message is short enough to fit in the pipe's
        // buffer.
        if (filho > 0)
            ::waitpid(filho, nullptr, 0);
        QByteArray lido;
        char bloco[512];
        // The loop ends when read returns 0, which needs every write end closed; that is why the
        // parent closes its own first.
        for (ssize_t n; (n = ::read(tubo[0], bloco, sizeof bloco)) > 0;)
            lido.append(bloco, n);
        ::close(tubo[0]);
        ::chmod(QFile::encodeName(pasta).constData(), 0755);
        const QString texto = QString::fromUtf8(lido);
        if (causa.isEmpty()) {
            QCOMPARE(texto, mensagem);
            return;
        }
        // Only the folder's wording contains "gravação", so it tells which of the two paths the
        // message must name.
        const QString nome = causa.contains("gravação") ? pasta : arquivo;
        // The cause is added to the original message, which must still be there in full.
        QVERIFY2(texto.contains(nome + " " + causa) && texto.contains(mensagem), qPrintable(texto));
    }
};

// No application object is created, as nothing here needs one. The .moc file is included because
// the Q_OBJECT class is declared in a .cpp.
QTEST_APPLESS_MAIN(TstMensagemBanco)
#include "tst_mensagem_banco.moc"
