// "r213 --print" against a private CUPS scheduler: its own configuration, spool and socket in the
// test's folder, queues that discard on file:///dev/null, spooled files kept to be read back.
// The job reaches the queue asked for (or the default), with the text of "--pdf" and the copies
// asked for; an unknown queue or a stopped scheduler is a failure with nothing queued.
#include "LeituraPdf.h"
#include "ServidorCups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

struct Resultado {
    int status;
    QString erro;
};

} // namespace

class TstImpressaoCups : public QObject {
    Q_OBJECT
    pe::teste::ServidorCups cups_;
    QString referencia_;

    QString caminho(const QString& nome) const { return cups_.caminho(nome); }

    QProcessEnvironment ambiente() const {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("CUPS_SERVER"), cups_.socket());
        ambiente.insert(QStringLiteral("PREEMBARQUE_CONFIG"),
                        caminho(QStringLiteral("nenhum.ini")));
        ambiente.insert(QStringLiteral("PREEMBARQUE_ROLE_PASSWORD"),
                        QStringLiteral("SENHACUPSTESTE"));
        return ambiente;
    }

    Resultado rodar(const QString& programa, const QStringList& argumentos) const {
        QProcess processo;
        processo.setWorkingDirectory(caminho(QString()));
        processo.setProcessEnvironment(ambiente());
        processo.start(programa, argumentos);
        if (!processo.waitForFinished(180000))
            return {-1, QStringLiteral("timeout")};
        return {processo.exitCode(), QString::fromUtf8(processo.readAllStandardError()) +
                                         QString::fromUtf8(processo.readAllStandardOutput())};
    }

    Resultado r213(const QStringList& saida) const {
        return rodar(QStringLiteral(PE_PREEMBARQUE),
                     QStringList{QStringLiteral("r213"), QStringLiteral("--login"),
                                 QStringLiteral("demo/login.txt"), QStringLiteral("--empresa"),
                                 QStringLiteral("1"), QStringLiteral("--data"),
                                 QStringLiteral("04/12/2026"), QStringLiteral("--destino"),
                                 QStringLiteral("1")} +
                         saida);
    }

    // The lines of ours a run printed (Qt may add its own platform notes).
    static QStringList nossas(const Resultado& r) {
        return r.erro.split(u'\n').filter(QRegularExpression(QStringLiteral("^preembarque ")));
    }

    // The issue time may move on by a minute between two runs.
    static QString texto(const QString& pdf) {
        return pe::teste::textoPdf(pdf).replace(
            QRegularExpression(QStringLiteral("Emissão: \\S+ \\S+")), QString());
    }

