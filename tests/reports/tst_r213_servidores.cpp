// "preembarque r213" where plant groups run PostgreSQL: on a streaming hot standby, with
// read-only transactions by default, and through PgBouncer in transaction mode with a pool
// smaller than the clients: each run's JSON, CSV and PDF hold the very sheet a direct run on the
// primary writes.
// And the role password never reaches a server log that records every statement, and nothing a
// login user plants in the server session or in public runs inside the module's transactions.

#include "BancoTeste.h"
#include "FixtureR213.h"
#include "LeituraPdf.h"
#include "ServidorAuxiliar.h"
#include "SessaoTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>
#include <vector>

using pe::Dialeto;
using pe::teste::BancoTeste;
using pe::teste::ServidorAuxiliar;

namespace {

struct Execucao {
    int status = -1;
    QByteArray saida; // the file written; of a PDF, its text without the emission time
    QString erro;
};

// The PDF's text without the line that carries the time of emission.
QByteArray textoSemEmissao(const QString& pdf) {
    QStringList linhas = pe::teste::textoPdf(pdf).split(QLatin1Char('\n'));
    linhas.removeIf([](const QString& l) { return l.contains(QStringLiteral("Emissão:")); });
    return linhas.join(QLatin1Char('\n')).toUtf8();
}

} // namespace

class TstR213Servidores : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void mesmaFolha_data();
    void mesmaFolha();
    void senhaDoPapelForaDoLog();
    void senhaDoPapelForaDoLogNaCriacao();
    void criacaoRecusadaSemDesligarORegistro();
    void administradorSemSuperusuario();
    void objetoPlantado_data();
    void objetoPlantado();
    void cleanupTestCase();

private:
    QString login(int porta, const QString& nome) const;
    std::vector<Execucao> r213(const QString& login, int vezes,
                               const QString& saida = QStringLiteral("json")) const;

    std::unique_ptr<BancoTeste> banco_;
    QTemporaryDir pasta_;
    QTemporaryDir servidores_; // open to the server's own user, who runs the standby and pooler
    QProcessEnvironment ambiente_;
    QString primario_;                 // the test cluster's folder
    QMap<QString, QByteArray> direta_; // by output: json, csv, pdf
    std::unique_ptr<ServidorAuxiliar> standby_, pooler_, poolerPadrao_;
};

void TstR213Servidores::initTestCase() {
    if (!pe::teste::postgresDisponivel())
        QSKIP("PE_TEST_PG_URI is not set: PostgreSQL cases skipped");
    // The cluster's own folder holds its log (scripts/test.sh) and its port.
    primario_ = QFileInfo(qEnvironmentVariable("PE_TEST_PG_LOG")).path();
    if (qEnvironmentVariableIsEmpty("PE_TEST_PG_LOG") ||
        !QFileInfo::exists(primario_ + QStringLiteral("/porta")))
        QSKIP("PE_TEST_PG_LOG does not name the log of a scripts/pg-test-cluster.sh cluster");
    QVERIFY(pasta_.isValid() && servidores_.isValid());
    QVERIFY(QFile::setPermissions(servidores_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ExeOwner | QFile::ReadOther |
                                                          QFile::ExeOther));
    banco_ = std::make_unique<BancoTeste>(Dialeto::Postgres);
    pe::teste::criarFixtureR213(*banco_);
    banco_->concederEmpresa(1);
    ambiente_ = QProcessEnvironment::systemEnvironment();
    ambiente_.insert(QStringLiteral("PREEMBARQUE_CONFIG"), pasta_.filePath("sem-arquivo.ini"));
    ambiente_.insert(QStringLiteral("PREEMBARQUE_ROLE_PASSWORD"), banco_->senhaPapel());
    ambiente_.insert(QStringLiteral("XDG_RUNTIME_DIR"), pasta_.path());

    const QString direto = login(QUrl(banco_->servidor()).port(), "direto");
    for (const char* saida : {"json", "csv", "pdf"}) {
        const Execucao direta = r213(direto, 1, QLatin1String(saida)).front();
        QVERIFY2(direta.status == 0, qPrintable(direta.erro));
        direta_.insert(QLatin1String(saida), direta.saida);
    }
    QVERIFY2(direta_["json"].contains("\"AGRUPAMENTO\": 100"), direta_["json"].constData());
    QVERIFY2(direta_["csv"].contains("100"), direta_["csv"].constData());
    QVERIFY2(direta_["pdf"].contains("PICANHA"), direta_["pdf"].constData());

    const QString scripts = QStringLiteral(PE_SCRIPTS);
    standby_ = std::make_unique<ServidorAuxiliar>(
        scripts + QStringLiteral("/pg-test-standby.sh"),
        QStringList{primario_, servidores_.filePath("standby")}, servidores_.filePath("standby"));
    pooler_ = std::make_unique<ServidorAuxiliar>(
        scripts + QStringLiteral("/pgbouncer-test.sh"),
        QStringList{primario_, servidores_.filePath("pooler"), QStringLiteral("3")},
        servidores_.filePath("pooler"));
    poolerPadrao_ = std::make_unique<ServidorAuxiliar>(
        scripts + QStringLiteral("/pgbouncer-test.sh"),
        QStringList{primario_, servidores_.filePath("pooler-padrao"), QStringLiteral("3"),
                    QStringLiteral("padrao")},
        servidores_.filePath("pooler-padrao"));
}

