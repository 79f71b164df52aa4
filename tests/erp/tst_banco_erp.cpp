// The stand-in databases: the schema contract, the Oracle functions and the statements written
// once for both give the same answers on SQLite and PostgreSQL.

#include "BancoTeste.h"
#include "erp/ScriptSql.h"
#include "erp/sqlite/FuncoesOracle.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using pe::Dialeto;
using pe::teste::BancoTeste;

class TstBancoErp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void colunasDoContrato_data() { pe::teste::adicionarDialetos(); }
    void colunasDoContrato();
    void funcoesOracle_data();
    void funcoesOracle();
    void mesmoTexto_data();
    void mesmoTexto();
    void ordemDeTexto_data() { pe::teste::adicionarDialetos(); }
    void ordemDeTexto();
    void textoNumeroPadrao_data();
    void textoNumeroPadrao();
    void dividirComandos();
};

namespace {

// Gives `q` the language settings and the search path of a module's session.
bool comoSessao(QSqlQuery& q, Dialeto dialeto) {
    const bool pg = dialeto == Dialeto::Postgres;
    return (!pg ||
            q.exec(
                "SELECT pg_catalog.set_config('search_path', norva.caminho_de_busca(), false)")) &&
           q.exec(pg ? "SELECT norva.set_nls_parameters()" : "SELECT set_nls_parameters()");
}

} // namespace

void TstBancoErp::colunasDoContrato() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    const BancoTeste banco(dialeto);
    // Every column that the session lookups and the report's queries name.
    const QList<QPair<QString, QString>> contrato = {
        {"norva_fis.empresa",
         "codigo_empresa, razao_social, endereco, numero, bairro, cep, cidade, uf, sif, logotipo"},
        {"norva_pcp.familia", "id_familia, referencia_rastreabilidade"},
        {"norva_pcp.item_tabela_pcp",
         "id_item_tabela_pcp, id_tabela_pcp, data_abate, rastreabilidade"},
        {"norva_pcp.linha_producao", "id_linha_producao, codigo_empresa, tipo_processo"},
        {"norva_pcp.lote_entrada", "id_lote_entrada, id_item_pedido_lote, id_tabela_pcp, "
                                   "id_item_tabela_pcp, sequencial_produto, data_impressa, peso"},
        {"norva_pcp.ordem_producao", "id_ordem_producao, id_tabela_pcp"},
        {"norva_pcp.quarteio", "id_lote_entrada, id_registro_abate, data_estorno, tipo_peca"},
        {"norva_pcp.tabela_pcp", "id_tabela_pcp, id_familia, id_linha_producao, data_programacao"},
        {"norva_pec.destino_abate", "id_destino_abate, descricao, tipo_destino"},
        {"norva_pec.lote_abate", "id_lote_abate, id_ordem_compra_gado, id_destino_abate, data"},
        {"norva_pec.ordem_compra_gado", "id_ordem_compra_gado, codigo_empresa"},
        {"norva_pec.parametros", "codigo_empresa, utiliza_desclassificacao_banda"},
        {"norva_pec.pesagem_desossa", "id_ordem_producao, id_lote_entrada"},
        {"norva_pec.registro_abate",
         "id_registro_abate, id_lote_abate, codigo_empresa, data_abate, procedencia_curral, "
         "procedencia_calha, procedencia_classfinal, procedencia_classfinal_b, "
         "procedencia_final, procedencia_final_b"},
        {"norva_ven.item_pedido",
         "sequencial_item_pedido, id_ordem_venda, sequencial_pedido, sequencial_produto"},
        {"norva_ven.item_pedido_lote",
         "id_item_pedido_lote, sequencial_item_pedido, sequencial_produto"},
        {"norva_ven.ordem_venda", "id_ordem_venda, id_destino_abate"},
        {"norva_ven.pedido",
         "sequencial_pedido, codigo_empresa, data_faturamento, sequencial_romaneio"},
        {"norva_ven.produto", "sequencial_produto, codigo_produto, descricao, especie_volume"},
        {"dual", "dummy"},
    };
    QSqlQuery sessao(banco.admin());
    QVERIFY2(comoSessao(sessao, dialeto), qPrintable(sessao.lastError().text()));
    for (const auto& [tabela, colunas] : contrato) {
        QSqlQuery q(banco.admin());
        QVERIFY2(q.exec("SELECT " + colunas + " FROM " + tabela + " WHERE 1 = 0"),
                 qPrintable(tabela + ": " + q.lastError().text()));
        QCOMPARE(q.record().count(), colunas.count(',') + 1);
    }
}

