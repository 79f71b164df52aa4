// The R213 data on both stand-ins: master rows, key staging and the check rows of every
// section, on the small plant of FixtureR213.h.

#include "BancoTeste.h"
#include "FixtureR213.h"
#include "SessaoTeste.h"
#include "reports/DadosR213.h"
#include "session/Consulta.h"

#include <QSet>
#include <QTest>

#include <algorithm>

using pe::Dialeto;
using pe::r213::DadosR213;
using pe::r213::Linha;
using pe::r213::ParametrosR213;
using pe::teste::BancoTeste;

namespace {

const QString kCodigo = QStringLiteral("1234-001-101226");

// A row as "value|value|...", dates in ISO form, null as "<nulo>".
QString comoTexto(const Linha& linha) {
    QStringList campos;
    for (const QVariant& valor : linha.valores()) {
        if (valor.isNull()) {
            campos.append(QStringLiteral("<nulo>"));
        } else if (valor.typeId() == QMetaType::QDate) {
            campos.append(valor.toDate().toString(Qt::ISODate));
        } else {
            campos.append(valor.toString());
        }
    }
    return campos.join(QLatin1Char('|'));
}

QStringList comoTexto(const QList<Linha>& linhas) {
    QStringList textos;
    for (const Linha& linha : linhas) {
        textos.append(comoTexto(linha));
    }
    return textos;
}

ParametrosR213 parametros(double pedido = 0, double destino = 10) {
    return {1, QDate(2026, 12, 12), destino, pedido};
}

Linha linhaMestre(double pedido, double produto) {
    Linha linha;
    linha.acrescentar(QStringLiteral("SEQUENCIAL_PEDIDO"), pedido);
    linha.acrescentar(QStringLiteral("SEQUENCIAL_PRODUTO"), produto);
    return linha;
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

QStringList listaChave(pe::Conexao& conexao, int chave) {
    pe::Consulta consulta(conexao, QStringLiteral("SELECT numero FROM norva.clausula_in WHERE "
                                                  "chave = :chave ORDER BY numero"));
    consulta.definirNumero(QStringLiteral("chave"), chave);
    consulta.executar();
    QStringList numeros;
    while (consulta.proxima()) {
        numeros.append(QString::number(consulta.valor(0).toDouble()));
    }
    return numeros;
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
    void chavesDoGrupo_data() { pe::teste::adicionarDialetos(); }
    void chavesDoGrupo();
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
    DadosR213 dados(sessao.conexao());

    const QString usuario = banco.usuario().toUpper();
    const QString empresa =
        "FRIGORIFICO TESTE|RUA A, Nº10 -  - CEP: 16000-000 - LINS-SP|1234|2026-12-12|";
    QCOMPARE(comoTexto(dados.abrirMestre(parametros(0))),
             QStringList({"100|" + empresa + "77|500|100|1001 - PICANHA|3 Caixas|" + usuario,
                          "100|" + empresa + "78|501|100|1001 - PICANHA|3 Caixas|" + usuario,
                          "200|" + empresa + "77|500|200|2001 - ACEM|1 Caixas|" + usuario}));
    QCOMPARE(dados.mestre().first().colunas(),
             QStringList({"AGRUPAMENTO", "ESTABELECIMENTO", "LOCALIZACAO", "SIF", "DATA_EMBARQUE",
                          "SEQUENCIAL_ROMANEIO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO",
                          "DESCRICAO_PRODUTO", "QUANTIDADE_CAIXA_TOTAL", "USUARIO"}));
    QCOMPARE(dados.mestre().first().valor("DATA_EMBARQUE").typeId(), QMetaType::QDate);
    QCOMPARE(dados.mestre().first().valor("AGRUPAMENTO").typeId(), QMetaType::Double);

    // One order: the box total counts that order only.
    QCOMPARE(comoTexto(dados.abrirMestre(parametros(501))),
             QStringList({"100|" + empresa + "78|501|100|1001 - PICANHA|1 Caixas|" + usuario}));
    // Another destination, another day, another company: nothing.
    QVERIFY(dados.abrirMestre(parametros(0, 20)).isEmpty());
    QVERIFY(dados.abrirMestre({1, QDate(2026, 12, 13), 10, 0}).isEmpty());
    QVERIFY(dados.abrirMestre({2, QDate(2026, 12, 12), 10, 0}).isEmpty());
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

    // All orders: the picanha group is staged from its first master row (order 500), and
    // order 501's row prints those same check rows.
    const QList<pe::r213::LinhaImpressa> impressas = dados.executar(parametros(0));
    QCOMPARE(impressas.size(), 3);
    QCOMPARE(impressas.at(0).mestre.valor("SEQUENCIAL_PEDIDO").toDouble(), 500.0);
    QCOMPARE(comoTexto(impressas.at(0).registros), registrosPicanha500());
    QCOMPARE(impressas.at(1).mestre.valor("SEQUENCIAL_PEDIDO").toDouble(), 501.0);
    QCOMPARE(comoTexto(impressas.at(1).registros), registrosPicanha500());
    QCOMPARE(comoTexto(impressas.at(2).registros), registrosAcem500());
    QCOMPARE(impressas.at(0).registros.first().valor("REVISAO_REGISTRO").typeId(),
             QMetaType::QDate);

    // Order 501 alone: its own staging, so section 8 counts the boxes outside order 501.
    const QList<pe::r213::LinhaImpressa> so501 = dados.executar(parametros(501));
    QCOMPARE(so501.size(), 1);
    QCOMPARE(comoTexto(so501.first().registros.last()),
             QString("8|Demonstrativo de Estoque|2026-12-12|R-PICANHA|11/12/2026|11/12/2026|3|"
                     "1.042,250|-|-|-|C"));
}

void TstDadosR213::chavesDoGrupo() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    const BancoTeste banco(dialeto);
    pe::teste::criarFixtureR213(banco);
    pe::teste::SessaoTeste sessao(banco);
    sessao.abrir(QStringLiteral("1"));
    DadosR213 dados(sessao.conexao());

    // Lot 1 through the weighed quarters, lot 2 as a lot of the same company, day and
    // destination; lot 3 (another company) and lot 4 (another destination) stay out.
    dados.iniciarGrupo(parametros(), linhaMestre(500, 100));
    QCOMPARE(listaChave(sessao.conexao(), 1), QStringList({"1"}));
    QCOMPARE(listaChave(sessao.conexao(), 2), QStringList({"1", "2"}));

    // Running the same group start again replaces the lists instead of adding to them.
    QCOMPARE(comoTexto(dados.iniciarGrupo(parametros(), linhaMestre(500, 100))),
             registrosPicanha500());
    QCOMPARE(listaChave(sessao.conexao(), 2), QStringList({"1", "2"}));

    // No production table for this order and product: both lists empty, no check rows.
    QVERIFY(dados.iniciarGrupo(parametros(), linhaMestre(501, 200)).isEmpty());
    QVERIFY(listaChave(sessao.conexao(), 1).isEmpty());
    QVERIFY(listaChave(sessao.conexao(), 2).isEmpty());

    // A wrong destination matches nothing exactly: the staging has no "all" value.
    QVERIFY(dados.iniciarGrupo(parametros(0, 0), linhaMestre(500, 100)).isEmpty());

    // A production table on a maturation line ("M") brings in every lot of its company
    // slaughtered on its programming day, whatever the destination.
    banco.executar("INSERT INTO norva_pcp.tabela_pcp VALUES (3, 2, 1, '2026-12-10', 'T3')");
    banco.executar("INSERT INTO norva_pcp.item_tabela_pcp VALUES (3, 3, '2026-12-10', 'R-M')");
    banco.executar("INSERT INTO norva_pcp.lote_entrada VALUES (1006, 3, 3, 1, 100, "
                   "'2026-12-11', 20)");
    dados.iniciarGrupo(parametros(), linhaMestre(500, 100));
    QCOMPARE(listaChave(sessao.conexao(), 1), QStringList({"1", "3"}));
    QCOMPARE(listaChave(sessao.conexao(), 2), QStringList({"1", "2", "4"}));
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
    for (const QString& alteracao : alteracoes) {
        banco.executar(alteracao);
    }
    pe::teste::SessaoTeste sessao(banco);
    sessao.abrir(QStringLiteral("1"));
    DadosR213 dados(sessao.conexao());

    const QList<Linha> registros = dados.iniciarGrupo(parametros(), linhaMestre(500, 100));
    QStringList daSecao;
    QList<double> ordemSecoes;
    for (const Linha& registro : registros) {
        const double tipo = registro.valor("TIPO_RELATORIO").toDouble();
        if (ordemSecoes.isEmpty() || ordemSecoes.last() != tipo) {
            ordemSecoes.append(tipo);
        }
        if (tipo == secao) {
            daSecao.append(comoTexto(registro));
        }
    }
    QCOMPARE(daSecao.join(QLatin1Char('/')), esperado);
    QVERIFY(std::is_sorted(ordemSecoes.begin(), ordemSecoes.end()));
    QCOMPARE(ordemSecoes.size(), QSet<double>(ordemSecoes.begin(), ordemSecoes.end()).size());
}

QTEST_GUILESS_MAIN(TstDadosR213)
#include "tst_dados_r213.moc"
