// The session data module on both stand-ins: initialisation, company, role, staging, worker
// connection, type mapping and the lookups.

#include "ErroCapturado.h"
#include "Logotipo.h"
#include "SessaoTeste.h"
#include "erp/criacao/CriacaoBanco.h"
#include "session/Consulta.h"
#include "session/Lookups.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QMessageAuthenticationCode>

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>
#include <ctime>

#include <libpq-fe.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using pe::Consulta;
using pe::Dialeto;
using pe::teste::SessaoTeste;

namespace {

QVariant umValor(pe::Conexao& conexao, const QString& sql) {
    Consulta q(conexao, sql);
    q.executar();
    if (!q.proxima())
        return {};
    return q.valor(0);
}

QString empresaSql(Dialeto d) {
    return d == Dialeto::Postgres ? "SELECT norva.get_empresa() FROM dual"
                                  : "SELECT get_empresa() FROM dual";
}

// From a connection of its own, ends the server process `processo` once it runs a statement.
void encerrarQuandoAtivo(const QByteArray& uri, int processo) {
    const std::unique_ptr<PGconn, decltype(&PQfinish)> admin(PQconnectdb(uri.constData()),
                                                             PQfinish);
    const QByteArray ativo = "SELECT 1 FROM pg_stat_activity WHERE state = 'active' AND pid = " +
                             QByteArray::number(processo);
    for (int i = 0; i < 1000; ++i) {
        const std::unique_ptr<PGresult, decltype(&PQclear)> r(
            PQexec(admin.get(), ativo.constData()), PQclear);
        if (PQntuples(r.get()) == 1)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const QByteArray encerrar = "SELECT pg_terminate_backend(" + QByteArray::number(processo) + ")";
    PQclear(PQexec(admin.get(), encerrar.constData()));
}

} // namespace

class TstSessao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void empresaPadrao_data();
    void empresaPadrao();
    void setEmpresaDuraAteReabrir_data() { pe::teste::adicionarDialetos(); }
    void setEmpresaDuraAteReabrir();
    void senhaPapelErrada_data() { pe::teste::adicionarDialetos(); }
    void senhaPapelErrada();
    void loginRecusado_data() { pe::teste::adicionarDialetos(); }
    void loginRecusado();
    void stagingPrivadoDaSessao_data();
    void stagingPrivadoDaSessao();
    void conexaoWorkerNormal_data() { pe::teste::adicionarDialetos(); }
    void conexaoWorkerNormal();
    void conexaoWorkerOffline();
    void tiposMapeados_data() { pe::teste::adicionarDialetos(); }
    void tiposMapeados();
    void parametrosVoltamIguais_data();
    void parametrosVoltamIguais();
    void nenhumComandoPreparadoPorNome();
    void parametroDoEnderecoNaoMudaOBanco();
    void logoDaEmpresa_data() { pe::teste::adicionarDialetos(); }
    void logoDaEmpresa();
    void relogioDoServidor_data() { pe::teste::adicionarDialetos(); }
    void relogioDoServidor();
    void permissaoEmpresa_data() { pe::teste::adicionarDialetos(); }
    void permissaoEmpresa();
    void conexaoPerdidaReabre();
    void perdaNoMeioDeUmComando();
    void credenciaisFechadasASessao_data() { pe::teste::adicionarDialetos(); }
    void credenciaisFechadasASessao();
    void relogioForaDoFusoDaSessao_data();
    void relogioForaDoFusoDaSessao();
    void relogioEmOutroFuso_data();
    void relogioEmOutroFuso();
    void relogioAbsurdo_data() { pe::teste::adicionarDialetos(); }
    void relogioAbsurdo();
    void papelPedeARespostaDaTransacao_data();
    void papelPedeARespostaDaTransacao();
    void caminhoDeBuscaSemPublic_data();
    void caminhoDeBuscaSemPublic();
    void chaveNumericaUsaIndiceSobPolitica();
    void nadaGravavelSemBilhete();
};

void TstSessao::empresaPadrao_data() {
    pe::teste::adicionarColunaDialeto();
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("esperada");
    for (const auto& [nome, dialeto] :
         {std::pair{"sqlite", Dialeto::Sqlite}, std::pair{"postgres", Dialeto::Postgres}}) {
        QTest::addRow("%s 12", nome) << dialeto << "12" << 12.0;
        QTest::addRow("%s 012", nome) << dialeto << "012" << 12.0;
        QTest::addRow("%s absent", nome) << dialeto << QString() << 0.0;
    }
}

// Whatever the locale, a whole number selects that company (a value that is no whole number is
// refused, see the exports' tests).
void TstSessao::empresaPadrao() {
    QFETCH(Dialeto, dialeto);
    QFETCH(QString, texto);
    QFETCH(double, esperada);
    PE_EXIGIR_DIALETO(dialeto);
    SessaoTeste s(dialeto);
    s.abrir(texto);
    QCOMPARE(umValor(s.global.DBXConnection(), empresaSql(dialeto)).toDouble(), esperada);
    QCOMPARE(pe::GetEmpresaAtual(), static_cast<int>(esperada));
}

void TstSessao::setEmpresaDuraAteReabrir() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    SessaoTeste s(dialeto);
    s.abrir("12");
    s.global.SetEmpresa(7);
    QCOMPARE(pe::GetEmpresaAtual(), 7);
    s.global.DBXConnection().fechar();
    // Closed: the lookup opens it again, and the opening selects the default company.
    QCOMPARE(pe::GetEmpresaAtual(), 12);
    QVERIFY_THROWS_EXCEPTION(pe::ErroBanco, s.global.SetEmpresa(-1));
}