void TstBancoErp::funcoesOracle_data() {
    pe::teste::adicionarColunaDialeto();
    QTest::addColumn<QString>("expressao");
    QTest::addColumn<QString>("esperado");
    struct Caso {
        const char* nome;
        const char* postgres;
        const char* sqlite;
        const char* esperado;
    };
    const Caso casos[] = {
        {"half", "to_char(0.5)", "to_char(0.5)", ",5"},
        {"negative fraction", "to_char(-0.25)", "to_char(-0.25)", "-,25"},
        {"trailing zeros", "to_char(12.500)", "to_char(12.500)", "12,5"},
        {"whole", "to_char(100)", "to_char(100)", "100"},
        {"no group separator", "to_char(1234567.891)", "to_char(1234567.891)", "1234567,891"},
        {"date", "to_char(DATE '2026-12-13')", "to_char('2026-12-13')", "13/12/2026"},
        {"nvl null", "to_char(nvl(NULL, 3))", "to_char(nvl(NULL, 3))", "3"},
        {"nvl value", "to_char(nvl(2, 3))", "to_char(nvl(2, 3))", "2"},
        {"decode match", "to_char(decode(0, 0, 7, 9))", "to_char(decode(0, 0, 7, 9))", "7"},
        {"decode default", "to_char(decode(5, 0, 7, 9))", "to_char(decode(5, 0, 7, 9))", "9"},
        {"decode null matches null", "to_char(decode(NULL, NULL, 1, 2))",
         "to_char(decode(NULL, NULL, 1, 2))", "1"},
        {"trunc date", "to_char(trunc(TIMESTAMP '2026-12-13 17:30:00'))",
         "to_char(trunc('2026-12-13 17:30:00'))", "13/12/2026"},
        {"traceability code", "norva_pcp.formata_cod_rastreabilidade(12, 1234, DATE '2026-12-13')",
         "formata_cod_rastreabilidade(12, 1234, '2026-12-13')", "1234-012-131226"},
    };
    for (const Caso& c : casos) {
        QTest::addRow("sqlite %s", c.nome) << Dialeto::Sqlite << c.sqlite << c.esperado;
        QTest::addRow("postgres %s", c.nome) << Dialeto::Postgres << c.postgres << c.esperado;
    }
}

void TstBancoErp::funcoesOracle() {
    QFETCH(Dialeto, dialeto);
    QFETCH(QString, expressao);
    QFETCH(QString, esperado);
    PE_EXIGIR_DIALETO(dialeto);
    const BancoTeste banco(dialeto);
    QSqlQuery q(banco.admin());
    QVERIFY2(comoSessao(q, dialeto), qPrintable(q.lastError().text()));
    QVERIFY2(q.exec("SELECT " + expressao + " FROM dual"), qPrintable(q.lastError().text()));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), esperado);
}

