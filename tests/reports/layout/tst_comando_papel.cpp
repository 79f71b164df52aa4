// The command line on paper: "preembarque demo" creates the demo database once and writes the
// demo shipment's R213; "r213 --pdf" gives the same report from the login text it left.
#include "LeituraPdf.h"
#include "Logotipo.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Status is the program's exit code, or -1 when no exit was seen; erro holds its standard error
// only, not its standard output.
struct Resultado {
    int status;
    QString erro;
};

// Runs the built program as a child process and blocks until it ends. The folder becomes its
// working directory, so relative names such as "a.pdf" or "demo/login.txt" resolve inside the
// test's own folder.
Resultado rodar(const QString& pasta, const QStringList& argumentos) {
    QProcess processo;
    processo.setWorkingDirectory(pasta);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Replaces any inherited value with a path that no test here creates, so the caller's own
    // setting does not reach the child.
    ambiente.insert(QStringLiteral("PREEMBARQUE_CONFIG"), pasta + QStringLiteral("/nenhum.ini"));
    ambiente.insert(QStringLiteral("PREEMBARQUE_ROLE_PASSWORD"), QStringLiteral("SENHAPAPELTESTE"));
    processo.setProcessEnvironment(ambiente);
    processo.start(QStringLiteral(PE_PREEMBARQUE), argumentos);
    // Waits up to three minutes. The wait also returns false when the program could not be
    // started, so "timeout" covers that case too.
    if (!processo.waitForFinished(180000))
        return {-1, QStringLiteral("timeout")};
    return {processo.exitCode(), QString::fromUtf8(processo.readAllStandardError())};
}

} // namespace

// Drives the program from outside and judges it by exit status, standard error and the files left
// behind. Every test function run has its own temporary folder, so the order of the tests does not
// matter; within one test, "demo" must run first because "r213" needs its login text.
class TstComandoPapel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void demoEDepoisR213EmPdf() {
        QTemporaryDir dir;
        const QString pasta = dir.path();
        Resultado r = rodar(
            pasta, {QStringLiteral("demo"), QStringLiteral("--out"), QStringLiteral("a.pdf")});
        QVERIFY2(r.status == 0, qPrintable(r.erro));
        const QFileInfo login(pasta + QStringLiteral("/demo/login.txt"));
        QVERIFY(QFileInfo::exists(pasta + QStringLiteral("/demo/erp.sqlite")));
        // Masks the two read bits and expects neither: mode 0600 passes, 0640 fails. Write bits
        // are not looked at.
        QCOMPARE(login.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

        const QString a = pasta + QStringLiteral("/a.pdf");
        const int paginas = pe::teste::paginasPdf(a);
        // With at least two pages, the loop below proves that the heading repeats and that page 1
        // already prints the final total, as in "Página 1 de 2".
        QVERIFY(paginas >= 2);
        for (int p = 1; p <= paginas; ++p) {
            const QString texto = pe::teste::textoPdf(a, p);
            QVERIFY(texto.contains(QStringLiteral("PROGRAMA DE AUTOCONTROLE DE RASTREABILIDADE")));
            QVERIFY(texto.contains(QStringLiteral("Página %1 de %2").arg(p).arg(paginas)));
        }

        // Second run: the database is reused; the same report through "r213 --pdf".
        const qint64 criado = QFileInfo(pasta + QStringLiteral("/demo/erp.sqlite"))
                                  .lastModified()
                                  .toMSecsSinceEpoch();
        r = rodar(pasta,
                  {QStringLiteral("demo"), QStringLiteral("--out"), QStringLiteral("b.pdf")});
        QVERIFY2(r.status == 0, qPrintable(r.erro));
        // A new QFileInfo is built because an existing one may answer from its cache. An equal
        // time in milliseconds is taken as proof that the second run did not write the database.
        QCOMPARE(QFileInfo(pasta + QStringLiteral("/demo/erp.sqlite"))
                     .lastModified()
                     .toMSecsSinceEpoch(),
                 criado);
        QCOMPARE(pe::teste::paginasPdf(pasta + QStringLiteral("/b.pdf")), paginas);

        r = rodar(pasta, {QStringLiteral("r213"), QStringLiteral("--login"),
                          QStringLiteral("demo/login.txt"), QStringLiteral("--empresa"),
                          QStringLiteral("1"), QStringLiteral("--data"),
                          QStringLiteral("04/12/2026"), QStringLiteral("--destino"),
                          QStringLiteral("1"), QStringLiteral("--pdf"), QStringLiteral("c.pdf")});
        QVERIFY2(r.status == 0, qPrintable(r.erro));
        // The sheets are compared by page count, not by content.
        QCOMPARE(pe::teste::paginasPdf(pasta + QStringLiteral("/c.pdf")), paginas);
    }