void TstSessao::senhaPapelErrada() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    SessaoTeste s(dialeto);
    s.banco.executar("INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) "
                     "VALUES (12, 'X')");
    const QByteArray errada = "ERRADA" + s.banco.senhaPapel().toUtf8();
    qputenv("PREEMBARQUE_ROLE_PASSWORD", errada);
    pe::Conexao& c = s.global.DBXConnection();
    try {
        s.abrir("12");
        QFAIL("opening with a wrong role password succeeded");
    } catch (const pe::ErroBanco& e) {
        QVERIFY2(e.mensagem().contains("ORA-01979"), qPrintable(e.mensagem()));
        QVERIFY(!e.mensagem().contains(QString::fromUtf8(errada)));
    }
    QVERIFY(c.aberta());
    // The session runs on, without language settings or company, and without the role even
    // after the setting is corrected: nothing retries until the connection reopens.
    qputenv("PREEMBARQUE_ROLE_PASSWORD", s.banco.senhaPapel().toUtf8());
    QVERIFY(umValor(c, empresaSql(dialeto)).isNull());
    QCOMPARE(pe::GetEmpresaAtual(), 0);
    QCOMPARE(umValor(c, "SELECT to_char(0.5) FROM dual").toString(), ".5");
    QVERIFY_THROWS_EXCEPTION(pe::ErroBanco,
                             umValor(c, "SELECT razao_social FROM norva_fis.empresa"));
    c.fechar();
    QCOMPARE(umValor(c, "SELECT razao_social FROM norva_fis.empresa").toString(), "X");
    QCOMPARE(umValor(c, "SELECT to_char(0.5) FROM dual").toString(), ",5");
}

// The server ends the session (as a restart does): the next use says so in one line and the
// one after it runs on a new session with the whole initialisation: role, language settings and
// the default company (not the company chosen before).
void TstSessao::conexaoPerdidaReabre() {
    PE_EXIGIR_DIALETO(Dialeto::Postgres);
    SessaoTeste s(Dialeto::Postgres);
    s.banco.executar("INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) "
                     "VALUES (12, 'X')");
    s.abrir("12");
    pe::Conexao& c = s.global.DBXConnection();
    s.global.SetEmpresa(7);
    const QString processo = umValor(c, "SELECT pg_backend_pid()").toString();
    s.banco.executar("SELECT pg_terminate_backend(" + processo + ", 10000)");
    // The message is the only word of the loss: no warning of Qt's SQL classes beside it.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));

    QString mensagem;
    try {
        pe::GetEmpresaAtual();
    } catch (const pe::ErroBanco& e) {
        mensagem = e.mensagem();
    }
    QVERIFY2(mensagem.contains(QStringLiteral("perdida")) &&
                 mensagem.contains(QStringLiteral("reaberta no próximo uso")),
             qPrintable(mensagem));
    QVERIFY(!mensagem.contains(QLatin1Char('\n')));

    QCOMPARE(pe::GetEmpresaAtual(), 12);
    QVERIFY(umValor(c, "SELECT pg_backend_pid()").toString() != processo);
    // A one-shot command promises no reopening it will never make.
    pe::Conexao::anunciarReabertura(false);
    s.banco.executar("SELECT pg_terminate_backend(" +
                     umValor(c, "SELECT pg_backend_pid()").toString() + ", 10000)");
    mensagem.clear();
    try {
        pe::GetEmpresaAtual();
    } catch (const pe::ErroBanco& e) {
        mensagem = e.mensagem();
    }
    pe::Conexao::anunciarReabertura(true);
    QVERIFY2(mensagem.contains(QStringLiteral("perdida")) && !mensagem.contains("reaberta"),
             qPrintable(mensagem));
    QCOMPARE(pe::GetEmpresaAtual(), 12);
    QCOMPARE(umValor(c, "SELECT razao_social FROM norva_fis.empresa").toString(), "X");
    QCOMPARE(umValor(c, "SELECT to_char(0.5) FROM dual").toString(), ",5");
}

// The server ends the session in the middle of a statement, with another query of the session
// still open (a report's master rows) and a warning of the server's own before it (as an
// immediate shutdown sends): the message is the only word of it. Standard error stays empty: no
// server warning printed by libpq, no attempt of Qt's to free the dead session's statements.
void TstSessao::perdaNoMeioDeUmComando() {
    PE_EXIGIR_DIALETO(Dialeto::Postgres);
    SessaoTeste s(Dialeto::Postgres);
    s.abrir();
    pe::Conexao& c = s.global.DBXConnection();
    const int processo = umValor(c, "SELECT pg_backend_pid()").toInt();
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));

    pe::teste::ErroCapturado erro;
    QString mensagem;
    {
        Consulta mestre(c, "SELECT codigo_empresa FROM norva_fis.empresa");
        mestre.executar();
        {
            QSqlQuery aviso(c.banco());
            QVERIFY(aviso.exec("DO $$BEGIN RAISE WARNING 'o servidor vai parar'; END$$"));
        }
        std::thread encerrador(encerrarQuandoAtivo, qgetenv("PE_TEST_PG_URI"), processo);
        try {
            Consulta(c, "SELECT pg_sleep(30)").executar();
        } catch (const pe::ErroBanco& e) {
            mensagem = e.mensagem();
        }
        encerrador.join();
    }
    QCOMPARE(erro.texto(), QString());
    QVERIFY2(mensagem.contains(QStringLiteral("perdida")), qPrintable(mensagem));
    QVERIFY(!mensagem.contains(QLatin1Char('\n')));
    QVERIFY(umValor(c, "SELECT pg_backend_pid()").toInt() != processo);
    QCOMPARE(umValor(c, "SELECT to_char(0.5) FROM dual").toString(), ",5");
}

