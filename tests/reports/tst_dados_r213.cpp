// The R213 data on both stand-ins: master rows, the key lists of each product group and the
// check rows of every section, on the small plant of FixtureR213.h; a run reads in one
// read-only transaction and writes nothing.

#include "BancoTeste.h"
#include "FixtureR213.h"
#include "SessaoTeste.h"
#include "reports/DadosR213.h"
#include "session/Consulta.h"

#include <QSet>
#include <QTest>

#include <algorithm>

using pe::Dialeto;
using pe::r213::ChaveGrupo;
using pe::r213::DadosR213;
using pe::r213::Linha;
using pe::r213::ParametrosR213;
using pe::teste::BancoTeste;

namespace {

const QString kCodigo = QStringLiteral("1234-001-101226");

// A row as "value|value|...", dates in ISO form, null as "<nulo>".
QString comoTexto(const Linha& linha) {
    QStringList campos;
    for (const QVariant& valor : linha.valores())
        if (valor.isNull())
            campos.append(QStringLiteral("<nulo>"));
        else if (valor.typeId() == QMetaType::QDate)
            campos.append(valor.toDate().toString(Qt::ISODate));
        else
            campos.append(valor.toString());
    return campos.join(QLatin1Char('|'));
}

QStringList comoTexto(const QList<Linha>& linhas) {
    QStringList textos;
    for (const Linha& linha : linhas)
        textos.append(comoTexto(linha));
    return textos;
}

ParametrosR213 parametros(double pedido = 0, double destino = 10) {
    return {1, QDate(2026, 12, 12), destino, pedido};
}

// The check rows of picanha (product 100) staged for order 500, section by section.
QStringList registrosPicanha500() {
    const QString animal = QStringLiteral("%1|%2|%3|") + kCodigo + QStringLiteral("|-|-|-|-|%4|C");
    return {
        animal.arg("1", "Recimento de Animais - Etapa Curral", "2026-12-09", "7|5|1"),
        animal.arg("3", "Conferência Calha de Sangria", "2026-12-10", "5|4|1"),
        animal.arg("4", "Conferência Abate", "2026-12-10", "4|3,5|,5"),
        animal.arg("5", "Maturação Sanitária / Endereçamento e PH", "2026-12-11", "3,5|3|,5"),
        animal.arg("6", "Disponibilidade Quartos Desossa", "2026-12-11", "-|3,5|-"),
        "7|Resumo da Produção|2026-12-11|R-PICANHA|11/12/2026|11/12/2026|4|1.061,250|-|-|-|C",
        "8|Demonstrativo de Estoque|2026-12-12|R-PICANHA|11/12/2026|11/12/2026|2|1.019,500|-|-|-|"
        "C",
    };
}

// Acém (product 200) of order 500: no animal sections (its production table has no weighed
// quarters), and every box of the packing date went in this order.
QStringList registrosAcem500() {
    return {
        "7|Resumo da Produção|2026-12-11|R-ACEM|11/12/2026|11/12/2026|1|25,000|-|-|-|C",
        "8|Demonstrativo de Estoque|2026-12-12|R-ACEM|11/12/2026|11/12/2026|0|0,000|-|-|-|C",
    };
}

} // namespace

class TstDadosR213 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mestre_data() { pe::teste::adicionarDialetos(); }
    void mestre();
    void listasDaEmpresaEDestino_data() { pe::teste::adicionarDialetos(); }
    void listasDaEmpresaEDestino();
    void execucaoCompleta_data() { pe::teste::adicionarDialetos(); }
    void execucaoCompleta();
    void listasDoGrupo_data() { pe::teste::adicionarDialetos(); }
    void listasDoGrupo();
    void somenteLeitura_data() { pe::teste::adicionarDialetos(); }
    void somenteLeitura();
    void umaTransacao();
    void conflitoRecuperacao_data();
    void conflitoRecuperacao();
    void variacoes_data();
    void variacoes();
};

