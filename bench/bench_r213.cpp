// R213 data run on the demo plant, by hand: ./bench_r213 [--escalas 1,10] [--repeticoes 5]
// [--dialetos sqlite,postgres] [--planos DIR]. PostgreSQL when PE_TEST_PG_URI names a server.
//
// For each stand-in and scale it prints the time to create the demo plant, the module's whole
// run for the demo shipment (median), the same statements run directly (sqlite3 C API on the
// session's own handle; psql with \timing as the same login user), and the median ratio of
// alternating module/direct pairs. With --planos it writes the query plans (EXPLAIN QUERY PLAN /
// EXPLAIN (ANALYZE, BUFFERS)) of the master query and of the records query.

#include "BancoTeste.h"
#include "SessaoTeste.h"
#include "erp/demo/GeradorDemo.h"
#include "erp/sqlite/SessaoSqlite.h"
#include "reports/DadosR213.h"
#include "session/Dialeto.h"
#include "session/Global_Library.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using pe::Dialeto;
using pe::r213::DadosR213;
using pe::r213::ParametrosR213;

namespace {

double mediana(std::vector<double> tempos) {
    std::sort(tempos.begin(), tempos.end());
    return tempos.empty() ? 0 : tempos[tempos.size() / 2];
}

// The statement text with its parameters written as literals, for running it outside the
// module. Only this benchmark does it, with its own numbers and dates.
QString comLiterais(QString sql, const QVariantMap& valores) {
    for (auto it = valores.constBegin(); it != valores.constEnd(); ++it) {
        const QString literal = it.value().typeId() == QMetaType::QDate
                                    ? "'" + it.value().toDate().toString(Qt::ISODate) + "'"
                                : it.value().typeId() == QMetaType::QString
                                    ? "'" + it.value().toString() + "'"
                                    : QString::number(it.value().toDouble(), 'f', 0);
        sql.replace(QRegularExpression(":" + it.key() + "\\b"), literal);
    }
    return sql;
}

QStringList comandos(const QString& texto) {
    QStringList partes;
    for (const QString& parte : texto.split(QRegularExpression(";\\s*\\n")))
        if (!parte.trimmed().isEmpty())
            partes.append(parte.trimmed());
    return partes;
}

// The run's statements in the module's order, with their parameters as literals.
QStringList roteiro(Dialeto dialeto, const ParametrosR213& p,
                    const QList<pe::r213::Linha>& mestre) {
    auto texto = [&](const QString& nome) { return pe::textoSql("/reports", dialeto, nome); };
    QStringList sql;
    const QVariantMap global = {{"codigo_empresa", p.codigoEmpresa},
                                {"data", p.data},
                                {"id_destino_abate", p.idDestinoAbate},
                                {"sequencial_pedido", p.sequencialPedido}};
    sql += comandos(comLiterais(texto("Q_Relatorio"), global));
    QStringList grupos;
    // Each order and product once, as the run reads them.
    for (const pe::r213::Linha& linha : mestre) {
        const QString chave = QStringLiteral("[%1,%2]").arg(
            QString::number(linha.valor("SEQUENCIAL_PEDIDO").toDouble(), 'f', 0),
            QString::number(linha.valor("SEQUENCIAL_PRODUTO").toDouble(), 'f', 0));
        if (!grupos.contains(chave))
            grupos.append(chave);
    }
    QVariantMap registros = global;
    registros["grupos"] = QString("[" + grupos.join(QLatin1Char(',')) + "]");
    sql += comandos(comLiterais(texto("Q_Registros"), registros));
    return sql;
}

void executarSqlite(sqlite3* handle, const QString& comando, QString* plano = nullptr) {
    const QByteArray utf8 =
        ((plano ? QStringLiteral("EXPLAIN QUERY PLAN ") : QString()) + comando).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, utf8.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("sqlite3: %s", sqlite3_errmsg(handle));
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (plano) {
            *plano +=
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3))) +
                QLatin1Char('\n');
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        qFatal("sqlite3: %s", sqlite3_errmsg(handle));
}

// The login user's own address of the test database: psql runs with the same rights and the
// same role as the module (its row policies included). The server holds the name upper-case.
QString uriUsuario(const pe::teste::BancoTeste& banco) {
    QUrl uri(qEnvironmentVariable("PE_TEST_PG_URI"));
    uri.setUserName(banco.usuario().toUpper());
    uri.setPassword(QString());
    uri.setPath(QUrl(banco.servidor()).path());
    return uri.toString();
}

// Runs a psql script as the login user in one transaction that answers the server's challenge
// first, as the module's do; returns the sum of the statement times psql reports. The passwords
// travel in the environment and never to the server.
double psql(const pe::teste::BancoTeste& banco, const QString& roteiro, QString* saida = nullptr) {
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("PGPASSWORD", banco.senha());
    processo.setProcessEnvironment(ambiente);
    processo.start("psql", {"-X", "-q", "-v", "ON_ERROR_STOP=1", uriUsuario(banco)});
    processo.write("BEGIN;\nSELECT desafio AS pe_desafio, sal AS pe_sal FROM norva.desafio() "
                   "\\gset\n\\echo :pe_desafio :pe_sal\n");
    QByteArray linha;
    while (!linha.endsWith('\n') && processo.waitForReadyRead(-1))
        linha += processo.readAllStandardOutput();
    const QByteArrayList desafio = linha.trimmed().split(' ');
    if (desafio.size() != 2)
        qFatal("psql: %s", processo.readAllStandardError().constData());
    const QByteArray chave = QMessageAuthenticationCode::hash(
        desafio.at(1), banco.senhaPapel().toUtf8(), QCryptographicHash::Sha256);
    const QByteArray resposta =
        QMessageAuthenticationCode::hash(desafio.at(0), chave, QCryptographicHash::Sha256).toHex();
    processo.write(("SELECT norva.iniciar_unidade(:'pe_desafio', '" +
                    QString::fromLatin1(resposta) + "', 0) \\gset\n\\timing on\n" + roteiro +
                    "COMMIT;\n")
                       .toUtf8());
    processo.closeWriteChannel();
    processo.waitForFinished(-1);
    const QString texto = QString::fromUtf8(processo.readAllStandardOutput());
    if (processo.exitCode() != 0)
        qFatal("psql: %s", processo.readAllStandardError().constData());
    if (saida)
        *saida = texto;
    double total = 0;
    static const QRegularExpression tempo(QStringLiteral("^Time: ([0-9.]+) ms"),
                                          QRegularExpression::MultilineOption);
    for (auto it = tempo.globalMatch(texto); it.hasNext();)
        total += it.next().captured(1).toDouble();
    return total;
}