private Q_SLOTS:
    void initTestCase() {
        if (!pe::teste::ServidorCups::instalado())
            QSKIP("cupsd não instalado");
        const QString falha = cups_.iniciar({QStringLiteral("fila_a"), QStringLiteral("fila_b")});
        QVERIFY2(falha.isEmpty(), qPrintable(falha));

        Resultado r =
            rodar(QStringLiteral(PE_PREEMBARQUE),
                  {QStringLiteral("demo"), QStringLiteral("--out"), QStringLiteral("demo.pdf")});
        QVERIFY2(r.status == 0, qPrintable(r.erro));
        r = r213({QStringLiteral("--pdf"), QStringLiteral("referencia.pdf")});
        QVERIFY2(r.status == 0, qPrintable(r.erro));
        referencia_ = texto(caminho(QStringLiteral("referencia.pdf")));
        QVERIFY(referencia_.contains(QStringLiteral("PROGRAMA DE AUTOCONTROLE")));
    }

    void cleanupTestCase() { cups_.parar(); }

    void filaECopias_data() {
        QTest::addColumn<QStringList>("opcoes");
        QTest::addColumn<QString>("fila");
        QTest::addColumn<int>("copias");
        QTest::newRow("padrão") << QStringList{QStringLiteral("--print")}
                                << QStringLiteral("fila_a") << 1;
        QTest::newRow("escolhida, três cópias")
            << QStringList{QStringLiteral("--print"), QStringLiteral("--impressora"),
                           QStringLiteral("fila_b"), QStringLiteral("--copias"),
                           QStringLiteral("3")}
            << QStringLiteral("fila_b") << 3;
    }
    void filaECopias() {
        QFETCH(QStringList, opcoes);
        QFETCH(QString, fila);
        QFETCH(int, copias);
        const QStringList antes = cups_.arquivosSpool();
        const Resultado r = r213(opcoes);
        QVERIFY2(r.status == 0, qPrintable(r.erro));

        // One new job (a control file and one document), on the queue asked for.
        QTRY_VERIFY_WITH_TIMEOUT(!cups_.trabalhosNovos(antes).isEmpty(), 10000);
        const QStringList novos = cups_.trabalhosNovos(antes);
        QCOMPARE(novos.size(), 1);
        const QString numero = novos.first();
        const QString trabalho = fila + u'-' + QString::number(numero.toInt());
        QTRY_VERIFY_WITH_TIMEOUT(
            rodar(QStringLiteral("lpstat"),
                  {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), fila})
                .erro.contains(trabalho + u' '),
            10000);

        // The command ends as lp does, naming the job.
        QVERIFY2(
            r.erro.endsWith(QStringLiteral("id da requisição é %1 (1 arquivo(s))\n").arg(trabalho)),
            qPrintable(r.erro));
        // The job's name tells the queue which sheet it is.
        QCOMPARE(cups_.atributo(numero, "job-name").value_or("?"),
                 QByteArray("R213 empresa 1 04/12/2026 destino 1"));
        const QByteArray n = cups_.atributo(numero, "copies").value_or(QByteArray());
        QCOMPARE(n.size(), 4);
        QCOMPARE(qFromBigEndian<qint32>(n.constData()), copias);
        const QString documento =
            caminho(QStringLiteral("spool/d") + numero + QStringLiteral("-001"));
        QCOMPARE(texto(documento), referencia_);
        // With the company's logo, as the window and the archive print it.
        QVERIFY(pe::teste::imagensPdf(documento, 1) >= 1);
    }

    void recusas_data() {
        QTest::addColumn<QStringList>("opcoes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("fila desconhecida")
            << QStringList{QStringLiteral("--print"), QStringLiteral("--impressora"),
                           QStringLiteral("nao_existe")}
            << 1 << QStringLiteral("preembarque r213: impressora desconhecida: nao_existe");
        QTest::newRow("zero cópias")
            << QStringList{QStringLiteral("--print"), QStringLiteral("--copias"),
                           QStringLiteral("0")}
            << 2 << QStringLiteral("preembarque r213: --copias deve ser um número de 1 a 9999: 0");
        QTest::newRow("fila sem --print")
            << QStringList{QStringLiteral("--pdf"), QStringLiteral("x.pdf"),
                           QStringLiteral("--impressora"), QStringLiteral("fila_b")}
            << 2 << QStringLiteral("preembarque r213: --impressora só vale com --print");
    }
    void recusas() {
        QFETCH(QStringList, opcoes);
        QFETCH(int, status);
        QFETCH(QString, mensagem);
        const QStringList antes = cups_.arquivosSpool();
        const Resultado r = r213(opcoes);
        QCOMPARE(r.status, status);
        QCOMPARE(nossas(r), QStringList{mensagem});
        QCOMPARE(cups_.arquivosSpool(), antes);
        QVERIFY(!QFileInfo::exists(caminho(QStringLiteral("x.pdf"))));
    }

    // A queue that refuses jobs is a failure that names the scheduler's reason.
    void filaQueRecusa() {
        QCOMPARE(cups_.executar(QStringLiteral("cupsreject"), {QStringLiteral("fila_b")}), 0);
        const QStringList antes = cups_.arquivosSpool();
        const Resultado r = r213(
            {QStringLiteral("--print"), QStringLiteral("--impressora"), QStringLiteral("fila_b")});
        cups_.executar(QStringLiteral("cupsaccept"), {QStringLiteral("fila_b")});
        QCOMPARE(r.status, 1);
        const QStringList linhas = nossas(r);
        QCOMPARE(linhas.size(), 1);
        QVERIFY2(linhas.first().startsWith(
                     QStringLiteral("preembarque r213: impressão não enviada: Destination")),
                 qPrintable(linhas.first()));
        QCOMPARE(cups_.trabalhosNovos(antes), QStringList());
    }

    // Last: a scheduler that is gone is a failure, not a silent non-print.
    void servidorParado() {
        cups_.parar();
        const Resultado r = r213({QStringLiteral("--print")});
        QCOMPARE(r.status, 1);
        const QStringList linhas = nossas(r);
        QCOMPARE(linhas.size(), 1);
        QVERIFY2(
            linhas.first().startsWith(QStringLiteral("preembarque r213: impressão não enviada")),
            qPrintable(linhas.first()));
    }
};

QTEST_GUILESS_MAIN(TstImpressaoCups)
#include "tst_impressao_cups.moc"