void TstSessao::loginRecusado() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    SessaoTeste s(dialeto);
    pe::Conexao& c = s.global.DBXConnection();
    const QString errada = s.banco.senha() + "x";
    c.definirParametro("Password", errada);
    try {
        c.abrir();
        QFAIL("a wrong login password was accepted");
    } catch (const pe::ErroBanco& e) {
        QVERIFY(!e.mensagem().isEmpty());
        QVERIFY(!e.mensagem().contains(errada));
    }
    QVERIFY(!c.aberta());
    // A database that is not there, or a server that does not answer: one clear message.
    const QString ausente = dialeto == Dialeto::Sqlite
                                ? "sqlite:" + QDir::tempPath() + "/nao-existe/erp.sqlite"
                                : QString("postgresql://127.0.0.1:1/erp");
    c.definirParametro("Password", s.banco.senha());
    c.definirParametro("Database", ausente);
    try {
        c.abrir();
        QFAIL("opening a missing database succeeded");
    } catch (const pe::ErroBanco& e) {
        QVERIFY(!e.mensagem().isEmpty());
        QVERIFY(!e.mensagem().contains(s.banco.senha()));
        if (dialeto == Dialeto::Sqlite)
            QVERIFY2(e.mensagem().contains("não encontrado"), qPrintable(e.mensagem()));
    }
    QVERIFY(!c.aberta());
}

// SQLite's session-private staging table; PostgreSQL has none (nadaGravavelSemBilhete).
void TstSessao::stagingPrivadoDaSessao_data() {
    pe::teste::adicionarColunaDialeto();
    QTest::newRow("sqlite") << Dialeto::Sqlite;
}

void TstSessao::stagingPrivadoDaSessao() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    SessaoTeste s(dialeto);
    pe::TGlobal_Library outra;
    pe::Conexao& a = s.global.DBXConnection();
    pe::Conexao& b = outra.DBXConnection();
    b.substituirParametros(a.parametros());
    const auto inserir = [](pe::Conexao& c, double numero) {
        Consulta q(c, "INSERT INTO norva.clausula_in (chave, numero) VALUES (1, :numero)");
        q.definirNumero("numero", numero);
        q.executar();
    };
    const auto lista = [](pe::Conexao& c) {
        Consulta q(c, "SELECT numero FROM norva.clausula_in WHERE chave = 1 ORDER BY numero");
        q.executar();
        QList<double> numeros;
        while (q.proxima())
            numeros << q.valor(0).toDouble();
        return numeros;
    };
    inserir(a, 10);
    inserir(b, 20);
    inserir(a, 11);
    inserir(b, 21);
    QCOMPARE(lista(a), (QList<double>{10, 11}));
    QCOMPARE(lista(b), (QList<double>{20, 21}));
    Consulta(a, "DELETE FROM norva.clausula_in WHERE chave = 1").executar();
    QVERIFY(lista(a).isEmpty());
    QCOMPARE(lista(b), (QList<double>{20, 21}));
    // A new session starts with an empty list.
    a.fechar();
    inserir(b, 22);
    QVERIFY(lista(a).isEmpty());
}

void TstSessao::conexaoWorkerNormal() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    SessaoTeste s(dialeto);
    s.banco.executar("INSERT INTO norva_fis.empresa (codigo_empresa) VALUES (12)");
    s.abrir("12");
    pe::Conexao& worker = s.global.SQLconectionThreads();
    QVERIFY(!worker.aberta());
    worker.abrir();
    QVERIFY(worker.aberta());
    const pe::ParametrosConexao& p = worker.parametros();
    const pe::ParametrosConexao& sessao = s.global.DBXConnection().parametros();
    for (const char* nome : {"Database", "User_Name", "Password", "DEFAULT COMPANY"})
        QCOMPARE(p.valor(nome), sessao.valor(nome));
    QCOMPARE(p.valor("EnableBCD"), "False");
    QVERIFY(!p.contem("RowsetSize"));
    // No initialisation ran on it: no company, no role.
    QVERIFY(umValor(worker, empresaSql(dialeto)).isNull());
    QVERIFY_THROWS_EXCEPTION(pe::ErroBanco,
                             umValor(worker, "SELECT codigo_empresa FROM norva_fis.empresa"));
    // ... unless a caller runs it on purpose.
    s.global.SQLconectionThreadsAfterConnect(worker);
    QCOMPARE(umValor(worker, empresaSql(dialeto)).toInt(), 12);
}