// One text, both stand-ins: the names each lacks by itself (concat, to_char_mascara and the "C"
// collation on SQLite; date(d, modifier) and json_each of an array on PostgreSQL).
void TstBancoErp::mesmoTexto_data() {
    pe::teste::adicionarColunaDialeto();
    QTest::addColumn<QString>("expressao");
    QTest::addColumn<QString>("esperado");
    const char* const casos[][3] = {
        {"concat skips nulls, writes numbers", "concat('a', NULL, 12, ' - ', 'b')", "a12 - b"},
        {"concat of nulls is empty, not null", "length(concat(NULL, NULL))", "0"},
        {"mask with groups", "to_char_mascara(1234.5, 'FM999G999G999G990D990')", "1.234,500"},
        {"mask with a zero", "to_char_mascara(7, 'FM9999999909')", "07"},
        {"next day over a year", "to_char(date('2026-12-31', '+1 day'))", "01/01/2027"},
        {"day before over a leap day", "to_char(date('2028-03-01', '-1 day'))", "29/02/2028"},
        {"pairs of a JSON list",
         "(SELECT to_char(sum(CAST(g.value ->> 0 AS numeric) * CAST(g.value ->> 1 AS numeric)))"
         " FROM json_each('[[1,2],[3,4.5]]') g)",
         "15,5"},
    };
    for (const auto& [nome, expressao, esperado] : casos) {
        QTest::addRow("sqlite %s", nome) << Dialeto::Sqlite << expressao << esperado;
        QTest::addRow("postgres %s", nome) << Dialeto::Postgres << expressao << esperado;
    }
}

void TstBancoErp::mesmoTexto() {
    QFETCH(Dialeto, dialeto);
    QFETCH(QString, expressao);
    QFETCH(QString, esperado);
    PE_EXIGIR_DIALETO(dialeto);
    const BancoTeste banco(dialeto);
    QSqlQuery q(banco.admin());
    QVERIFY2(comoSessao(q, dialeto), qPrintable(q.lastError().text()));
    QVERIFY2(q.exec("SELECT " + expressao + " FROM dual"), qPrintable(q.lastError().text()));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), esperado);
}

// COLLATE "C" NULLS LAST orders text by its bytes and nulls last on both, whatever the server's
// own collation and SQLite's nulls first.
void TstBancoErp::ordemDeTexto() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    const BancoTeste banco(dialeto);
    QSqlQuery q(banco.admin());
    QVERIFY2(comoSessao(q, dialeto), qPrintable(q.lastError().text()));
    QVERIFY2(q.exec("SELECT t FROM (SELECT 'b' AS t UNION ALL SELECT NULL UNION ALL SELECT 'B'"
                    " UNION ALL SELECT 'á' UNION ALL SELECT 'a') v"
                    " ORDER BY t COLLATE \"C\" NULLS LAST"),
             qPrintable(q.lastError().text()));
    QStringList ordem;
    while (q.next())
        ordem << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
    QCOMPARE(ordem, QStringList({"B", "a", "b", "á", "NULL"}));
}

void TstBancoErp::textoNumeroPadrao_data() {
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("half") << 0.5 << ".5";
    QTest::newRow("sum of halves") << (0.1 + 0.2) << ".3";
    QTest::newRow("large with fraction") << 123456789.125 << "123456789.125";
    QTest::newRow("negative whole") << -42.0 << "-42";
}

void TstBancoErp::textoNumeroPadrao() {
    QFETCH(double, valor);
    QFETCH(QString, esperado);
    QCOMPARE(pe::erp::textoNumeroPadrao(valor, QLatin1Char('.')), esperado);
}

void TstBancoErp::dividirComandos() {
    const QString script = "-- comment\nCREATE TABLE a (x int);\n"
                           "CREATE FUNCTION f() RETURNS int LANGUAGE sql AS $$\n"
                           "    SELECT 1;\n$$;\n-- trailing comment\n";
    const QStringList comandos = pe::erp::dividirComandos(script);
    QCOMPARE(comandos.size(), 2);
    QVERIFY(comandos.at(0).endsWith("CREATE TABLE a (x int)"));
    QVERIFY(comandos.at(1).contains("SELECT 1;\n$$"));
}

QTEST_GUILESS_MAIN(TstBancoErp)
#include "tst_banco_erp.moc"