void TstDadosR213::mestre() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    const BancoTeste banco(dialeto);
    pe::teste::criarFixtureR213(banco);
    banco.executar("UPDATE norva_fis.empresa SET bairro = NULL WHERE codigo_empresa = 1");
    pe::teste::SessaoTeste sessao(banco);
    sessao.abrir(QStringLiteral("1"));
    pe::Conexao& conexao = sessao.conexao();

    const QString usuario = banco.usuario().toUpper();
    const QString empresa =
        "FRIGORIFICO TESTE|RUA A, Nº10 -  - CEP: 16000-000 - LINS-SP|1234|2026-12-12|";
    const QList<Linha> mestre = pe::r213::lerMestre(conexao, parametros(0));
    QCOMPARE(comoTexto(mestre),
             QStringList({"100|" + empresa + "77|500|100|1001 - PICANHA|3 Caixas|" + usuario,
                          "100|" + empresa + "78|501|100|1001 - PICANHA|3 Caixas|" + usuario,
                          "200|" + empresa + "77|500|200|2001 - ACEM|1 Caixas|" + usuario}));
    QCOMPARE(mestre.first().colunas(),
             QStringList({"AGRUPAMENTO", "ESTABELECIMENTO", "LOCALIZACAO", "SIF", "DATA_EMBARQUE",
                          "SEQUENCIAL_ROMANEIO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                          "DESCRICAO_PRODUTO", "QUANTIDADE_CAIXA_TOTAL", "USUARIO"}));
    QCOMPARE(mestre.first().valor("DATA_EMBARQUE").typeId(), QMetaType::QDate);
    QCOMPARE(mestre.first().valor("AGRUPAMENTO").typeId(), QMetaType::Double);

    // One order: the box total counts that order only.
    QCOMPARE(comoTexto(pe::r213::lerMestre(conexao, parametros(501))),
             QStringList({"100|" + empresa + "78|501|100|1001 - PICANHA|1 Caixas|" + usuario}));
    // Another destination, another day, another company: nothing.
    QVERIFY(pe::r213::lerMestre(conexao, parametros(0, 20)).isEmpty());
    QVERIFY(pe::r213::lerMestre(conexao, {1, QDate(2026, 12, 13), 10, 0}).isEmpty());
    QVERIFY(pe::r213::lerMestre(conexao, {2, QDate(2026, 12, 12), 10, 0}).isEmpty());
}

void TstDadosR213::listasDaEmpresaEDestino() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    const BancoTeste banco(dialeto);
    pe::teste::criarFixtureR213(banco);
    banco.executar("INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) "
                   "VALUES (112, 'ALFA CARNES')");
    banco.executar("INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) "
                   "VALUES (7, 'SEM PERMISSAO')");
    banco.executar("INSERT INTO norva_pec.destino_abate VALUES (40, 'CURRAL', 'C')");
    banco.executar("INSERT INTO norva_pec.destino_abate VALUES (50, NULL, 'D')");
    banco.concederEmpresa(1);
    banco.concederEmpresa(112);
    pe::teste::SessaoTeste sessao(banco);
    sessao.abrir(QStringLiteral("1"));

    QCOMPARE(comoTexto(pe::r213::listaEmpresas(sessao.conexao())),
             QStringList({"112|( 112) ALFA CARNES", "1|( 01) FRIGORIFICO TESTE"}));
    QCOMPARE(comoTexto(pe::r213::listaDestinos(sessao.conexao())),
             QStringList({"20|CHINA  (20)", "30|MERCADO INTERNO  (30)", "10|UNIAO EUROPEIA  (10)",
                          "50|  (50)"}));
}

void TstDadosR213::execucaoCompleta() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    const BancoTeste banco(dialeto);
    pe::teste::criarFixtureR213(banco);
    pe::teste::SessaoTeste sessao(banco);
    sessao.abrir(QStringLiteral("1"));
    DadosR213 dados(sessao.conexao());

    // Order 501 alone: its own staging, so section 8 counts the boxes outside order 501.
    const QList<pe::r213::LinhaImpressa> so501 = dados.executar(parametros(501));
    QCOMPARE(so501.size(), 1);

    // All orders: each master row carries the check rows of its own order, so order 501's row
    // of the picanha group holds what order 501 alone prints.
    const QList<pe::r213::LinhaImpressa> impressas = dados.executar(parametros(0));
    QCOMPARE(impressas.size(), 3);
    QCOMPARE(impressas.at(0).mestre.valor("SEQUENCIAL_PEDIDO").toDouble(), 500.0);
    QCOMPARE(comoTexto(impressas.at(0).registros), registrosPicanha500());
    QCOMPARE(impressas.at(1).mestre.valor("SEQUENCIAL_PEDIDO").toDouble(), 501.0);
    QCOMPARE(comoTexto(impressas.at(1).registros), comoTexto(so501.first().registros));
    QCOMPARE(comoTexto(impressas.at(2).registros), registrosAcem500());
    QCOMPARE(impressas.at(0).registros.first().valor("REVISAO_REGISTRO").typeId(),
             QMetaType::QDate);

    QCOMPARE(comoTexto(so501.first().registros.last()),
             QString("8|Demonstrativo de Estoque|2026-12-12|R-PICANHA|11/12/2026|11/12/2026|3|"
                     "1.042,250|-|-|-|C"));
}

