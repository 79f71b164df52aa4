// Every operator under every case option on text, number and date fields gives the same rows
// on both stand-ins. Upper and lower case and the LIKE operators compare a number or a date as
// its default text (the session's "," and DD/MM/YYYY); =, <, ... as typed compare it as a value
// of its own type, the typed text read under the session's formats.

#include "AmbientePesquisa.h"
#include "search/ComandoPesquisa.h"
#include "search/ConjuntoResultado.h"
#include "session/Consulta.h"

#include <QTest>

#include <map>
#include <optional>

using namespace pe;
using namespace pe::teste;

namespace {

const QString sqlTipos = QStringLiteral(
    "SELECT codigo AS \"CODIGO\", nome AS \"NOME\", preco AS \"PRECO\", validade AS \"VALIDADE\" "
    "FROM pesquisa_tipos");

const std::map<QString, CaixaComparacao> caixas = {{"maiusculas", CaixaComparacao::Maiusculas},
                                                   {"minusculas", CaixaComparacao::Minusculas},
                                                   {"identico", CaixaComparacao::Identico}};

// The codes found by a search, in code order, as the dialogs build it; nothing when the server
// refuses the search (its message in `erro`).
std::optional<QStringList> buscar(const QString& campo, const QString& operador,
                                  const QString& texto, CaixaComparacao caixa,
                                  QString* erro = nullptr) {
    Conexao& conexao = Global_Library()->DBXConnection();
    const Dialeto dialeto = conexao.dialeto();
    ConjuntoResultado campos;
    const QString fechamento = dialeto == Dialeto::Postgres ? ") T" : ")";
    ComandoPesquisa comando;
    comando.montar("SELECT * FROM (", sqlTipos, fechamento);
    campos.abrirSoCampos(conexao, comando.texto());
    const TipoCampo tipo = campos.tipoCampo(static_cast<int>(campos.nomesCampos().indexOf(campo)));
    comando.substituirWhere(linhaWhere(campo, operador, texto, caixa, tipo, dialeto));
    comando.substituirOrderBy("ORDER BY \"CODIGO\"");
    ConjuntoResultado linhas;
    try {
        linhas.abrir(conexao, comando.texto());
    } catch (const ErroBanco& e) {
        if (erro)
            *erro = e.mensagem();
        return std::nullopt;
    }
    QStringList codigos;
    for (int i = 0; i < linhas.linhas(); ++i)
        codigos.append(linhas.valor(i, 0).toString());
    return codigos;
}

} // namespace

class TstPesquisaTipos : public QObject {
    Q_OBJECT

    AmbientesPesquisa ambientes_;

private Q_SLOTS:
    void initTestCase() { ambientes_ = abrirAmbientes(); }
    void cleanupTestCase() { ambientes_.clear(); }

    // What each field holds, as the dialogs learn it from the result.
    void tiposDosCampos_data() { adicionarDialetos(); }
    void tiposDosCampos() {
        QFETCH(Dialeto, dialeto);
        PE_EXIGIR_DIALETO(dialeto);
        ambientes_.at(dialeto)->ativar();
        ConjuntoResultado campos;
        campos.abrir(Global_Library()->DBXConnection(), sqlTipos);
        QCOMPARE(campos.tipoCampo(0), TipoCampo::Numero);
        QCOMPARE(campos.tipoCampo(1), TipoCampo::Texto);
        QCOMPARE(campos.tipoCampo(2), TipoCampo::Numero);
        QCOMPARE(campos.tipoCampo(3), TipoCampo::Data);
        // Dates are dates on both stand-ins (SQLite keeps them as text).
        QCOMPARE(campos.valor(0, 3), QVariant(QDate(2026, 12, 4)));
    }