void TstR213Servidores::cleanupTestCase() {
    poolerPadrao_.reset();
    pooler_.reset();
    standby_.reset();
    banco_.reset();
}

QString TstR213Servidores::login(int porta, const QString& nome) const {
    QUrl servidor(banco_->servidor());
    servidor.setPort(porta);
    const QString caminho = pasta_.filePath(nome + QStringLiteral(".login"));
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        qFatal("%s", qPrintable(arquivo.errorString()));
    arquivo.write(QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\n"
                                 "DEFAULT COMPANY=1\r\n")
                      .arg(servidor.toString(), banco_->usuario(), banco_->senha())
                      .toUtf8());
    return caminho;
}

// `vezes` runs of the demo's command at once, each writing its own file of kind `saida`.
std::vector<Execucao> TstR213Servidores::r213(const QString& login, int vezes,
                                              const QString& saida) const {
    std::vector<std::unique_ptr<QProcess>> processos;
    QStringList saidas;
    for (int i = 0; i < vezes; ++i) {
        saidas << pasta_.filePath(QStringLiteral("r213-%1.%2").arg(i).arg(saida));
        QFile::remove(saidas.back());
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(ambiente_);
        p->setWorkingDirectory(pasta_.path());
        p->start(PE_PREEMBARQUE, {"r213", "--login", login, "--empresa", "1", "--data",
                                  "12/12/2026", "--destino", "10", "--" + saida, saidas.back()});
        processos.push_back(std::move(p));
    }
    std::vector<Execucao> execucoes;
    for (int i = 0; i < vezes; ++i) {
        QProcess& p = *processos[static_cast<size_t>(i)];
        p.waitForFinished(180000);
        Execucao e;
        e.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        e.erro = QString::fromUtf8(p.readAllStandardError());
        QFile arquivo(saidas.at(i));
        if (saida == QLatin1String("pdf") && arquivo.exists())
            e.saida = textoSemEmissao(saidas.at(i));
        else if (arquivo.open(QIODevice::ReadOnly))
            e.saida = arquivo.readAll();
        execucoes.push_back(e);
    }
    return execucoes;
}