void TstDadosR213::listasDoGrupo() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    const BancoTeste banco(dialeto);
    pe::teste::criarFixtureR213(banco);
    // Animal 8 of lot 4 (destination 20) passed every stage: section 1 counts it only while
    // lot 4 is in the group's slaughter-lot list.
    banco.executar("INSERT INTO norva_pec.registro_abate VALUES "
                   "(8, 4, 1, '2026-12-10', 20, 20, 20, NULL, 20, NULL)");
    pe::teste::SessaoTeste sessao(banco);
    sessao.abrir(QStringLiteral("1"));
    pe::Conexao& conexao = sessao.conexao();

    // Lot 1 through the weighed quarters, lot 2 as a lot of the same company, day and
    // destination; lot 3 (another company) and lot 4 (another destination) stay out. A group
    // asked for twice gets the same rows twice, counted once each; an order and product with
    // no production table gets none; each group its own lists.
    const QList<QList<Linha>> grupos = pe::r213::lerRegistros(
        conexao, parametros(), {{500, 100}, {501, 200}, {500, 100}, {500, 200}});
    QCOMPARE(grupos.size(), 4);
    QCOMPARE(comoTexto(grupos.at(0)), registrosPicanha500());
    QVERIFY(grupos.at(1).isEmpty());
    QCOMPARE(comoTexto(grupos.at(2)), registrosPicanha500());
    QCOMPARE(comoTexto(grupos.at(3)), registrosAcem500());
    QCOMPARE(grupos.at(0).first().colunas().first(), QStringLiteral("TIPO_RELATORIO"));

    // A wrong destination matches nothing exactly: the lists have no "all" value.
    QVERIFY(pe::r213::lerRegistros(conexao, parametros(0, 0), {{500, 100}}).first().isEmpty());
    QVERIFY(pe::r213::lerRegistros(conexao, parametros(), {}).isEmpty());

    // A production table on a maturation line ("M") brings in every lot of its company
    // slaughtered on its programming day, whatever the destination: lot 4 and its animal.
    banco.executar("INSERT INTO norva_pcp.tabela_pcp VALUES (3, 2, 1, '2026-12-10', 'T3')");
    banco.executar("INSERT INTO norva_pcp.item_tabela_pcp VALUES (3, 3, '2026-12-10', 'R-M')");
    banco.executar("INSERT INTO norva_pcp.lote_entrada VALUES (1006, 3, 3, 1, 100, "
                   "'2026-12-11', 20)");
    const QList<Linha> comMaturados =
        pe::r213::lerRegistros(conexao, parametros(), {{500, 100}}).first();
    QCOMPARE(comoTexto(comMaturados.first()),
             QStringLiteral("1|Recimento de Animais - Etapa Curral|2026-12-09|") + kCodigo +
                 QStringLiteral("|-|-|-|-|8|6|1|C"));
}