// Offline, the worker logs in to the session's database as the point-of-sale user with the
// offline password setting, and no session initialisation runs on it. On the SQLite stand-in
// only: the user's name is fixed, and a server's roles are shared by every test database.
void TstSessao::conexaoWorkerOffline() {
    SessaoTeste s(Dialeto::Sqlite);
    s.banco.executar("INSERT INTO norva_fis.empresa (codigo_empresa) VALUES (12)");
    s.abrir("12");
    pe::erp::criarUsuario(s.banco.admin(), "NORVA$PDV", "senha-do-pdv");
    s.global.setEPDVOFFLine(true);
    pe::Conexao& worker = s.global.SQLconectionThreads();
    {
        const pe::teste::VariavelAmbiente senha("PREEMBARQUE_OFFLINE_PASSWORD", "outra-senha");
        try {
            worker.abrir();
            QFAIL("a wrong offline password logged in");
        } catch (const pe::ErroBanco& e) {
            QVERIFY2(e.mensagem().contains("ORA-01017") && !e.mensagem().contains("outra-senha"),
                     qPrintable(e.mensagem()));
        }
        QVERIFY(!worker.aberta());
    }
    const pe::teste::VariavelAmbiente senha("PREEMBARQUE_OFFLINE_PASSWORD", "senha-do-pdv");
    worker.abrir();
    QCOMPARE(umValor(worker, "SELECT usuario() FROM dual").toString(), "NORVA$PDV");
    QCOMPARE(worker.parametros().valor("DEFAULT COMPANY"), "12");
    QVERIFY(umValor(worker, empresaSql(Dialeto::Sqlite)).isNull());
    s.global.SQLconectionThreadsAfterConnect(worker);
    QVERIFY(umValor(worker, empresaSql(Dialeto::Sqlite)).isNull());
    // The session's own connection is still its login user's.
    QCOMPARE(umValor(s.conexao(), "SELECT usuario() FROM dual").toString(),
             s.banco.usuario().toUpper());
}

void TstSessao::tiposMapeados() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    SessaoTeste s(dialeto);
    s.banco.executar("INSERT INTO norva_pcp.lote_entrada (id_lote_entrada, peso, data_impressa) "
                     "VALUES (123456789, 12.5, '2026-12-13')");
    s.banco.executar("INSERT INTO norva_pec.destino_abate (id_destino_abate, descricao) "
                     "VALUES (4, 'UE')");
    s.banco.executar("INSERT INTO norva_fis.empresa (codigo_empresa) VALUES (12)");
    s.abrir("12");
    Consulta q(s.global.DBXConnection(),
               "SELECT e.codigo_empresa, d.id_destino_abate, l.id_lote_entrada, l.peso, "
               "l.data_impressa, d.descricao "
               "FROM norva_fis.empresa e, norva_pec.destino_abate d, norva_pcp.lote_entrada l");
    q.executar();
    QVERIFY(q.proxima());
    QCOMPARE(q.valor("codigo_empresa").metaType().id(), QMetaType::Short);
    QCOMPARE(q.valor("codigo_empresa").toInt(), 12);
    QCOMPARE(q.valor("id_destino_abate").metaType().id(), QMetaType::Int);
    QCOMPARE(q.valor("id_lote_entrada").metaType().id(), QMetaType::LongLong);
    QCOMPARE(q.valor("id_lote_entrada").toLongLong(), 123456789LL);
    QCOMPARE(q.valor("peso").metaType().id(), QMetaType::Double);
    QCOMPARE(q.valor("peso").toDouble(), 12.5);
    QCOMPARE(q.valor("data_impressa").toDate(), QDate(2026, 12, 13));
    QCOMPARE(q.valor("descricao").toString(), "UE");
    // Computed values have no declared precision: they come as doubles.
    Consulta soma(s.global.DBXConnection(), "SELECT sum(peso) FROM norva_pcp.lote_entrada");
    soma.executar();
    QVERIFY(soma.proxima());
    QCOMPARE(soma.valor(0).toDouble(), 12.5);
}

void TstSessao::parametrosVoltamIguais_data() {
    pe::teste::adicionarColunaDialeto();
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QVariant>("valor");
    const QList<std::tuple<const char*, QString, QVariant>> casos = {
        {"aspas e barra", "text", QString("O'Brien \\' ; DROP TABLE x --")},
        {"acentos", "text", QString("UNIÃO EUROPEIA")},
        {"nulo", "text", QVariant(QMetaType(QMetaType::QString))},
        {"decimal", "numeric", 0.1},
        {"data", "date", QDate(2026, 12, 4)},
        {"bytes com zero", "bytea", QByteArray("B\0M\xff'", 5)},
    };
    for (const auto& dialeto : {Dialeto::Sqlite, Dialeto::Postgres})
        for (const auto& [nome, tipo, valor] : casos)
            QTest::addRow("%s %s", dialeto == Dialeto::Sqlite ? "sqlite" : "postgres", nome)
                << dialeto << tipo << valor;
}

// Values travel apart from the statement and come back as they went.
void TstSessao::parametrosVoltamIguais() {
    QFETCH(Dialeto, dialeto);
    QFETCH(QString, tipo);
    QFETCH(QVariant, valor);
    PE_EXIGIR_DIALETO(dialeto);
    SessaoTeste s(dialeto);
    s.abrir("1");
    // SQLite keeps a value's own type; PostgreSQL needs to be told it.
    Consulta q(s.conexao(), dialeto == Dialeto::Postgres
                                ? QString("SELECT CAST(:v AS " + tipo + ") AS v, 'a:b' AS w")
                                : QString("SELECT :v AS v, 'a:b' AS w"));
    q.definir("v", valor);
    q.executar();
    QVERIFY(q.proxima());
    if (tipo == "date")
        QCOMPARE(QDate::fromString(q.valor("v").toString().left(10), Qt::ISODate), valor.toDate());
    else if (tipo == "numeric")
        QCOMPARE(q.valor("v").toDouble(), valor.toDouble());
    else if (tipo == "bytea")
        QCOMPARE(q.valor("v").toByteArray(), valor.toByteArray());
    else
        QCOMPARE(q.valor("v").toString(), valor.toString());
    QCOMPARE(q.valor("v").isNull(), valor.isNull());
    QCOMPARE(q.valor("w").toString(), "a:b");
}

