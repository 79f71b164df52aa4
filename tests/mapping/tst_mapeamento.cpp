// The eight field mapping tables: sizes, case-insensitive first-match lookups, separate
// entries per table, and release.

#include "mapping/UMapeamentoDadosParaJSON.h"

#include <QTest>

#include <functional>

using namespace pe;

namespace {

using Acessor = TabelaMapeamento* (*)();

// Pairs a table's name with the function that returns it, not with the table itself: init() builds
// the tables anew for each test, so a stored pointer would go stale.
struct TabelaNomeada {
    const char* nome;
    Acessor acessor;
};

// The loops in chavesSaoAsColunas and liberarLimpaEReconstroi cover just what is listed here, so a
// new table needs a line in this array to be checked.
const TabelaNomeada todas[] = {
    {"MapeamentoLoteAbate", MapeamentoLoteAbate},
    {"MapeamentoNotaFiscalProdutor", MapeamentoNotaFiscalProdutor},
    {"MapeamentoClassificacaoCarcaca", MapeamentoClassificacaoCarcaca},
    {"MapeamentoCarcacaPesoLote", MapeamentoCarcacaPesoLote},
    {"MapeamentoCarcacaPeso", MapeamentoCarcacaPeso},
    {"MapeamentoCarcacaLote", MapeamentoCarcacaLote},
    {"MapeamentoFornecedorLote", MapeamentoFornecedorLote},
    {"MapeamentoLadoCarcaca", MapeamentoLadoCarcaca},
};

// The match is exact, case included. Names in the data rows must be spelt as in `todas`, because
// tamanhos and busca call the returned function straight away.
Acessor acessorDe(const QString& nome) {
    for (const auto& t : todas)
        if (nome == QLatin1String(t.nome))
            return t.acessor;
    return nullptr;
}

} // namespace

// Lets the enum be a test data column, as busca_data and busca use it. The macro has to stand at
// global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(TJSONTipoCampo)

class TstMapeamento : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, so a test may alter entries
    // without affecting the next one.
    void init() { construirMapeamentos(); }
    void cleanup() { liberarMapeamentos(); }

    void tamanhos_data();
    void tamanhos();
    void chavesSaoAsColunas();
    void busca_data();
    void busca();
    void linhasSemColunaPorPosicao();
    void tabelasTemEntradasProprias();
    void liberarLimpaEReconstroi();
};

// The sizes add up to 36 + 3 + 23 + 5 + 4 + 4 + 8 + 4 = 87, the total chavesSaoAsColunas expects;
// a new entry changes both places.
void TstMapeamento::tamanhos_data() {
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<int>("quantidade");
    QTest::newRow("lote") << "MapeamentoLoteAbate" << 36;
    QTest::newRow("nota") << "MapeamentoNotaFiscalProdutor" << 3;
    QTest::newRow("classificacao") << "MapeamentoClassificacaoCarcaca" << 23;
    QTest::newRow("peso e lote") << "MapeamentoCarcacaPesoLote" << 5;
    QTest::newRow("peso") << "MapeamentoCarcacaPeso" << 4;
    QTest::newRow("carcaca e lote") << "MapeamentoCarcacaLote" << 4;
    QTest::newRow("fornecedor") << "MapeamentoFornecedorLote" << 8;
    QTest::newRow("lado") << "MapeamentoLadoCarcaca" << 4;
}

void TstMapeamento::tamanhos() {
    QFETCH(QString, tabela);
    QFETCH(int, quantidade);
    TabelaMapeamento* t = acessorDe(tabela)();
    QVERIFY(t);
    QCOMPARE(t->quantidade(), quantidade);
}

void TstMapeamento::chavesSaoAsColunas() {
    int total = 0;
    for (const auto& nomeada : todas) {
        const TabelaMapeamento& t = *nomeada.acessor();
        for (int i = 0; i < t.quantidade(); ++i) {
            // The key an entry is found by has to equal the column name it carries, since the
            // table gives access to both separately.
            QCOMPARE(t.chave(i), t.entrada(i).NomeColunaDataSet());
            const auto tipo = t.entrada(i).TipoDoCampoJSON();
            // One loop covers every table, so the message names the entry that failed. Just these
            // four types are accepted; tpMoney, for one, would fail here.
            QVERIFY2(tipo == TJSONTipoCampo::tpString || tipo == TJSONTipoCampo::tpNumeric ||
                         tipo == TJSONTipoCampo::tpInteger || tipo == TJSONTipoCampo::tpDate,
                     qPrintable(t.entrada(i).NomeColunaAPI()));
        }
        total += t.quantidade();
    }
    QCOMPARE(total, 87);
}