    // Chosen cases with the rows the ERP's server gives, on each stand-in.
    void linhasEsperadas_data() {
        adicionarColunaDialeto();
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("codigos"); // {"erro"}: the server refuses the search
        struct Caso {
            const char* nome;
            const char* campo;
            const char* caixa;
            const char* operador;
            const char* texto;
            QStringList codigos;
        };
        const QList<Caso> casos = {
            // Numbers as text in upper case: "10" comes before "2".
            {"numero maiusculas menor", "CODIGO", "maiusculas", "<", "2", {"1", "10"}},
            // As typed, numbers compare as numbers.
            {"numero identico menor", "CODIGO", "identico", "<", "10", {"1", "9"}},
            {"numero identico iniciado", "CODIGO", "identico", "Iniciado", "1", {"1", "10"}},
            {"numero identico contendo", "CODIGO", "identico", "Contendo", "0", {"10", "30"}},
            // A decimal as the server writes it: no leading zero, decimal comma.
            {"decimal minusculas contendo", "PRECO", "minusculas", "Contendo", ",5", {"9", "10"}},
            {"decimal identico igual", "PRECO", "identico", "=", "42,5", {"9"}},
            {"decimal identico maior ou igual", "PRECO", "identico", ">=", "59,9", {"1", "25"}},
            {"decimal identico diferente", "PRECO", "identico", "<>", "100", {"1", "9", "10"}},
            {"decimal com ponto recusado", "PRECO", "identico", "=", "42.5", {"erro"}},
            {"numero invalido recusado", "CODIGO", "identico", "=", "dez", {"erro"}},
            // Dates as DD/MM/YYYY text in upper and lower case and with LIKE.
            {"data maiusculas iniciado", "VALIDADE", "maiusculas", "Iniciado", "04/12", {"1"}},
            {"data minusculas contendo",
             "VALIDADE",
             "minusculas",
             "Contendo",
             "/12/2026",
             {"1", "30"}},
            {"data identico finalizado", "VALIDADE", "identico", "Finalizado", "2027", {"10"}},
            {"data maiusculas menor como texto", "VALIDADE", "maiusculas", "<", "05", {"1"}},
            // As typed, dates compare as dates.
            {"data identico menor", "VALIDADE", "identico", "<", "01/12/2026", {"9"}},
            {"data identico maior ou igual",
             "VALIDADE",
             "identico",
             ">=",
             "4/12/2026",
             {"1", "10", "30"}},
            {"data identico igual", "VALIDADE", "identico", "=", "14/12/2026", {"30"}},
            {"data invalida recusada", "VALIDADE", "identico", "=", "31/02/2026", {"erro"}},
            // Text: a backslash is a letter for every server's LIKE.
            {"texto barra contendo", "NOME", "identico", "Contendo", "a\\R", {"10"}},
            {"texto barra iniciado", "NOME", "maiusculas", "Iniciado", "COSTELA\\", {"10"}},
            {"texto maiusculas menor", "NOME", "maiusculas", "<", "B", {"9"}},
            // As typed, capitals come before small letters.
            {"texto identico menor", "NOME", "identico", "<", "D", {"10"}},
        };
        for (const auto dialeto : {Dialeto::Sqlite, Dialeto::Postgres}) {
            const char* d = dialeto == Dialeto::Sqlite ? "sqlite" : "postgres";
            for (const Caso& c : casos)
                QTest::addRow("%s %s", d, c.nome)
                    << dialeto << c.campo << c.caixa << c.operador << c.texto << c.codigos;
        }
    }
    void linhasEsperadas() {
        QFETCH(Dialeto, dialeto);
        QFETCH(QString, campo);
        QFETCH(QString, caixa);
        QFETCH(QString, operador);
        QFETCH(QString, texto);
        QFETCH(QStringList, codigos);
        PE_EXIGIR_DIALETO(dialeto);
        ambientes_.at(dialeto)->ativar();
        QString erro;
        const auto achados = buscar(campo, operador, texto, caixas.at(caixa), &erro);
        if (codigos == QStringList{"erro"}) {
            QVERIFY2(!achados, qPrintable(achados ? achados->join(',') : QString()));
            QVERIFY2(erro.contains("ORA-"), qPrintable(erro));
            return;
        }
        QVERIFY2(achados, qPrintable(erro));
        QCOMPARE(*achados, codigos);
    }

    // Every operator under every case option on each field: both stand-ins find the same rows
    // for the same texts (or both refuse them).
    void mesmasLinhasNosDoisBancos_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QStringList>("textos");
        const std::map<QString, QStringList> textos = {
            {"NOME", {"a", "PICANHA", "Costela\\Ripa", "m", ""}},
            {"CODIGO", {"1", "10", "2", "", "x"}},
            {"PRECO", {"42,5", ",5", "100", "5", ""}},
            {"VALIDADE", {"04/12/2026", "/12/", "2026", "15/01/2027", ""}},
        };
        for (const auto& [campo, lista] : textos) {
            for (const auto& [caixa, _] : caixas) {
                for (const QString& operador : operadoresPesquisa())
                    QTest::addRow("%s %s %s", qPrintable(campo), qPrintable(caixa),
                                  qPrintable(operador))
                        << campo << caixa << operador << lista;
            }
        }
    }
    void mesmasLinhasNosDoisBancos() {
        QFETCH(QString, campo);
        QFETCH(QString, caixa);
        QFETCH(QString, operador);
        QFETCH(QStringList, textos);
        PE_EXIGIR_DIALETO(Dialeto::Postgres);
        for (const QString& texto : textos) {
            QString erroSqlite, erroPostgres;
            ambientes_.at(Dialeto::Sqlite)->ativar();
            const auto sqlite = buscar(campo, operador, texto, caixas.at(caixa), &erroSqlite);
            ambientes_.at(Dialeto::Postgres)->ativar();
            const auto postgres = buscar(campo, operador, texto, caixas.at(caixa), &erroPostgres);
            const QString contexto = QString("texto '%1': sqlite %2, postgres %3")
                                         .arg(texto, sqlite ? sqlite->join(',') : erroSqlite,
                                              postgres ? postgres->join(',') : erroPostgres);
            QVERIFY2(sqlite.has_value() == postgres.has_value(), qPrintable(contexto));
            if (sqlite)
                QVERIFY2(*sqlite == *postgres, qPrintable(contexto));
            else
                QVERIFY2(erroSqlite.contains("ORA-") && erroPostgres.contains("ORA-"),
                         qPrintable(contexto));
        }
    }
};

QTEST_MAIN(TstPesquisaTipos)
#include "tst_pesquisa_tipos.moc"