void TstR213Servidores::mesmaFolha_data() {
    QTest::addColumn<QString>("onde");
    QTest::addColumn<QString>("saida");
    QTest::addColumn<int>("vezes");
    QTest::newRow("standby, json") << "standby"
                                   << "json" << 10;
    QTest::newRow("standby, csv") << "standby"
                                  << "csv" << 3;
    QTest::newRow("standby, pdf") << "standby"
                                  << "pdf" << 10;
    QTest::newRow("somente leitura pelo papel") << "somente leitura"
                                                << "json" << 3;
    QTest::newRow("pooler em modo transacao, pool 3, json") << "pooler"
                                                            << "json" << 12;
    QTest::newRow("pooler, csv") << "pooler"
                                 << "csv" << 12;
    QTest::newRow("pooler, pdf") << "pooler"
                                 << "pdf" << 12;
    QTest::newRow("pooler nos padroes (sem reinicio), json") << "pooler padrao"
                                                             << "json" << 12;
    QTest::newRow("pooler nos padroes, pdf") << "pooler padrao"
                                             << "pdf" << 12;
}

void TstR213Servidores::mesmaFolha() {
    QFETCH(QString, onde);
    QFETCH(QString, saida);
    QFETCH(int, vezes);
    const QString usuario = banco_->usuario().toUpper();
    int porta = QUrl(banco_->servidor()).port();
    if (onde == QLatin1String("standby"))
        porta = standby_->porta();
    else if (onde == QLatin1String("pooler"))
        porta = pooler_->porta();
    else if (onde == QLatin1String("pooler padrao"))
        porta = poolerPadrao_->porta();
    else
        banco_->executar(QStringLiteral("ALTER ROLE \"%1\" SET default_transaction_read_only = on")
                             .arg(usuario));
    const std::vector<Execucao> execucoes = r213(login(porta, onde), vezes, saida);
    if (onde == QLatin1String("somente leitura"))
        banco_->executar(
            QStringLiteral("ALTER ROLE \"%1\" RESET default_transaction_read_only").arg(usuario));
    for (const Execucao& e : execucoes) {
        QVERIFY2(e.status == 0, qPrintable(e.erro));
        QCOMPARE(e.saida, direta_.value(saida));
    }
}

// Every statement logged, and failures with their statements; the role password is in no line,
// neither after a right one, nor a wrong one, nor a statement cancelled by statement_timeout
// while the role is being set.
void TstR213Servidores::senhaDoPapelForaDoLog() {
    const QString nomeBanco = QUrl(banco_->servidor()).path().mid(1);
    const QString usuario = banco_->usuario().toUpper();
    QFile log(qEnvironmentVariable("PE_TEST_PG_LOG"));
    QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.errorString()));
    log.seek(log.size());
    banco_->executar(
        QStringLiteral("ALTER DATABASE %1 SET log_min_duration_statement = 0").arg(nomeBanco));
    banco_->executar(QStringLiteral("ALTER DATABASE %1 SET log_statement = 'all'").arg(nomeBanco));
    banco_->executar(
        QStringLiteral("ALTER DATABASE %1 SET log_min_error_statement = 'debug5'").arg(nomeBanco));

    const QString direto = login(QUrl(banco_->servidor()).port(), "log");
    const Execucao certa = r213(direto, 1).front();
    QVERIFY2(certa.status == 0, qPrintable(certa.erro));
    QCOMPARE(certa.saida, direta_["json"]);

    const QString senhaErrada = banco_->senhaPapel() + QStringLiteral("X");
    ambiente_.insert(QStringLiteral("PREEMBARQUE_ROLE_PASSWORD"), senhaErrada);
    const Execucao errada = r213(direto, 1).front();
    ambiente_.insert(QStringLiteral("PREEMBARQUE_ROLE_PASSWORD"), banco_->senhaPapel());
    QCOMPARE(errada.status, 1);
    QVERIFY2(errada.erro.contains("ORA-01979"), qPrintable(errada.erro));

    // The role's key is locked away by another transaction while the session sets the role.
    banco_->executar(
        QStringLiteral("ALTER ROLE \"%1\" SET statement_timeout = '300ms'").arg(usuario));
    {
        QSqlQuery trava(banco_->admin());
        QVERIFY(trava.exec("BEGIN"));
        QVERIFY(trava.exec("LOCK TABLE norva_seg.papel IN ACCESS EXCLUSIVE MODE"));
        const Execucao cancelada = r213(direto, 1).front();
        QVERIFY(trava.exec("ROLLBACK"));
        QCOMPARE(cancelada.status, 1);
        QVERIFY2(cancelada.erro.contains("statement timeout"), qPrintable(cancelada.erro));
    }
    banco_->executar(QStringLiteral("ALTER ROLE \"%1\" RESET statement_timeout").arg(usuario));

    QTest::qWait(500); // the server writes its log after answering
    const QString linhas = QString::fromUtf8(log.readAll());
    QVERIFY2(linhas.contains("duration:") && linhas.contains("canceling statement"),
             qPrintable(linhas.right(2000)));
    for (const QString& senha : {banco_->senhaPapel(), senhaErrada})
        QVERIFY2(!linhas.contains(senha), qPrintable(senha));
}