void TstMapeamento::busca_data() {
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<int>("posicao"); // -1: not found
    QTest::addColumn<QString>("chaveAPI");
    QTest::addColumn<TJSONTipoCampo>("tipo");
    using enum TJSONTipoCampo;
    QTest::newRow("lote: exato") << "MapeamentoLoteAbate"
                                 << "NUMERO_ORDEM_PRODUCAO" << 0 << "nr_op" << tpString;
    QTest::newRow("lote: minusculas") << "MapeamentoLoteAbate"
                                      << "data_abate" << 1 << "dt_abate" << tpDate;
    // Five entries of this table have a single blank as key, at positions 6, 7, 8, 10 and 34; the
    // search stops at the first.
    QTest::newRow("lote: branco acha o primeiro") << "MapeamentoLoteAbate"
                                                  << " " << 6 << "faz_num_lar_lau" << tpString;
    // Positions count from zero, so 35 is the last of the 36 entries.
    QTest::newRow("lote: ultimo") << "MapeamentoLoteAbate"
                                  << "Numero_Monitoramento_TAC" << 35 << "id_monitoramento"
                                  << tpString;
    QTest::newRow("lote: inteiro") << "MapeamentoLoteAbate"
                                   << "quantidade" << 20 << "qtde" << tpInteger;
    // An empty key is not taken for the blank one. In rows with position -1 the last two columns
    // are fillers that busca never compares.
    QTest::newRow("lote: vazio") << "MapeamentoLoteAbate"
                                 << "" << -1 << "" << tpString;
    // Keys are not trimmed: one trailing blank is enough to miss DATA_ABATE.
    QTest::newRow("lote: com branco") << "MapeamentoLoteAbate"
                                      << "DATA_ABATE " << -1 << "" << tpString;
    QTest::newRow("nota") << "MapeamentoNotaFiscalProdutor"
                          << "serie" << 2 << "serie" << tpString;
    QTest::newRow("classificacao: maiusculas")
        << "MapeamentoClassificacaoCarcaca"
        << "ID_DESTINO_MERCADO" << 5 << "in_id_destino_mercado" << tpNumeric;
    QTest::newRow("classificacao: in_dif") << "MapeamentoClassificacaoCarcaca"
                                           << "in_dif" << 21 << "in_dif" << tpString;
    QTest::newRow("classificacao: desconhecida") << "MapeamentoClassificacaoCarcaca"
                                                 << "dt_abate" << -1 << "" << tpString;
    QTest::newRow("peso e lote") << "MapeamentoCarcacaPesoLote"
                                 << "id_lote_ecotrace" << 4 << "in_nr_lote_abate" << tpString;
    // The same key is found at position 4 of MapeamentoCarcacaPesoLote in the row above; a search
    // stays within its own table.
    QTest::newRow("peso: sem lote") << "MapeamentoCarcacaPeso"
                                    << "ID_LOTE_ECOTRACE" << -1 << "" << tpString;
    QTest::newRow("carcaca e lote") << "MapeamentoCarcacaLote"
                                    << "Carcaca" << 2 << "in_nr_banda" << tpInteger;
    QTest::newRow("fornecedor") << "MapeamentoFornecedorLote"
                                << "FORN_NFS" << 3 << "v_forn_nfes" << tpString;
    QTest::newRow("lado") << "MapeamentoLadoCarcaca"
                          << "nr_lado" << 3 << "in_nr_lado" << tpInteger;
}