void gravar(const QString& pasta, const QString& nome, const QString& texto) {
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    QFile arquivo(pasta + "/" + nome);
    if (arquivo.open(QIODevice::WriteOnly))
        arquivo.write(texto.toUtf8());
}

void medirEscala(Dialeto dialeto, int escala, int repeticoes, const QString& planos) {
    const pe::teste::BancoTeste banco(dialeto);
    QElapsedTimer relogio;
    relogio.start();
    pe::erp::gerarDadosDemo(banco.admin(), escala);
    const double criacao = relogio.elapsed() / 1000.0;
    banco.concederEmpresa(1);

    pe::teste::SessaoTeste sessao(banco);
    sessao.abrir();
    pe::Conexao& conexao = sessao.conexao();

    const pe::erp::EmbarqueDemo demo = pe::erp::embarqueDemo();
    const ParametrosR213 p{static_cast<double>(demo.codigoEmpresa), demo.dataFaturamento,
                           static_cast<double>(demo.idDestinoAbate), 0};
    DadosR213 dados(conexao);
    int linhas = 0;
    auto moduloUmaVez = [&] {
        linhas = 0;
        for (const auto& impressa : dados.executar(p))
            linhas += 1 + static_cast<int>(impressa.registros.size());
    };
    moduloUmaVez();
    const QStringList sql = roteiro(dialeto, p, dados.mestre());
    const QString sufixo = QStringLiteral("%1-escala%2").arg(pe::nomePasta(dialeto)).arg(escala);

    // The direct run: its own time in ms (psql's statement times; the wall clock on SQLite).
    std::function<double()> diretoUmaVez;
    if (dialeto == Dialeto::Sqlite) {
        sqlite3* handle = pe::erp::handleSqlite(conexao.banco());
        diretoUmaVez = [&sql, handle] {
            QElapsedTimer relogio;
            relogio.start();
            for (const QString& comando : sql)
                executarSqlite(handle, comando);
            return relogio.nsecsElapsed() / 1e6;
        };
        QString plano;
        for (const QString& comando : sql) {
            plano += "-- " + comando.section('\n', 0, 0) + "\n";
            executarSqlite(handle, comando, &plano);
            executarSqlite(handle, comando);
        }
        gravar(planos, sufixo + ".txt", plano);
    } else {
        const QString texto = sql.join(";\n") + ";\n";
        diretoUmaVez = [&banco, texto] { return psql(banco, texto); };
        if (!planos.isEmpty()) {
            QString explicado;
            for (const QString& comando : sql)
                explicado += "EXPLAIN (ANALYZE, BUFFERS, COSTS OFF) " + comando + ";\n";
            QString saida;
            psql(banco, explicado, &saida);
            gravar(planos, sufixo + ".txt", saida);
        }
    }
    diretoUmaVez();

    // Module and direct runs alternate, so that a change in the machine's load hits both;
    // the ratio is the median of the pairs' ratios.
    std::vector<double> tempoModulo, tempoDireto, razoes;
    for (int i = 0; i < repeticoes; ++i) {
        QElapsedTimer relogio;
        relogio.start();
        moduloUmaVez();
        tempoModulo.push_back(relogio.nsecsElapsed() / 1e6);
        tempoDireto.push_back(diretoUmaVez());
        razoes.push_back(tempoModulo.back() / tempoDireto.back());
    }
    const double modulo = mediana(tempoModulo);
    const double direto = mediana(tempoDireto);
    std::printf("%-8s escala %2d: demo criado em %6.1f s; %3lld linhas mestre, %4d linhas "
                "impressas; módulo %8.1f ms, direto %8.1f ms, razão %.2f\n",
                qPrintable(pe::nomePasta(dialeto)), escala, criacao,
                static_cast<long long>(dados.mestre().size()), linhas, modulo, direto,
                mediana(razoes));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({{"escalas", "Escalas do demo, separadas por vírgula.", "lista", "1,10"},
                       {"repeticoes", "Medições por caso (mediana).", "n", "5"},
                       {"planos", "Pasta para os planos de execução.", "pasta"},
                       {"dialetos", "sqlite, postgres ou ambos.", "lista", "sqlite,postgres"}});
    parser.process(app);
    const int repeticoes = parser.value("repeticoes").toInt();
    std::vector<Dialeto> dialetos;
    const QStringList pedidos = parser.value("dialetos").split(',');
    if (pedidos.contains("sqlite"))
        dialetos.push_back(Dialeto::Sqlite);
    if (pedidos.contains("postgres") && pe::teste::postgresDisponivel())
        dialetos.push_back(Dialeto::Postgres);
    for (const Dialeto dialeto : dialetos)
        for (const QString& escala : parser.value("escalas").split(','))
            medirEscala(dialeto, escala.toInt(), repeticoes, parser.value("planos"));
    return 0;
}