// A statement prepared by name belongs to one server connection: a transaction pooler hands the
// next statement to another one, where it does not exist or is another client's.
void TstSessao::nenhumComandoPreparadoPorNome() {
    PE_EXIGIR_DIALETO(Dialeto::Postgres);
    SessaoTeste s(Dialeto::Postgres);
    s.abrir("1");
    Consulta empresa(s.conexao(), "SELECT CAST(:e AS integer) + 1");
    empresa.definirNumero("e", 1);
    empresa.executar();
    QVERIFY(empresa.proxima());
    QCOMPARE(empresa.valor(0).toInt(), 2);
    QCOMPARE(umValor(s.conexao(), "SELECT count(*) FROM pg_prepared_statements").toInt(), 0);
}

// A parameter's value, decoded, stays that parameter's: it cannot name another database.
void TstSessao::parametroDoEnderecoNaoMudaOBanco() {
    PE_EXIGIR_DIALETO(Dialeto::Postgres);
    SessaoTeste s(Dialeto::Postgres);
    s.abrir("1");
    s.conexao().definirParametro("Database",
                                 s.banco.servidor() + "?application_name=x%20dbname%3Dpostgres");
    s.conexao().abrir();
    QCOMPARE(umValor(s.conexao(), "SELECT current_database()").toString(),
             QUrl(s.banco.servidor()).path().mid(1));
    QCOMPARE(umValor(s.conexao(), "SELECT current_setting('application_name')").toString(),
             "x dbname=postgres");
}

void TstSessao::logoDaEmpresa() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    SessaoTeste s(dialeto);
    const QByteArray bmp = pe::teste::bitmapLogo(Qt::red);
    QByteArray prefixado("\x01\x00\x00\x01", 4);
    const qint32 tamanho = static_cast<qint32>(bmp.size());
    prefixado.append(reinterpret_cast<const char*>(&tamanho), 4).append(bmp);
    QSqlQuery q(s.banco.admin());
    q.prepare("INSERT INTO norva_fis.empresa (codigo_empresa, logotipo) VALUES (:c, :l)");
    const QList<QPair<int, QVariant>> empresas = {{1, bmp},
                                                  {2, prefixado},
                                                  {3, QVariant(QMetaType(QMetaType::QByteArray))},
                                                  {5, pe::teste::cabecalhoBitmap(20000, 20000)}};
    for (const auto& [codigo, logotipo] : empresas) {
        q.bindValue(":c", codigo);
        q.bindValue(":l", logotipo);
        QVERIFY(q.exec());
    }
    s.abrir("1");
    const auto simples = pe::GetLogoEmpresa();
    QVERIFY(simples.has_value());
    QCOMPARE(simples->size(), QSize(5, 3));
    QCOMPARE(simples->pixelColor(2, 1), QColor(Qt::red));
    s.global.SetEmpresa(2);
    const auto comPrefixo = pe::GetLogoEmpresa();
    QVERIFY(comPrefixo.has_value());
    QCOMPARE(comPrefixo->convertToFormat(QImage::Format_RGB32),
             simples->convertToFormat(QImage::Format_RGB32));
    s.global.SetEmpresa(3);
    QVERIFY(!pe::GetLogoEmpresa().has_value());
    s.global.SetEmpresa(4);
    QVERIFY(!pe::GetLogoEmpresa().has_value());

    // A sheet's logo is its company's, whatever company the session stands on.
    pe::Conexao& conexao = s.global.DBXConnection();
    const auto daEmpresa1 = pe::logoDaEmpresa(conexao, 1);
    QVERIFY(daEmpresa1.has_value());
    QCOMPARE(daEmpresa1->pixelColor(2, 1), QColor(Qt::red));
    QVERIFY(pe::logoDaEmpresa(conexao, 2).has_value());
    QVERIFY(!pe::logoDaEmpresa(conexao, 3).has_value());
    QVERIFY(!pe::logoDaEmpresa(conexao, 4).has_value());
    try {
        pe::logoDaEmpresa(conexao, 5);
        QFAIL("an unusable logo was not reported");
    } catch (const pe::ErroBanco& erro) {
        QFAIL(qPrintable(erro.mensagem()));
    } catch (const pe::Erro& erro) {
        QCOMPARE(erro.mensagem(), QStringLiteral("logotipo da empresa 5 não usado: imagem de "
                                                 "20000 x 20000 pixels, maior que o limite de "
                                                 "4096 x 4096"));
    }
}

void TstSessao::relogioDoServidor() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    SessaoTeste s(dialeto);
    // Before any login the lookup opens the session with the parameters it holds.
    s.banco.deslocarRelogio(-5 * 3600);
    const double servidor = pe::GetDataHoraServidor();
    QVERIFY(s.global.DBXConnection().aberta());
    const double local = pe::paraDiasDelphi(QDateTime::currentDateTime());
    QVERIFY2(qAbs(local - 5.0 / 24 - servidor) < 10.0 / 86400,
             qPrintable(QString::number(local - servidor)));
    const QDateTime lido = pe::deDiasDelphi(servidor);
    QCOMPARE(lido.time().msec(), 0);

    // A data module that was never given a login opens with its default settings.
    qputenv("PREEMBARQUE_DEFAULT_DATABASE", s.banco.servidor().toUtf8());
    qputenv("PREEMBARQUE_DEFAULT_USER", s.banco.usuario().toUtf8());
    qputenv("PREEMBARQUE_DEFAULT_PASSWORD", s.banco.senha().toUtf8());
    pe::TGlobal_Library padrao;
    qunsetenv("PREEMBARQUE_DEFAULT_DATABASE");
    qunsetenv("PREEMBARQUE_DEFAULT_USER");
    qunsetenv("PREEMBARQUE_DEFAULT_PASSWORD");
    pe::definirGlobal_Library(&padrao);
    QVERIFY(qAbs(pe::GetDataHoraServidor() - servidor) < 10.0 / 86400);
    QVERIFY(padrao.DBXConnection().aberta());
    pe::definirGlobal_Library(&s.global);
}

