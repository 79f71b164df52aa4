// "r213 --print" against a private CUPS scheduler: its own configuration, spool and socket in the
// test's folder, queues that discard on file:///dev/null, spooled files kept to be read back.
// The job reaches the queue asked for (or the default), with the text of "--pdf" and the copies
// asked for; an unknown queue or a stopped scheduler is a failure with nothing queued.
#include "LeituraPdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <optional>

namespace {

const QString cupsd = QStringLiteral("/usr/sbin/cupsd");

struct Resultado {
    int status;
    QString erro;
};

// The value of one attribute in a job's control file (IPP encoding: name length, name, value
// length, value).
std::optional<QByteArray> atributoIpp(const QString& arquivo, const QByteArray& nome) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray dados = f.readAll();
    QByteArray chave;
    chave.append(char(nome.size() >> 8)).append(char(nome.size() & 0xff)).append(nome);
    const qsizetype i = dados.indexOf(chave);
    if (i < 0 || i + chave.size() + 2 > dados.size())
        return std::nullopt;
    const qsizetype inicio = i + chave.size();
    const int tamanho = (uchar(dados[inicio]) << 8) | uchar(dados[inicio + 1]);
    return dados.mid(inicio + 2, tamanho);
}

} // namespace

class TstImpressaoCups : public QObject {
    Q_OBJECT
    QTemporaryDir pasta_{QStringLiteral("/tmp/pe-cups-XXXXXX")};
    QProcess servidor_;
    QString referencia_;

    QString caminho(const QString& nome) const { return pasta_.filePath(nome); }