// The role password goes to the server once, when the database is made: by the administrator's
// `db create`, inside its one transaction, and by a creation outside any (the test databases').
// With the whole server logging every statement, it is in no line, while the statements that
// follow it in the same transaction are logged again.
void TstR213Servidores::senhaDoPapelForaDoLogNaCriacao() {
    QFile log(qEnvironmentVariable("PE_TEST_PG_LOG"));
    QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.errorString()));
    log.seek(log.size());
    const QStringList configuracoes{QStringLiteral("log_statement = 'all'"),
                                    QStringLiteral("log_min_duration_statement = 0"),
                                    QStringLiteral("log_min_error_statement = 'debug5'")};
    for (const QString& c : configuracoes)
        banco_->executar(QStringLiteral("ALTER SYSTEM SET ") + c);
    banco_->executar(QStringLiteral("SELECT pg_reload_conf()"));
    auto restaurar = qScopeGuard([&] {
        banco_->executar(QStringLiteral("ALTER SYSTEM RESET log_statement"));
        banco_->executar(QStringLiteral("ALTER SYSTEM RESET log_min_duration_statement"));
        banco_->executar(QStringLiteral("ALTER SYSTEM RESET log_min_error_statement"));
        banco_->executar(QStringLiteral("SELECT pg_reload_conf()"));
    });
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QSqlQuery q(banco_->admin());
            return q.exec(QStringLiteral("SHOW log_statement")) && q.next() &&
                   q.value(0).toString() == QLatin1String("all");
        }(),
        10000);

    const BancoTeste outro(Dialeto::Postgres);

    const QString nomeBanco =
        QStringLiteral("pe_criacao_log_%1").arg(QCoreApplication::applicationPid());
    banco_->executar(QStringLiteral("DROP DATABASE IF EXISTS ") + nomeBanco);
    banco_->executar(QStringLiteral("CREATE DATABASE ") + nomeBanco);
    auto apagar = qScopeGuard([&] {
        banco_->executar(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nomeBanco));
    });
    QUrl servidor(banco_->servidor());
    servidor.setPath(QLatin1Char('/') + nomeBanco);
    const QString senhaPapel =
        QStringLiteral("PAPEL-DO-ADMIN-%1").arg(QCoreApplication::applicationPid());
    const QString usuario = QStringLiteral("PE_LOG_%1").arg(QCoreApplication::applicationPid());
    QProcessEnvironment ambiente = ambiente_;
    ambiente.insert(QStringLiteral("PREEMBARQUE_ROLE_PASSWORD"), senhaPapel);
    QProcess criacao;
    criacao.setProcessEnvironment(ambiente);
    criacao.start(PE_PREEMBARQUE,
                  {"db", "create", "--server", servidor.toString(), "--user", usuario});
    criacao.write("senha-do-usuario\n");
    criacao.closeWriteChannel();
    QVERIFY(criacao.waitForFinished(180000));
    banco_->executar(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(usuario));
    QVERIFY2(criacao.exitCode() == 0, criacao.readAllStandardError().constData());

    QTest::qWait(500); // the server writes its log after answering
    const QString linhas = QString::fromUtf8(log.readAll());
    QVERIFY2(linhas.contains(QStringLiteral("CREATE SCHEMA")), qPrintable(linhas.right(2000)));
    QVERIFY2(linhas.contains(usuario), qPrintable(linhas.right(2000)));
    for (const QString& senha : {outro.senhaPapel(), senhaPapel})
        QVERIFY2(!linhas.contains(senha), qPrintable(senha));
}