void TstMapeamento::busca() {
    QFETCH(QString, tabela);
    QFETCH(QString, chave);
    QFETCH(int, posicao);
    QFETCH(QString, chaveAPI);
    QFETCH(TJSONTipoCampo, tipo);
    TabelaMapeamento& t = *acessorDe(tabela)();
    TDeDadosParaJSON* achada = t.buscar(chave);
    // Must return here: there is no entry at -1 to compare with, and `achada` is null.
    if (posicao < 0) {
        QCOMPARE(achada, nullptr);
        return;
    }
    // Compares addresses, so buscar has to return the stored entry itself and not a copy. This
    // also tells apart entries that share the blank key.
    QCOMPARE(achada, &t.entrada(posicao));
    QCOMPARE(achada->NomeColunaAPI(), chaveAPI);
    QCOMPARE(achada->TipoDoCampoJSON(), tipo);
}

// Of the entries with a blank key, a search reaches just the first, so the others can be checked
// by position alone.
void TstMapeamento::linhasSemColunaPorPosicao() {
    const TabelaMapeamento& t = *MapeamentoLoteAbate();
    const struct {
        int posicao;
        const char* chaveAPI;
        TJSONTipoCampo tipo;
    } semColuna[] = {{6, "faz_num_lar_lau", TJSONTipoCampo::tpString},
                     {7, "faz_num_licenca_ambiental", TJSONTipoCampo::tpString},
                     {8, "faz_num_licenca_operacao", TJSONTipoCampo::tpString},
                     {10, "faz_num_sisbov", TJSONTipoCampo::tpString},
                     {34, "dt_alteracao_escala", TJSONTipoCampo::tpDate}};
    int brancos = 0;
    for (int i = 0; i < t.quantidade(); ++i)
        brancos += t.chave(i) == QLatin1String(" ");
    // Five blanks counted, and the five listed positions each found blank below, leave no room for
    // another entry without a column.
    QCOMPARE(brancos, 5);
    for (const auto& linha : semColuna) {
        QCOMPARE(t.chave(linha.posicao), QStringLiteral(" "));
        QCOMPARE(t.entrada(linha.posicao).NomeColunaAPI(), QLatin1String(linha.chaveAPI));
        QCOMPARE(t.entrada(linha.posicao).TipoDoCampoJSON(), linha.tipo);
    }
}

void TstMapeamento::tabelasTemEntradasProprias() {
    TDeDadosParaJSON* peso = MapeamentoCarcacaPeso()->buscar(QStringLiteral("PESO"));
    TDeDadosParaJSON* pesoLote = MapeamentoCarcacaPesoLote()->buscar(QStringLiteral("PESO"));
    // Both tables have a PESO column, which makes a shared entry possible; the pointers are used
    // below, so null must stop the test here.
    QVERIFY(peso && pesoLote);
    QVERIFY(peso != pesoLote);
    peso->setNomeColunaAPI(QStringLiteral("alterado"));
    // No table holds tpMoney when freshly built, so a change leaking into the other table could
    // not go unnoticed.
    peso->setTipoDoCampoJSON(TJSONTipoCampo::tpMoney);
    QCOMPARE(pesoLote->NomeColunaAPI(), QStringLiteral("in_peso"));
    QCOMPARE(pesoLote->TipoDoCampoJSON(), TJSONTipoCampo::tpNumeric);
    QCOMPARE(MapeamentoCarcacaLote()->entrada(0).NomeColunaAPI(), QStringLiteral("in_dt_abate"));
}

// The altered name is a marker: it must be gone after release and rebuild, which shows that
// entries are created again from their initial values.
void TstMapeamento::liberarLimpaEReconstroi() {
    MapeamentoLoteAbate()->entrada(0).setNomeColunaAPI(QStringLiteral("alterado"));
    liberarMapeamentos();
    // After release the accessors return null, not an empty table.
    for (const auto& t : todas)
        QVERIFY2(t.acessor() == nullptr, t.nome);
    // Needed for the last check, and it leaves tables in place for cleanup() to release.
    construirMapeamentos();
    for (const auto& t : todas)
        QVERIFY2(t.acessor() != nullptr, t.nome);
    QCOMPARE(MapeamentoLoteAbate()->entrada(0).NomeColunaAPI(), QStringLiteral("nr_op"));
}

// Runs without creating an application object, which the mapping tables do not need.
QTEST_APPLESS_MAIN(TstMapeamento)
#include "tst_mapeamento.moc"