// Every output of a run reads through DadosR213::executar: on a connection that may not
// write, the run still reads every row.
void TstDadosR213::somenteLeitura() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    const BancoTeste banco(dialeto);
    pe::teste::criarFixtureR213(banco);
    pe::teste::SessaoTeste sessao(banco);
    sessao.abrir(QStringLiteral("1"));
    pe::Conexao& conexao = sessao.conexao();
    pe::Consulta(conexao, dialeto == Dialeto::Postgres
                              ? QStringLiteral("SELECT set_config("
                                               "'default_transaction_read_only', 'on', false)")
                              : QStringLiteral("PRAGMA query_only = 1"))
        .executar();

    DadosR213 dados(conexao);
    const QList<pe::r213::LinhaImpressa> impressas = dados.executar(parametros(0));
    QCOMPARE(impressas.size(), 3);
    QCOMPARE(comoTexto(impressas.at(0).registros), registrosPicanha500());
    QCOMPARE(comoTexto(impressas.at(2).registros), registrosAcem500());
    // The connection does refuse writes.
    QVERIFY_THROWS_EXCEPTION(
        pe::ErroBanco,
        pe::Consulta(conexao, QStringLiteral("DELETE FROM norva_pec.parametros")).executar());
}

// On PostgreSQL the statements of a run report the transaction they run in: the master query
// through the user column, the check rows through the traceability code.
void TstDadosR213::umaTransacao() {
    PE_EXIGIR_DIALETO(Dialeto::Postgres);
    const BancoTeste banco(Dialeto::Postgres);
    pe::teste::criarFixtureR213(banco);
    const QString transacao = QStringLiteral(
        "SELECT transaction_timestamp()::text || ' ' || current_setting('transaction_isolation') "
        "|| ' ' || current_setting('transaction_read_only')");
    banco.executar("CREATE OR REPLACE FUNCTION norva.usuario() RETURNS varchar LANGUAGE sql "
                   "STABLE AS $$ " +
                   transacao + " $$");
    banco.executar("CREATE OR REPLACE FUNCTION norva_pcp.formata_cod_rastreabilidade(empresa "
                   "numeric, sif numeric, data date) RETURNS varchar LANGUAGE sql STABLE AS $$ " +
                   transacao + " $$");
    pe::teste::SessaoTeste sessao(banco);
    sessao.abrir(QStringLiteral("1"));
    DadosR213 dados(sessao.conexao());

    const QList<pe::r213::LinhaImpressa> impressas = dados.executar(parametros(0));
    const QString daRun = impressas.first().mestre.valor("USUARIO").toString();
    QVERIFY2(daRun.endsWith(QLatin1String(" repeatable read on")), qPrintable(daRun));
    QSet<QString> vistas;
    for (const pe::r213::LinhaImpressa& impressa : impressas) {
        vistas.insert(impressa.mestre.valor("USUARIO").toString());
        for (const Linha& registro : impressa.registros) {
            const QString codigo = registro.valor("CODIGO_RASTREABILIDADE").toString();
            if (registro.valor("TIPO_RELATORIO").toDouble() <= 6)
                vistas.insert(codigo);
        }
    }
    QCOMPARE(vistas, QSet<QString>({daRun}));
    // The next run is a transaction of its own.
    QVERIFY(dados.executar(parametros(0)).first().mestre.valor("USUARIO").toString() != daRun);
}

// A standby cancels a read that conflicts with its recovery (SQLSTATE 40001): the run reads
// again once, then reports the failure in one line. The master query raises the conflict here,
// the first time in a session (an advisory lock outlives the cancelled transaction) or always.
void TstDadosR213::conflitoRecuperacao_data() {
    QTest::addColumn<QString>("condicao");
    QTest::addColumn<bool>("lido");
    QTest::newRow("uma vez") << "NOT EXISTS (SELECT 1 FROM pg_locks WHERE locktype = 'advisory' "
                                "AND pid = pg_backend_pid() AND objid = 4001)"
                             << true;
    QTest::newRow("sempre") << "true" << false;
}