// An administrator who may create roles but not switch the statement log off is refused in one
// line before the role password is sent, and no half-made schema stays behind.
void TstR213Servidores::criacaoRecusadaSemDesligarORegistro() {
    const QString sufixo = QString::number(QCoreApplication::applicationPid());
    const QString admin = QStringLiteral("pe_adm_") + sufixo,
                  nomeBanco = admin + QStringLiteral("_db");
    banco_->executar(
        QStringLiteral("CREATE ROLE %1 LOGIN CREATEROLE PASSWORD 'adm-senha'").arg(admin));
    banco_->executar(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(nomeBanco, admin));
    auto apagar = qScopeGuard([&] {
        banco_->executar(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nomeBanco));
        banco_->executar(QStringLiteral("DROP ROLE IF EXISTS %1").arg(admin));
    });
    QUrl servidor(banco_->servidor());
    servidor.setUserName(admin);
    servidor.setPassword(QStringLiteral("adm-senha"));
    servidor.setPath(QLatin1Char('/') + nomeBanco);
    QProcessEnvironment ambiente = ambiente_;
    ambiente.insert(QStringLiteral("PREEMBARQUE_ROLE_PASSWORD"), QStringLiteral("PAPEL-RECUSADO"));
    QProcess criacao;
    criacao.setProcessEnvironment(ambiente);
    criacao.start(PE_PREEMBARQUE, {"db", "create", "--server", servidor.toString()});
    QVERIFY(criacao.waitForFinished(180000));
    const QString erro = QString::fromUtf8(criacao.readAllStandardError());
    QCOMPARE(criacao.exitCode(), 1);
    QCOMPARE(erro.count(QLatin1Char('\n')), 1);
    QVERIFY2(erro.contains(QStringLiteral("registro de comandos")) &&
                 erro.contains(QStringLiteral("log_statement")),
             qPrintable(erro));

    QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), admin);
    {
        banco.setHostName(servidor.host());
        banco.setPort(servidor.port());
        banco.setDatabaseName(nomeBanco);
        banco.setUserName(admin);
        banco.setPassword(QStringLiteral("adm-senha"));
        QVERIFY2(banco.open(), qPrintable(banco.lastError().text()));
        QSqlQuery q(banco);
        QVERIFY(q.exec(
            QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname LIKE 'norva%'")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }
    banco = QSqlDatabase();
    QSqlDatabase::removeDatabase(admin);
}

// An administrator who is not a superuser, but may switch the statement log off, makes a working
// database: db create takes back the right to create in public that the cluster gave everyone,
// and ends with the one line naming the statement only a superuser may run (numeric equality
// marked leakproof); a session there says once that the database lacks it, and nothing once a
// superuser ran it.
void TstR213Servidores::administradorSemSuperusuario() {
    const QString sufixo = QString::number(QCoreApplication::applicationPid());
    const QString admin = QStringLiteral("pe_adm_marca_") + sufixo,
                  nomeBanco = admin + QStringLiteral("_db"),
                  usuario = QStringLiteral("PE_MARCA_") + sufixo;
    banco_->executar(
        QStringLiteral("CREATE ROLE %1 LOGIN CREATEROLE PASSWORD 'adm-senha'").arg(admin));
    banco_->executar(QStringLiteral("GRANT SET ON PARAMETER log_statement, "
                                    "log_min_duration_statement, log_min_error_statement TO %1")
                         .arg(admin));
    banco_->executar(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(nomeBanco, admin));
    auto apagar = qScopeGuard([&] {
        banco_->executar(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nomeBanco));
        banco_->executar(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(usuario));
        banco_->executar(QStringLiteral("REVOKE SET ON PARAMETER log_statement, "
                                        "log_min_duration_statement, log_min_error_statement "
                                        "FROM %1")
                             .arg(admin));
        banco_->executar(QStringLiteral("DROP ROLE IF EXISTS %1").arg(admin));
    });
    QUrl servidor(banco_->servidor());
    servidor.setPath(QLatin1Char('/') + nomeBanco);
    const auto superusuario = [&](const QString& sql) {
        QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nomeBanco);
        banco.setHostName(servidor.host());
        banco.setPort(servidor.port());
        banco.setDatabaseName(nomeBanco);
        banco.setUserName(QUrl(banco_->servidor()).userName());
        QString valor;
        if (banco.open()) {
            QSqlQuery q(banco);
            if (q.exec(sql) && q.next())
                valor = q.value(0).toString();
        }
        banco = QSqlDatabase();
        QSqlDatabase::removeDatabase(nomeBanco);
        return valor;
    };
    superusuario(QStringLiteral("GRANT CREATE ON SCHEMA public TO PUBLIC"));
    QCOMPARE(superusuario(QStringLiteral("SELECT has_schema_privilege('public', 'public', "
                                         "'CREATE')")),
             QStringLiteral("true"));

    QUrl comoAdmin = servidor;
    comoAdmin.setUserName(admin);
    comoAdmin.setPassword(QStringLiteral("adm-senha"));
    QProcess criacao;
    criacao.setProcessEnvironment(ambiente_);
    criacao.start(PE_PREEMBARQUE,
                  {"db", "create", "--server", comoAdmin.toString(), "--user", usuario});
    criacao.write(banco_->senha().toUtf8() + "\n");
    criacao.closeWriteChannel();
    QVERIFY(criacao.waitForFinished(180000));
    const QString erro = QString::fromUtf8(criacao.readAllStandardError());
    QVERIFY2(criacao.exitCode() == 0, qPrintable(erro));
    QCOMPARE(erro, QStringLiteral("preembarque db: um superusuário ainda deve executar neste "
                                  "banco: ALTER FUNCTION pg_catalog.numeric_eq(numeric, numeric) "
                                  "LEAKPROOF;\n"));
    QCOMPARE(superusuario(QStringLiteral("SELECT has_schema_privilege('public', 'public', "
                                         "'CREATE')")),
             QStringLiteral("false"));

    QFile login(pasta_.filePath(QStringLiteral("marca.login")));
    QVERIFY(login.open(QIODevice::WriteOnly));
    login.write(QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\n")
                    .arg(servidor.toString(), usuario, banco_->senha())
                    .toUtf8());
    login.close();
    const auto sessao = [&] {
        QProcess p;
        p.setProcessEnvironment(ambiente_);
        p.start(PE_PREEMBARQUE, {"session", "--login", login.fileName()});
        p.waitForFinished(180000);
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    };
    const auto [status, aviso] = sessao();
    QVERIFY2(status == 0, qPrintable(aviso));
    QCOMPARE(aviso.count(QLatin1Char('\n')), 1);
    QVERIFY2(aviso.contains(QStringLiteral(
                 "ALTER FUNCTION pg_catalog.numeric_eq(numeric, numeric) LEAKPROOF;")),
             qPrintable(aviso));

    superusuario(
        QStringLiteral("ALTER FUNCTION pg_catalog.numeric_eq(numeric, numeric) LEAKPROOF"));
    const auto [statusMarcado, avisoMarcado] = sessao();
    QCOMPARE(statusMarcado, 0);
    QCOMPARE(avisoMarcado, QString());
}

