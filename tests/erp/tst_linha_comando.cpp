// "preembarque db create" and "preembarque session" as a person runs them, on both stand-ins.

#include "BancoTeste.h"
#include "erp/CriacaoBanco.h"

#include <QDateTime>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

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
        limpeza_ << "DROP ROLE IF EXISTS " + usuario;
    const Resultado criado =
        rodar({"db", "create", "--server", servidor, "--demo", "--user", usuario}, "senha-cli\n");
    QVERIFY2(criado.status == 0, qPrintable(criado.erro));

    const Resultado sessao =
        rodar({"session", "--login", escreverLogin(servidor, usuario, "senha-cli")});
    QVERIFY2(sessao.status == 0, qPrintable(sessao.erro));
    const QStringList linhas = sessao.saida.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(linhas.size(), 3);
    QCOMPARE(linhas.at(0), "user=" + usuario.toUpper());
    QCOMPARE(linhas.at(1), "empresa=7");
    QVERIFY(linhas.at(2).startsWith("servidor="));
    const QDateTime relogio = QDateTime::fromString(linhas.at(2).mid(9), "dd/MM/yyyy HH:mm:ss");
    QVERIFY(relogio.isValid());
    QVERIFY(qAbs(relogio.secsTo(QDateTime::currentDateTime())) < 60);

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
}

QTEST_GUILESS_MAIN(TstLinhaComando)
#include "tst_linha_comando.moc"