void TstDadosR213::conflitoRecuperacao() {
    QFETCH(QString, condicao);
    QFETCH(bool, lido);
    PE_EXIGIR_DIALETO(Dialeto::Postgres);
    const BancoTeste banco(Dialeto::Postgres);
    pe::teste::criarFixtureR213(banco);
    banco.executar("CREATE OR REPLACE FUNCTION norva.usuario() RETURNS varchar LANGUAGE plpgsql "
                   "VOLATILE AS $$ BEGIN IF " +
                   condicao +
                   " THEN PERFORM pg_advisory_lock(4001); RAISE EXCEPTION 'canceling statement due "
                   "to conflict with recovery' "
                   "USING ERRCODE = '40001'; END IF; RETURN upper(session_user::text); END $$");
    pe::teste::SessaoTeste sessao(banco);
    sessao.abrir(QStringLiteral("1"));
    DadosR213 dados(sessao.conexao());

    if (lido) {
        QCOMPARE(dados.executar(parametros(0)).size(), 3);
        return;
    }
    try {
        dados.executar(parametros(0));
        QFAIL("a conflict on every read must fail the run");
    } catch (const pe::ErroBanco& erro) {
        QCOMPARE(erro.codigo(), QStringLiteral("40001"));
        QVERIFY2(erro.mensagem().contains(
                     QLatin1String("canceling statement due to conflict with recovery")),
                 qPrintable(erro.mensagem()));
        QVERIFY(!erro.mensagem().contains(QLatin1Char('\n')));
    }
    // The connection is usable afterwards: no aborted transaction was left open.
    QCOMPARE(pe::r213::listaDestinos(sessao.conexao()).size(), 3);
}

// Changes to the fixture and the check rows of picanha/order 500 that then differ.
void TstDadosR213::variacoes_data() {
    pe::teste::adicionarColunaDialeto();
    QTest::addColumn<QStringList>("alteracoes");
    QTest::addColumn<int>("secao");
    QTest::addColumn<QString>("esperado"); // the section's rows, joined by "/"; "" for none

    const QString animal = QStringLiteral("%1|%2|%3|") + kCodigo + QStringLiteral("|-|-|-|-|%4|C");
    struct Caso {
        const char* nome;
        QStringList alteracoes;
        int secao;
        QString esperado;
    };
    const QList<Caso> casos = {
        // Lot 4 (destination 20) gets a weighed quarter of an animal disqualified at the
        // corral: its section 1 group equals lot 1's (1 received, 1 disqualified) and the
        // duplicate-removing union keeps one of them.
        {"secao 1 sem duplicadas",
         {"INSERT INTO norva_pec.registro_abate VALUES (8, 4, 1, '2026-12-10', 30, NULL, NULL, "
          "NULL, NULL, NULL)",
          "INSERT INTO norva_pcp.lote_entrada (id_lote_entrada) VALUES (2008)",
          "INSERT INTO norva_pcp.quarteio VALUES (8, 2008, 8, 'TR', NULL)",
          "INSERT INTO norva_pec.pesagem_desossa VALUES (3, 1, 2008)"},
         1,
         animal.arg("1", "Recimento de Animais - Etapa Curral", "2026-12-09", "7|5|1")},
        // Two parameters rows with the same flag: one group counting every animal twice.
        {"secao 3 dois parametros iguais",
         {"INSERT INTO norva_pec.parametros VALUES (2, 1, 'S')"},
         3,
         animal.arg("3", "Conferência Calha de Sangria", "2026-12-10", "10|8|2")},
        // Different flags: two equal groups, of which the union keeps one.
        {"secao 3 dois parametros diferentes",
         {"INSERT INTO norva_pec.parametros VALUES (2, 1, 'N')"},
         3,
         animal.arg("3", "Conferência Calha de Sangria", "2026-12-10", "5|4|1")},
        {"secao 3 sem parametros", {"DELETE FROM norva_pec.parametros"}, 3, ""},
        // Every animal passed: "-" for the disqualified halves.
        {"secao 4 todos habilitados",
         {"UPDATE norva_pec.registro_abate SET procedencia_classfinal = 10 WHERE "
          "id_registro_abate = 3"},
         4,
         animal.arg("4", "Conferência Abate", "2026-12-10", "4|4|-")},
        // The side B fallback: animal 3 without side B values follows side A on both sides.
        {"secao 5 lado B nulo",
         {"UPDATE norva_pec.registro_abate SET procedencia_classfinal_b = NULL, "
          "procedencia_final_b = NULL WHERE id_registro_abate IN (2, 3)"},
         5,
         animal.arg("5", "Maturação Sanitária / Endereçamento e PH", "2026-12-11", "3|3|-")},
        // A front quarter under a table of family DI joins the families of key list 1.
        {"secao 6 familias",
         {"INSERT INTO norva_pcp.tabela_pcp VALUES (4, 1, 2, '2026-12-11', 'T4')",
          "INSERT INTO norva_pcp.item_tabela_pcp VALUES (4, 4, '2026-12-10', 'R-PICANHA')",
          "INSERT INTO norva_pcp.lote_entrada VALUES (1007, 4, 4, 1, 100, '2026-12-11', 0)"},
         6,
         animal.arg("6", "Disponibilidade Quartos Desossa", "2026-12-11", "-|5,5|-")},
        // Reversing animal 1's hind quarters takes them out of section 6.
        {"secao 6 estorno",
         {"UPDATE norva_pcp.quarteio SET data_estorno = '2026-12-11' WHERE id_registro_abate "
          "= 1"},
         6,
         animal.arg("6", "Disponibilidade Quartos Desossa", "2026-12-11", "-|1,5|-")},
        // Boxes weighing nothing: section 7 shows "-" for the weight only.
        {"secao 7 peso zero",
         {"UPDATE norva_pcp.lote_entrada SET peso = 0 WHERE sequencial_produto = 100"},
         7,
         "7|Resumo da Produção|2026-12-11|R-PICANHA|11/12/2026|11/12/2026|4|-|-|-|-|C"},
        // A second packing date and a weight with a group separator.
        {"secao 8 datas",
         {"INSERT INTO norva_pcp.lote_entrada VALUES (1008, 1, 1, NULL, 100, '2026-12-01', "
          "1234567.891)"},
         8,
         "8|Demonstrativo de Estoque|2026-12-12|R-PICANHA|01/12/2026|01/12/2026|1|1.234.567,891|"
         "-|-|-|C/"
         "8|Demonstrativo de Estoque|2026-12-12|R-PICANHA|11/12/2026|11/12/2026|2|1.019,500|-|-|"
         "-|C"},
    };
    for (const Dialeto dialeto : {Dialeto::Sqlite, Dialeto::Postgres}) {
        for (const Caso& caso : casos) {
            const QString nome = (dialeto == Dialeto::Sqlite ? QStringLiteral("sqlite: ")
                                                             : QStringLiteral("postgres: ")) +
                                 QString::fromUtf8(caso.nome);
            QTest::newRow(qPrintable(nome))
                << dialeto << caso.alteracoes << caso.secao << caso.esperado;
        }
    }
}