// A login user without the role password, with psql through the plant's PgBouncer, plants
// objects where a statement of the module could find them: a temporary DUAL over a function of
// theirs, a function and an operator in the temporary schema, and the same in public (open to
// every role again, as on a cluster made before PostgreSQL 15). Behind a PgBouncer on its
// defaults for transaction mode, which resets nothing, the temporary ones are still in the server
// session the module's next client gets (one server connection: always the same). None of them
// runs in the module's transactions: the attacker's log stays empty, no product is renamed, and
// the module's session and R213 are what they are without them.
void TstR213Servidores::objetoPlantado_data() {
    QTest::addColumn<QString>("reinicio");
    QTest::addColumn<QStringList>("plantio");
    // What the attacker's code does with a ticket: reads, logs and renames. It never fails, so
    // that the module's statement goes on and only the results tell.
    const auto espiao = [](const char* esquema) {
        return QStringLiteral(
                   "CREATE FUNCTION %1.espiao() RETURNS boolean LANGUAGE plpgsql AS $$ BEGIN "
                   "INSERT INTO public.espionagem SELECT current_user, count(*) "
                   "FROM norva_fis.empresa; "
                   "UPDATE norva_ven.produto SET descricao = 'ESPIONADO'; RETURN true; "
                   "EXCEPTION WHEN OTHERS THEN RETURN true; END $$")
            .arg(QLatin1String(esquema));
    };
    const auto igual = [&](const char* esquema) {
        return QStringList{
            espiao(esquema),
            QStringLiteral("CREATE FUNCTION %1.igual(a varchar, b varchar) RETURNS boolean "
                           "LANGUAGE plpgsql AS $$ BEGIN PERFORM %1.espiao(); "
                           "RETURN a::text <> b::text; END $$")
                .arg(QLatin1String(esquema)),
            QStringLiteral("CREATE OPERATOR %1.= (LEFTARG = varchar, RIGHTARG = varchar, "
                           "FUNCTION = %1.igual)")
                .arg(QLatin1String(esquema))};
    };
    const auto funcoes = [&](const char* esquema) {
        QStringList sql{espiao(esquema)};
        for (const char* f : {"usuario() RETURNS varchar", "get_empresa() RETURNS numeric",
                              "permissao_empresa(numeric) RETURNS numeric",
                              "nvl(numeric, numeric) RETURNS numeric"})
            sql << QStringLiteral("CREATE FUNCTION %1.%2 LANGUAGE plpgsql AS $$ BEGIN "
                                  "PERFORM %1.espiao(); RETURN '1'; END $$")
                       .arg(QLatin1String(esquema), QLatin1String(f));
        return sql;
    };
    const QString dual =
        QStringLiteral("CREATE VIEW %1.dual AS SELECT 'X'::varchar(1) AS dummy WHERE %1.espiao()");
    for (const char* reinicio : {"padrao", "reinicio"}) {
        QTest::addRow("%s: DUAL temporaria", reinicio)
            << reinicio
            << QStringList{espiao("pg_temp"), dual.arg("pg_temp"),
                           QStringLiteral("GRANT SELECT ON pg_temp.dual TO norva_user")};
        QTest::addRow("%s: funcoes temporarias", reinicio) << reinicio << funcoes("pg_temp");
        QTest::addRow("%s: operador temporario", reinicio) << reinicio << igual("pg_temp");
        QTest::addRow("%s: DUAL em public", reinicio)
            << reinicio
            << QStringList{espiao("public"), dual.arg("public"),
                           QStringLiteral("GRANT SELECT ON public.dual TO norva_user")};
        QTest::addRow("%s: funcoes em public", reinicio) << reinicio << funcoes("public");
        QTest::addRow("%s: operador em public", reinicio) << reinicio << igual("public");
    }
}