void TstSessao::permissaoEmpresa() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    SessaoTeste s(dialeto);
    s.banco.concederEmpresa(12);
    s.abrir("12");
    const QString sql = dialeto == Dialeto::Postgres
                            ? "SELECT norva.permissao_empresa(:c), norva.usuario() FROM dual"
                            : "SELECT permissao_empresa(:c), usuario() FROM dual";
    for (const auto& [codigo, esperado] : {std::pair{12.0, 1}, std::pair{13.0, 0}}) {
        Consulta q(s.global.DBXConnection(), sql);
        q.definirNumero("c", codigo);
        q.executar();
        QVERIFY(q.proxima());
        QCOMPARE(q.valor(0).toInt(), esperado);
        QCOMPARE(q.valor(1).toString(), s.banco.usuario().toUpper());
    }
}

void TstSessao::credenciaisFechadasASessao() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    SessaoTeste s(dialeto);
    s.abrir();
    pe::Conexao& c = s.global.DBXConnection();
    const QStringList proibidos =
        dialeto == Dialeto::Postgres
            ? QStringList{"SELECT chave FROM norva_seg.papel",
                          "SELECT valor FROM norva_seg.segredo",
                          "SELECT usuario FROM norva.permissao_empresa_usuario",
                          "SELECT numero FROM norva.clausula_in_dados"}
            : QStringList{
                  "SELECT hash_senha FROM usuario_banco", "SELECT hash_senha FROM papel_banco",
                  "SELECT usuario FROM permissao_empresa_usuario",
                  "UPDATE relogio SET deslocamento_segundos = 0", "DETACH DATABASE norva_pec"};
    for (const QString& sql : proibidos)
        QVERIFY_THROWS_EXCEPTION(pe::ErroBanco, umValor(c, sql));
}

// The server clock is one clock, whatever time zone the session asked for.
void TstSessao::relogioForaDoFusoDaSessao_data() {
    QTest::addColumn<QString>("origem");
    QTest::newRow("PGTZ") << "PGTZ";
    QTest::newRow("ajuste do usuario") << "usuario";
    QTest::newRow("ajuste do banco") << "banco";
}

void TstSessao::relogioForaDoFusoDaSessao() {
    QFETCH(QString, origem);
    PE_EXIGIR_DIALETO(Dialeto::Postgres);
    SessaoTeste s(Dialeto::Postgres);
    const QString fuso = "Pacific/Kiritimati";
    if (origem == "usuario")
        s.banco.executar("ALTER ROLE \"" + s.banco.usuario().toUpper() + "\" SET timezone = '" +
                         fuso + "'");
    if (origem == "banco")
        s.banco.executar("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET timezone = %L', "
                         "current_database(), '" +
                         fuso + "'); END $$");
    if (origem == "PGTZ")
        qputenv("PGTZ", fuso.toUtf8());
    s.abrir();
    qunsetenv("PGTZ");
    pe::Conexao& c = s.global.DBXConnection();
    QCOMPARE(umValor(c, "SELECT current_setting('TimeZone')").toString(), fuso);
    const double servidor = pe::GetDataHoraServidor();
    const double local = pe::paraDiasDelphi(QDateTime::currentDateTime());
    QVERIFY2(qAbs(local - servidor) < 10.0 / 86400,
             qPrintable(QString("%1 hours apart").arg((servidor - local) * 24)));
}

// A plant's workstation in another time zone than the central server: both clocks right, the
// instants agree; a server wall clock in the workstation's skipped hour is still read.
void TstSessao::relogioEmOutroFuso_data() {
    QTest::addColumn<QByteArray>("fuso");
    QTest::addColumn<QDateTime>("paredeDoServidor"); // invalid: the server's clock is right
    QTest::newRow("Cuiabá") << QByteArray("America/Cuiaba") << QDateTime();
    QTest::newRow("Rio Branco") << QByteArray("America/Rio_Branco") << QDateTime();
    QTest::newRow("hora pulada em Nova York")
        << QByteArray("America/New_York") << QDateTime(QDate(2027, 3, 14), QTime(2, 30), Qt::UTC);
}