void TstDadosR213::variacoes() {
    QFETCH(Dialeto, dialeto);
    QFETCH(QStringList, alteracoes);
    QFETCH(int, secao);
    QFETCH(QString, esperado);
    PE_EXIGIR_DIALETO(dialeto);
    const BancoTeste banco(dialeto);
    pe::teste::criarFixtureR213(banco);
    for (const QString& alteracao : alteracoes)
        banco.executar(alteracao);
    pe::teste::SessaoTeste sessao(banco);
    sessao.abrir(QStringLiteral("1"));

    const QList<Linha> registros =
        pe::r213::lerRegistros(sessao.conexao(), parametros(), {{500, 100}}).first();
    QStringList daSecao;
    QList<double> ordemSecoes;
    for (const Linha& registro : registros) {
        const double tipo = registro.valor("TIPO_RELATORIO").toDouble();
        if (ordemSecoes.isEmpty() || ordemSecoes.last() != tipo)
            ordemSecoes.append(tipo);
        if (tipo == secao)
            daSecao.append(comoTexto(registro));
    }
    QCOMPARE(daSecao.join(QLatin1Char('/')), esperado);
    QVERIFY(std::is_sorted(ordemSecoes.begin(), ordemSecoes.end()));
    QCOMPARE(ordemSecoes.size(), QSet<double>(ordemSecoes.begin(), ordemSecoes.end()).size());
}

QTEST_GUILESS_MAIN(TstDadosR213)
#include "tst_dados_r213.moc"