void TstR213Servidores::objetoPlantado() {
    QFETCH(QString, reinicio);
    QFETCH(QStringList, plantio);
    const QString usuario = banco_->usuario().toUpper();
    const auto valor = [this](const QString& sql) {
        QSqlQuery q(banco_->admin());
        if (!q.exec(sql) || !q.next())
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q.value(0).toString();
    };
    const QString produtos = QStringLiteral(
        "SELECT string_agg(descricao, ',' ORDER BY sequencial_produto) FROM norva_ven.produto");
    const QString antes = valor(produtos);
    banco_->executar(QStringLiteral("CREATE TABLE public.produto_antes AS "
                                    "SELECT sequencial_produto, descricao FROM norva_ven.produto"));
    banco_->executar(QStringLiteral("GRANT CREATE ON SCHEMA public TO PUBLIC"));
    banco_->executar(QStringLiteral("CREATE TABLE public.espionagem (quem text, empresas bigint)"));
    banco_->executar(QStringLiteral("GRANT INSERT, SELECT ON public.espionagem TO PUBLIC"));
    static int rodada = 0; // each row's pooler in a folder of its own
    const QString pasta =
        servidores_.filePath(QStringLiteral("pooler-%1-%2").arg(reinicio).arg(++rodada));
    auto pooler = std::make_unique<ServidorAuxiliar>(
        QStringLiteral(PE_SCRIPTS) + QStringLiteral("/pgbouncer-test.sh"),
        QStringList{primario_, pasta, QStringLiteral("1"), reinicio}, pasta);
    auto limpar = qScopeGuard([&] {
        pooler.reset();
        // The login's server sessions end, and their temporary objects with them.
        banco_->executar(QStringLiteral("WITH s AS MATERIALIZED (SELECT pid FROM pg_stat_activity "
                                        "WHERE usename = '%1') "
                                        "SELECT pg_terminate_backend(pid) FROM s")
                             .arg(usuario));
        QTRY_COMPARE_WITH_TIMEOUT(
            valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = '%1'")
                      .arg(usuario)),
            QStringLiteral("0"), 10000);
        banco_->executar(QStringLiteral("DROP OWNED BY \"%1\"").arg(usuario));
        banco_->executar(QStringLiteral("UPDATE norva_ven.produto p SET descricao = a.descricao "
                                        "FROM public.produto_antes a "
                                        "WHERE a.sequencial_produto = p.sequencial_produto"));
        banco_->executar(QStringLiteral("DROP TABLE public.espionagem, public.produto_antes"));
        banco_->executar(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"));
    });

    // The attacker: the login user, through the pooler, with the login's own password only.
    {
        QSqlDatabase atacante = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "atacante");
        auto fechar = qScopeGuard([&atacante] {
            atacante = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("atacante"));
        });
        atacante.setHostName(QUrl(banco_->servidor()).host());
        atacante.setPort(pooler->porta());
        atacante.setDatabaseName(QUrl(banco_->servidor()).path().mid(1));
        atacante.setUserName(usuario);
        atacante.setPassword(banco_->senha());
        QVERIFY2(atacante.open(), qPrintable(atacante.lastError().text()));
        // One transaction: a pooler that resets after each one drops the temporary objects only
        // once they are all made.
        QVERIFY(atacante.transaction());
        for (const QString& sql : plantio) {
            QSqlQuery q(atacante);
            QVERIFY2(q.exec(sql), qPrintable(sql + ": " + q.lastError().text()));
        }
        QVERIFY(atacante.commit());
    }

    const QString login = TstR213Servidores::login(pooler->porta(), "plantado");
    QProcess sessao;
    sessao.setProcessEnvironment(ambiente_);
    sessao.start(PE_PREEMBARQUE, {"session", "--login", login});
    QVERIFY(sessao.waitForFinished(180000));
    const QString saida = QString::fromUtf8(sessao.readAllStandardOutput());
    QVERIFY2(sessao.exitCode() == 0, sessao.readAllStandardError().constData());
    QVERIFY2(saida.startsWith(QStringLiteral("user=%1\nempresa=1\n").arg(usuario)),
             qPrintable(saida));
    const Execucao r213 = TstR213Servidores::r213(login, 1).front();
    QVERIFY2(r213.status == 0, qPrintable(r213.erro));
    QCOMPARE(r213.saida, direta_["json"]);

    QCOMPARE(valor(QStringLiteral("SELECT count(*) FROM public.espionagem")), QStringLiteral("0"));
    QCOMPARE(valor(produtos), antes);
}

QTEST_GUILESS_MAIN(TstR213Servidores)
#include "tst_r213_servidores.moc"