void TstSessao::relogioEmOutroFuso() {
    QFETCH(QByteArray, fuso);
    QFETCH(QDateTime, paredeDoServidor);
    PE_EXIGIR_DIALETO(Dialeto::Postgres);
    SessaoTeste s(Dialeto::Postgres);
    s.abrir();
    pe::Conexao& c = s.global.DBXConnection();
    if (paredeDoServidor.isValid())
        s.banco.deslocarRelogio(umValor(c, "SELECT round(extract(epoch FROM (timestamp '" +
                                               paredeDoServidor.toString("yyyy-MM-dd HH:mm:ss") +
                                               "' AT TIME ZONE current_setting('log_timezone')) - "
                                               "statement_timestamp()))")
                                    .toLongLong());
    const QByteArray antes = qgetenv("TZ");
    qputenv("TZ", fuso);
    ::tzset();
    double parede = 0;
    QDateTime instante;
    QString erro;
    try {
        parede = pe::GetDataHoraServidor();
        instante = pe::GetInstanteServidor();
    } catch (const pe::Erro& e) {
        erro = e.mensagem();
    }
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    if (antes.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", antes);
    ::tzset();
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    if (paredeDoServidor.isValid()) {
        QVERIFY2(qAbs(parede - pe::paraDiasDelphi(paredeDoServidor)) < 10.0 / 86400,
                 qPrintable(pe::deDiasDelphi(parede).toString(Qt::ISODate)));
        return;
    }
    QVERIFY2(qAbs(instante.secsTo(agora)) < 10, qPrintable(instante.toString(Qt::ISODate)));
}

// A clock moved beyond four-digit years is an error that names what the server said.
void TstSessao::relogioAbsurdo() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    SessaoTeste s(dialeto);
    s.abrir();
    s.banco.deslocarRelogio(400000000000);
    QString erro;
    try {
        pe::GetDataHoraServidor();
    } catch (const pe::Erro& e) {
        erro = e.mensagem();
    }
    const QString esperado =
        dialeto == Dialeto::Sqlite ? "deslocamento de 400000000000 s" : "inválidas: \"1";
    QVERIFY2(erro.contains(esperado) && !erro.contains(u'\n'), qPrintable(erro));
}

// A member of the role who sets it without answering, in this very transaction, a challenge the
// server handed out in it reads no ERP row: not with no answer, nor with the right answer to a
// challenge of an earlier transaction or of another session (what a server log could show).
void TstSessao::papelPedeARespostaDaTransacao_data() {
    QTest::addColumn<QString>("desafio"); // whose challenge is answered
    QTest::addColumn<int>("linhas");
    QTest::newRow("sem resposta") << "nenhum" << 0;
    QTest::newRow("desafio de uma transacao anterior") << "anterior" << 0;
    QTest::newRow("desafio de outra sessao") << "outra sessao" << 0;
    QTest::newRow("desafio desta transacao") << "esta" << 1;
}

void TstSessao::papelPedeARespostaDaTransacao() {
    QFETCH(QString, desafio);
    QFETCH(int, linhas);
    PE_EXIGIR_DIALETO(Dialeto::Postgres);
    const pe::teste::BancoTeste banco(Dialeto::Postgres);
    banco.executar("INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) VALUES (12, 'X')");
    const QUrl url(banco.servidor());
    const QByteArray conninfo =
        QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password=%5")
            .arg(url.host())
            .arg(url.port())
            .arg(url.path().mid(1), banco.usuario().toUpper(), banco.senha())
            .toUtf8();
    using Pg = std::unique_ptr<PGconn, decltype(&PQfinish)>;
    const Pg sessao(PQconnectdb(conninfo.constData()), PQfinish);
    const Pg outra(PQconnectdb(conninfo.constData()), PQfinish);
    QCOMPARE(PQstatus(sessao.get()), CONNECTION_OK);
    QCOMPARE(PQstatus(outra.get()), CONNECTION_OK);
    using Resultado = std::unique_ptr<PGresult, decltype(&PQclear)>;
    const auto executar = [](PGconn* pg, const char* sql, const QByteArrayList& valores = {}) {
        std::vector<const char*> ponteiros;
        for (const QByteArray& v : valores)
            ponteiros.push_back(v.constData());
        Resultado r(PQexecParams(pg, sql, static_cast<int>(ponteiros.size()), nullptr,
                                 ponteiros.data(), nullptr, nullptr, 0),
                    PQclear);
        const ExecStatusType estado = PQresultStatus(r.get());
        if (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK)
            throw pe::ErroBanco(QString::fromUtf8(sql) + QStringLiteral(": ") +
                                QString::fromUtf8(PQerrorMessage(pg)).trimmed());
        return r;
    };
    // The challenge and the answer the role password gives.
    const auto desafioRespondido = [&](PGconn* pg) {
        const Resultado r = executar(pg, "SELECT desafio, sal FROM norva.desafio()");
        const QByteArray texto = PQgetvalue(r.get(), 0, 0);
        const QByteArray chave = QMessageAuthenticationCode::hash(
            PQgetvalue(r.get(), 0, 1), banco.senhaPapel().toUtf8(), QCryptographicHash::Sha256);
        return QByteArrayList{
            texto,
            QMessageAuthenticationCode::hash(texto, chave, QCryptographicHash::Sha256).toHex()};
    };
    QByteArrayList resposta;
    if (desafio == "anterior") {
        executar(sessao.get(), "BEGIN");
        resposta = desafioRespondido(sessao.get());
        executar(sessao.get(), "COMMIT");
    } else if (desafio == "outra sessao") {
        executar(outra.get(), "BEGIN");
        resposta = desafioRespondido(outra.get());
    }
    executar(sessao.get(), "BEGIN");
    if (desafio == "esta")
        resposta = desafioRespondido(sessao.get());
    if (!resposta.isEmpty()) {
        const Resultado aceito =
            executar(sessao.get(), "SELECT norva.iniciar_unidade($1, $2, 12)", resposta);
        QCOMPARE(QByteArray(PQgetvalue(aceito.get(), 0, 0)), QByteArray(linhas ? "t" : "f"));
    }
    // Members take the role by themselves; only its rows stay closed.
    executar(sessao.get(), "SET LOCAL ROLE norva_user");
    const Resultado contagem = executar(sessao.get(), "SELECT count(*) FROM norva_fis.empresa");
    QCOMPARE(QByteArray(PQgetvalue(contagem.get(), 0, 0)), QByteArray::number(linhas));
    executar(sessao.get(), "COMMIT");
    // Its rights come only with the role: the login user alone reads nothing at all.
    const Resultado sem(PQexec(sessao.get(), "SELECT count(*) FROM norva_fis.empresa"), PQclear);
    QCOMPARE(PQresultStatus(sem.get()), PGRES_FATAL_ERROR);
}