    // "r213 --pdf" prints the sheet's company logo, read on its own connection; a logo that
    // cannot be used is named in one line, and the sheet prints without it.
    void logoDaEmpresa_data() {
        // The text goes into the UPDATE as it stands, so a row must bring complete SQL: NULL
        // without quotes, or a blob literal as X'...'. An empty string skips the UPDATE, which is
        // different from storing NULL.
        QTest::addColumn<QString>("logotipo"); // an SQL value for empresa.logotipo; empty: kept
        QTest::addColumn<int>("imagens");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("logo da demonstração") << QString() << 1 << QString();
        QTest::newRow("sem logo") << QStringLiteral("NULL") << 0 << QString();
        // The side of 20000 exceeds the 4096 limit, so the expected result is no image and a
        // notice that names both sizes.
        QTest::newRow("maior que qualquer logo")
            << QStringLiteral("X'%1'").arg(
                   QString::fromLatin1(pe::teste::cabecalhoBitmap(20000, 20000).toHex()))
            << 0
            << QStringLiteral("preembarque r213: logotipo da empresa 1 não usado: imagem de "
                              "20000 x 20000 pixels, maior que o limite de 4096 x 4096\n");
        QTest::newRow("não é um bitmap")
            << QStringLiteral("X'89504E470D0A1A0A'") << 0
            << QStringLiteral("preembarque r213: logotipo da empresa 1 não usado: não é um bitmap "
                              "(BMP)\n");
    }
    void logoDaEmpresa() {
        QFETCH(QString, logotipo);
        QFETCH(int, imagens);
        QFETCH(QString, aviso);
        QTemporaryDir dir;
        const QString pasta = dir.path();
        // The demo database is created anew for each data row, so a logo changed by one row cannot
        // reach the next.
        Resultado r = rodar(pasta, {QStringLiteral("demo"), QStringLiteral("--quiet")});
        QVERIFY2(r.status == 0, qPrintable(r.erro));
        if (!logotipo.isEmpty()) {
            // Uses the sqlite3 command-line tool, which must be on the PATH; without it the wait
            // below returns false and the row fails instead of being skipped.
            QProcess sqlite;
            sqlite.start(
                QStringLiteral("sqlite3"),
                {pasta + QStringLiteral("/demo/erp.sqlite"),
                 QStringLiteral("UPDATE empresa SET logotipo = %1 WHERE codigo_empresa = 1")
                     .arg(logotipo)});
            QVERIFY(sqlite.waitForFinished(60000));
            QCOMPARE(sqlite.exitCode(), 0);
        }
        r = rodar(pasta, {QStringLiteral("r213"), QStringLiteral("--login"),
                          QStringLiteral("demo/login.txt"), QStringLiteral("--empresa"),
                          QStringLiteral("1"), QStringLiteral("--data"),
                          QStringLiteral("04/12/2026"), QStringLiteral("--destino"),
                          QStringLiteral("1"), QStringLiteral("--pdf"), QStringLiteral("r.pdf")});
        // An unusable logo is a notice, not a failure, so the status stays 0 in every row.
        QCOMPARE(r.status, 0);
        // Compares the whole of standard error, final newline included. In the rows without a
        // notice, any output at all fails the test.
        QCOMPARE(r.erro, aviso);
        QCOMPARE(pe::teste::imagensPdf(pasta + QStringLiteral("/r.pdf"), 1), imagens);
    }

    void opcoesErradas_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("status"); // 1 a failure, 2 a wrong call
        // No file "x" exists in the test's folder, yet status 2 is expected and not 1: the clash
        // of options has to be reported ahead of the unreadable login.
        QTest::newRow("pdf e impressora")
            << QStringList{"r213",       "--login",   "x", "--empresa", "1",     "--data",
                           "04/12/2026", "--destino", "1", "--pdf",     "c.pdf", "--print"}
            << 2;
        // Well formed as dd/mm/yyyy, but February has no day 31, so it counts as a wrong call.
        QTest::newRow("data inválida")
            << QStringList{"r213",       "--login",   "x", "--empresa", "1",    "--data",
                           "31/02/2026", "--destino", "1", "--pdf",     "c.pdf"}
            << 2;
        // The call itself is correct and fails only when the login file is opened, hence 1.
        QTest::newRow("login ilegível")
            << QStringList{"r213", "--login", "nao-existe.txt", "--empresa",
                           "1",    "--data",  "04/12/2026",     "--destino",
                           "1",    "--pdf",   "c.pdf"}
            << 1;
        QTest::newRow("demo com argumento") << QStringList{"demo", "sobra"} << 2;
    }
    void opcoesErradas() {
        QFETCH(QStringList, argumentos);
        QFETCH(int, status);
        QTemporaryDir dir;
        // The folder is empty, as no "demo" ran in it, so a c.pdf found afterwards could only come
        // from this run.
        const Resultado r = rodar(dir.path(), argumentos);
        QCOMPARE(r.status, status);
        // One line of ours (Qt may add its own platform notes).
        QCOMPARE(
            r.erro.split(u'\n').filter(QRegularExpression(QStringLiteral("^preembarque "))).size(),
            1);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("c.pdf"))));
    }
};

// The test process itself needs no GUI application, since the reports are produced in the child
// process.
QTEST_GUILESS_MAIN(TstComandoPapel)
#include "tst_comando_papel.moc"
