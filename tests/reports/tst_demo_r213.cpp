// The demo plant: its documented shipment is there, with the traits the demo promises, and
// both stand-ins print the same report for it.

#include "BancoTeste.h"
#include "SessaoTeste.h"
#include "erp/demo/GeradorDemo.h"
#include "reports/DadosR213.h"
#include "reports/ExportaR213.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QTest>

using pe::Dialeto;
using pe::teste::BancoTeste;

namespace {

// The demo shipment's rows, of all orders or of one.
QList<pe::r213::LinhaImpressa> linhasDemo(pe::teste::SessaoTeste& sessao, double pedido) {
    const pe::erp::EmbarqueDemo embarque = pe::erp::embarqueDemo();
    pe::r213::DadosR213 dados(sessao.conexao());
    return dados.executar({static_cast<double>(embarque.codigoEmpresa), embarque.dataFaturamento,
                           static_cast<double>(embarque.idDestinoAbate), pedido});
}

QByteArray relatorioDemo(Dialeto dialeto) {
    const BancoTeste banco(dialeto);
    pe::erp::gerarDadosDemo(banco.admin(), 1);
    for (const double empresa : {1, 7, 112})
        banco.concederEmpresa(empresa);
    pe::teste::SessaoTeste sessao(banco);
    sessao.abrir(QStringLiteral("1"));
    const QList<pe::r213::LinhaImpressa> linhas = linhasDemo(sessao, 0);
    // Each test database has its own login user.
    return pe::r213::paraJson(linhas)
        .toJson(QJsonDocument::Compact)
        .replace(banco.usuario().toUpper().toUtf8(), "<usuario>");
}

} // namespace

class TstDemoR213 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void embarqueDemo();
    void cadaPedidoComSeusRegistros();
};

void TstDemoR213::embarqueDemo() {
    const QByteArray sqlite = relatorioDemo(Dialeto::Sqlite);
    const QJsonArray grupos = QJsonDocument::fromJson(sqlite).object().value("grupos").toArray();

    QSet<double> produtos;
    QSet<double> pedidos;
    QList<double> agrupamentos;
    bool desclassificados = false;
    QSet<int> secoes;
    for (const QJsonValue& grupo : grupos) {
        const QJsonObject mestre = grupo.toObject().value("mestre").toObject();
        produtos.insert(mestre.value("SEQUENCIAL_PRODUTO").toDouble());
        pedidos.insert(mestre.value("SEQUENCIAL_PEDIDO").toDouble());
        agrupamentos.append(mestre.value("AGRUPAMENTO").toDouble());
        for (const QJsonValue& registro : grupo.toObject().value("registros").toArray()) {
            secoes.insert(registro.toObject().value("TIPO_RELATORIO").toInt());
            desclassificados |= registro.toObject().value("NAO_HABILITADO").toString() != "-";
        }
    }
    QCOMPARE(produtos.size(), 20);
    QCOMPARE(pedidos.size(), 2);
    QCOMPARE(grupos.size(), 21); // the picanha in both orders
    // Rows of one product stand together: as many runs of AGRUPAMENTO as products.
    qsizetype corridas = 0;
    for (qsizetype i = 0; i < agrupamentos.size(); ++i)
        corridas += i == 0 || agrupamentos.at(i) != agrupamentos.at(i - 1);
    QCOMPARE(corridas, produtos.size());
    QCOMPARE(secoes, QSet<int>({1, 3, 4, 5, 6, 7, 8}));
    QVERIFY(desclassificados);

    // Same seed, same plant: the other stand-in gives the very same report.
    if (!pe::teste::postgresDisponivel())
        QSKIP("PE_TEST_PG_URI is not set: PostgreSQL comparison skipped");
    QCOMPARE(relatorioDemo(Dialeto::Postgres), sqlite);
}

// The picanha goes out in orders 31 and 32: under the all-orders sheet each of its master rows
// carries the check rows of its own order, the very rows that order run alone prints.
void TstDemoR213::cadaPedidoComSeusRegistros() {
    const BancoTeste banco(Dialeto::Sqlite);
    pe::erp::gerarDadosDemo(banco.admin(), 1);
    banco.concederEmpresa(1);
    pe::teste::SessaoTeste sessao(banco);
    sessao.abrir(QStringLiteral("1"));
    const QList<pe::r213::LinhaImpressa> todos = linhasDemo(sessao, 0);

    QMap<double, QList<pe::r213::Linha>> picanhaPorPedido;
    for (const pe::r213::LinhaImpressa& linha : todos)
        if (linha.mestre.valor("DESCRICAO_PRODUTO").toString().contains("PICANHA"))
            picanhaPorPedido.insert(linha.mestre.valor("SEQUENCIAL_PEDIDO").toDouble(),
                                    linha.registros);
    QCOMPARE(picanhaPorPedido.keys(), (QList<double>{31, 32}));
    QVERIFY(!picanhaPorPedido.value(32).isEmpty());
    QVERIFY(picanhaPorPedido.value(31) != picanhaPorPedido.value(32));

    for (const double pedido : {31.0, 32.0}) {
        QList<pe::r213::Linha> sozinho;
        for (const pe::r213::LinhaImpressa& linha : linhasDemo(sessao, pedido))
            if (linha.mestre.valor("DESCRICAO_PRODUTO").toString().contains("PICANHA"))
                sozinho = linha.registros;
        QCOMPARE(picanhaPorPedido.value(pedido), sozinho);
    }
}

QTEST_GUILESS_MAIN(TstDemoR213)
#include "tst_demo_r213.moc"