// A search_path without public, as hardening guides advise for a role or a database, still
// finds the stand-in's Oracle names (dual, to_char of a number) the module's statements use.
void TstSessao::caminhoDeBuscaSemPublic_data() {
    QTest::addColumn<QString>("ajuste");
    QTest::newRow("papel") << "ALTER ROLE \"%1\" SET search_path = norva";
    QTest::newRow("banco") << "DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET search_path = "
                              "%L', current_database(), '$user'); END $$";
    QTest::newRow("papel vazio") << "ALTER ROLE \"%1\" SET search_path = ''";
}

void TstSessao::caminhoDeBuscaSemPublic() {
    QFETCH(QString, ajuste);
    PE_EXIGIR_DIALETO(Dialeto::Postgres);
    SessaoTeste s(Dialeto::Postgres);
    s.banco.executar(ajuste.contains("%1") ? ajuste.arg(s.banco.usuario().toUpper()) : ajuste);
    try {
        s.abrir();
        QCOMPARE(umValor(s.global.DBXConnection(), "SELECT to_char(sum(v)) FROM "
                                                   "(SELECT 1.5::numeric AS v FROM dual) t")
                     .toString(),
                 QString("1,5"));
    } catch (const pe::Erro& e) {
        QFAIL(qPrintable(e.mensagem()));
    }
}

// Behind the row policies a lookup by a numeric key still goes through the key's index: with
// sequential scans switched off, the plan of the session's own transaction names the index.
void TstSessao::chaveNumericaUsaIndiceSobPolitica() {
    PE_EXIGIR_DIALETO(Dialeto::Postgres);
    SessaoTeste s(Dialeto::Postgres);
    s.abrir();
    umValor(s.conexao(), "SELECT set_config('enable_seqscan', 'off', false)");
    Consulta q(s.conexao(), "EXPLAIN SELECT l.* FROM norva_pcp.lote_entrada l "
                            "WHERE l.id_item_pedido_lote = 7");
    q.executar();
    QStringList plano;
    while (q.proxima())
        plano << q.valor(0).toString();
    const QString texto = plano.join('\n');
    QVERIFY2(texto.contains("Index Scan using lote_entrada_item_pedido_lote") ||
                 texto.contains("Bitmap Index Scan on lote_entrada_item_pedido_lote"),
             qPrintable(texto));
    QCOMPARE(umValor(s.conexao(), "SELECT current_user FROM dual").toString(), "norva_user");
}

// A member of the role without the ticket writes nowhere: it may set the role by hand, and then
// every relation of the module's schemas that the role may change is a table behind the
// ticket's policy (TRUNCATE, which no policy stops, is granted on none), so no row it leaves
// outlives its session, and the staging table of old takes none either.
void TstSessao::nadaGravavelSemBilhete() {
    PE_EXIGIR_DIALETO(Dialeto::Postgres);
    const pe::teste::BancoTeste banco(Dialeto::Postgres);
    const QString login = banco.usuario().toUpper();
    QSqlQuery q(banco.admin());
    QVERIFY2(
        q.exec(QStringLiteral(
                   "SELECT coalesce(string_agg(format('%I.%I', n.nspname, c.relname), ', '), '') "
                   "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                   "CROSS JOIN (VALUES ('norva_user'), ('%1')) r(papel) "
                   "WHERE n.nspname LIKE 'norva%' AND c.relkind IN ('r', 'p', 'v', 'm', 'f') "
                   "AND (has_table_privilege(r.papel, c.oid, 'TRUNCATE') "
                   "     OR has_table_privilege(r.papel, c.oid, 'INSERT, UPDATE, DELETE') "
                   "        AND NOT (c.relkind IN ('r', 'p') AND c.relrowsecurity "
                   "                 AND EXISTS (SELECT 1 FROM pg_policy p "
                   "                             WHERE p.polrelid = c.oid)))")
                   .arg(login)) &&
            q.next(),
        qPrintable(q.lastError().text()));
    QCOMPARE(q.value(0).toString(), QString());

    const QUrl url(banco.servidor());
    const QByteArray conninfo = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password=%5")
                                    .arg(url.host())
                                    .arg(url.port())
                                    .arg(url.path().mid(1), login, banco.senha())
                                    .toUtf8();
    const std::unique_ptr<PGconn, decltype(&PQfinish)> membro(PQconnectdb(conninfo.constData()),
                                                              PQfinish);
    QCOMPARE(PQstatus(membro.get()), CONNECTION_OK);
    for (const char* sql :
         {"SET ROLE norva_user", "INSERT INTO norva.clausula_in (chave, numero) VALUES (1, 1)",
          "INSERT INTO norva_fis.empresa (codigo_empresa) VALUES (99)"}) {
        const std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(membro.get(), sql), PQclear);
        const bool aceito = PQresultStatus(r.get()) == PGRES_COMMAND_OK;
        QVERIFY2(aceito == (std::strcmp(sql, "SET ROLE norva_user") == 0), sql);
    }
}

QTEST_GUILESS_MAIN(TstSessao)
#include "tst_sessao.moc"