    QProcessEnvironment ambiente() const {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("CUPS_SERVER"), caminho(QStringLiteral("cups.sock")));
        ambiente.insert(QStringLiteral("PREEMBARQUE_CONFIG"),
                        caminho(QStringLiteral("nenhum.ini")));
        ambiente.insert(QStringLiteral("PREEMBARQUE_ROLE_PASSWORD"),
                        QStringLiteral("SENHACUPSTESTE"));
        return ambiente;
    }

    Resultado rodar(const QString& programa, const QStringList& argumentos) const {
        QProcess processo;
        processo.setWorkingDirectory(pasta_.path());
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

    // The issue time may move on by a minute between two runs.
    static QString texto(const QString& pdf) {
        return pe::teste::textoPdf(pdf).replace(
            QRegularExpression(QStringLiteral("Emissão: \\S+ \\S+")), QString());
    }

    QStringList arquivosSpool() const {
        return QDir(caminho(QStringLiteral("spool"))).entryList(QDir::Files, QDir::Name);
    }

    bool escrever(const QString& nome, const QString& texto) const {
        QFile f(caminho(nome));
        return f.open(QIODevice::WriteOnly) && f.write(texto.toUtf8()) > 0;
    }

private Q_SLOTS:
    void initTestCase() {
        if (!QFileInfo::exists(cupsd))
            QSKIP("cupsd não instalado");
        QVERIFY(pasta_.isValid());
        // cupsd refuses a world-writable server root; as root it runs jobs as the lp user.
        QFile::setPermissions(pasta_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadGroup |
                                                 QFile::ExeGroup | QFile::ReadOther |
                                                 QFile::ExeOther);
        for (const char* sub : {"spool", "cache", "state", "log"})
            QVERIFY(QDir(pasta_.path()).mkpath(QLatin1String(sub)));
        const QString p = pasta_.path();
        QVERIFY(escrever(QStringLiteral("cupsd.conf"),
                         QStringLiteral("Listen %1/cups.sock\nLogLevel warn\nWebInterface No\n"
                                        "PreserveJobFiles Yes\nPreserveJobHistory Yes\n"
                                        "DirtyCleanInterval 0\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n"
                                        "</Location>\n<Policy default>\n  <Limit All>\n"
                                        "    Order allow,deny\n    Allow all\n  </Limit>\n"
                                        "</Policy>\n")
                             .arg(p)));
        QVERIFY(escrever(QStringLiteral("cups-files.conf"),
                         QStringLiteral("FileDevice Yes\nServerRoot %1\nRequestRoot %1/spool\n"
                                        "TempDir %1/spool\nCacheDir %1/cache\n"
                                        "StateDir %1/state\nErrorLog %1/log/error_log\n"
                                        "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                                        "Sandboxing Relaxed\n")
                             .arg(p)));
        servidor_.setProcessChannelMode(QProcess::ForwardedChannels);
        servidor_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"),
                                caminho(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                                caminho(QStringLiteral("cups-files.conf"))});
        QVERIFY(servidor_.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(caminho(QStringLiteral("cups.sock"))), 10000);
        for (const QString& fila : {QStringLiteral("fila_a"), QStringLiteral("fila_b")}) {
            const Resultado r = rodar(QStringLiteral("lpadmin"),
                                      {QStringLiteral("-p"), fila, QStringLiteral("-E"),
                                       QStringLiteral("-v"), QStringLiteral("file:///dev/null")});
            QVERIFY2(r.status == 0, qPrintable(r.erro));
        }
        QCOMPARE(rodar(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("fila_a")})
                     .status,
                 0);

        Resultado r =
            rodar(QStringLiteral(PE_PREEMBARQUE),
                  {QStringLiteral("demo"), QStringLiteral("--out"), QStringLiteral("demo.pdf")});
        QVERIFY2(r.status == 0, qPrintable(r.erro));
        r = r213({QStringLiteral("--pdf"), QStringLiteral("referencia.pdf")});
        QVERIFY2(r.status == 0, qPrintable(r.erro));
        referencia_ = texto(caminho(QStringLiteral("referencia.pdf")));
        QVERIFY(referencia_.contains(QStringLiteral("PROGRAMA DE AUTOCONTROLE")));
    }

    void cleanupTestCase() {
        if (servidor_.state() != QProcess::NotRunning) {
            servidor_.terminate();
            servidor_.waitForFinished(10000);
        }
    }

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
        const QStringList antes = arquivosSpool();
        const Resultado r = r213(opcoes);
        QVERIFY2(r.status == 0, qPrintable(r.erro));

        // One new job (a control file and one document), on the queue asked for.
        const auto novos = [&] {
            QStringList lista;
            for (const QString& nome : arquivosSpool())
                if (!antes.contains(nome))
                    lista << nome;
            return lista.filter(QRegularExpression(QStringLiteral("^c\\d+$")));
        };
        QTRY_VERIFY_WITH_TIMEOUT(!novos().isEmpty(), 10000);
        const QStringList controle = novos();
        QCOMPARE(controle.size(), 1);
        const QString numero = controle.first().mid(1);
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
        const QString c = caminho(QStringLiteral("spool/c") + numero);
        QCOMPARE(atributoIpp(c, "job-name").value_or("?"),
                 QByteArray("R213 empresa 1 04/12/2026 destino 1"));
        const QByteArray n = atributoIpp(c, "copies").value_or(QByteArray());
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
        const QStringList antes = arquivosSpool();
        const Resultado r = r213(opcoes);
        QCOMPARE(r.status, status);
        const QStringList nossas =
            r.erro.split(u'\n').filter(QRegularExpression(QStringLiteral("^preembarque ")));
        QCOMPARE(nossas, QStringList{mensagem});
        QCOMPARE(arquivosSpool(), antes);
        QVERIFY(!QFileInfo::exists(caminho(QStringLiteral("x.pdf"))));
    }

    // Last: a scheduler that is gone is a failure, not a silent non-print.
    void servidorParado() {
        servidor_.terminate();
        QVERIFY(servidor_.waitForFinished(10000));
        const Resultado r = r213({QStringLiteral("--print")});
        QCOMPARE(r.status, 1);
        const QStringList nossas =
            r.erro.split(u'\n').filter(QRegularExpression(QStringLiteral("^preembarque ")));
        QCOMPARE(nossas.size(), 1);
        QVERIFY2(
            nossas.first().startsWith(QStringLiteral("preembarque r213: impressão não enviada")),
            qPrintable(nossas.first()));
    }
};

QTEST_GUILESS_MAIN(TstImpressaoCups)
#include "tst_impressao_cups.moc"
