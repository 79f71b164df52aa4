// The search statement on its own: predicates and quoting, the WHERE line per case option, the
// marker handling that replaces earlier WHERE and ORDER BY lines, and the letter case rule.

#include "search/ComandoPesquisa.h"

#include <QTest>

using namespace pe;

// Calls the text functions directly and compares whole strings, so a blank or quote out of place
// fails a row. Qt Test runs each slot ending in _data first to fill a table, then the slot of the
// same name once per row; QFETCH finds a column by the name given to addColumn, so the two must
// agree. The marker test has no table: it drives one statement object through a chain of
// replacements, where each check depends on the calls before it.
class TstComandoPesquisa : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void predicado_data() {
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("contendo") << "Contendo"
                                  << "boi"
                                  << "LIKE '%boi%' ";
        QTest::newRow("iniciado") << "Iniciado"
                                  << "boi"
                                  << "LIKE 'boi%' ";
        QTest::newRow("finalizado") << "Finalizado"
                                    << "boi"
                                    << "LIKE '%boi' ";
        QTest::newRow("comparacao") << "<="
                                    << "10"
                                    << "<= '10' ";
        // An empty value is not refused: the two wildcards meet as '%%', a pattern that matches
        // text of any length.
        QTest::newRow("vazio contendo") << "Contendo"
                                        << ""
                                        << "LIKE '%%' ";
        // Each quote is doubled on its own, even next to another: the one in D'Ávila becomes two
        // and the pair before x becomes four.
        QTest::newRow("aspas dobradas") << "="
                                        << "D'Ávila ''x"
                                        << "= 'D''Ávila ''''x' ";
        // Trimming takes control characters too: QString::trimmed() would stop at the final \x01
        // and keep it. The blank between a and b stays.
        QTest::newRow("aparado") << "="
                                 << " \t\n a b \r\x01"
                                 << "= 'a b' ";
        // A typed % or _ is not escaped, so it still acts as a wildcard inside the pattern.
        QTest::newRow("curingas ficam") << "Contendo"
                                        << "5_%"
                                        << "LIKE '%5_%%' ";
        // The separating blank is written even with no operator, hence the leading one.
        QTest::newRow("sem operador") << ""
                                      << "x"
                                      << " 'x' ";
    }
    void predicado() {
        QFETCH(QString, operador);
        QFETCH(QString, valor);
        QFETCH(QString, esperado);
        QCOMPARE(Predicado(operador, valor), esperado);
    }

    void linhaWherePorCaixa_data() {
        QTest::addColumn<int>("caixa");
        QTest::addColumn<QString>("esperado");
        // The value changes case before it enters the literal but keeps its accents; sem_acento
        // wraps both sides, so the server drops them from column and value alike.
        QTest::newRow("maiusculas")
            << int(CaixaComparacao::Maiusculas)
            << "WHERE Upper(sem_acento(\"NO\"\"ME\")) LIKE sem_acento('AÇÃO%') ";
        QTest::newRow("minusculas")
            << int(CaixaComparacao::Minusculas)
            << "WHERE Lower(sem_acento(\"NO\"\"ME\")) LIKE sem_acento('ação%') ";
        QTest::newRow("identico") << int(CaixaComparacao::Identico)
                                  << "WHERE \"NO\"\"ME\" LIKE 'AçÃo%' ";
    }
    void linhaWherePorCaixa() {
        QFETCH(int, caixa);
        QFETCH(QString, esperado);
        QCOMPARE(linhaWhere("NO\"ME", "Iniciado", "AçÃo", CaixaComparacao(caixa)), esperado);
    }

    void caixaComoOBanco() {
        // ß must stay one letter, where QString::toUpper() would give SS.
        QCOMPARE(maiusculasBanco("ação é ñ ü ø ß"), QString("AÇÃO É Ñ Ü Ø ß"));
        QCOMPARE(minusculasBanco("AÇÃO É Ñ Ü Ø"), QString("ação é ñ ü ø"));
        // These letters take two UTF-16 units each, so a conversion going unit by unit would leave
        // the first one unchanged.
        QCOMPARE(maiusculasBanco("𐐨x"), QString("𐐀X"));
    }

    void identificadorSimples_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("maiusculas") << "ATIVO" << true;
        QTest::newRow("minusculas") << "fl_ativo$1#" << true;
        QTest::newRow("comeca com digito") << "1ATIVO" << false;
        QTest::newRow("espaco") << "ATIVO " << false;
        QTest::newRow("aspas") << "\"ATIVO\"" << false;
        QTest::newRow("injecao") << "ATIVO=1 OR 1" << false;
        QTest::newRow("comentario") << "ATIVO--" << false;
        // A regular expression ending in $ can match before a final line break, so the whole name
        // has to be tested.
        QTest::newRow("quebra de linha") << "ATIVO\n" << false;
        QTest::newRow("acento") << "SITUAÇÃO" << false;
    }
    void identificadorSimples() {
        QFETCH(QString, nome);
        QFETCH(bool, aceito);
        // The pe:: is needed: inside the class the plain name means this slot, which hides the
        // function.
        QCOMPARE(pe::identificadorSimples(nome), aceito);
    }

    // A new search drops the earlier WHERE line and keeps the ORDER BY line; a new sort keeps
    // the WHERE line.
    void marcadores() {
        ComandoPesquisa comando;
        comando.montar("SELECT * FROM (", "SELECT 1 A\nFROM DUAL", ")");
        QCOMPARE(comando.linhas(), QStringList({"SELECT * FROM (", "SELECT 1 A\nFROM DUAL", ")",
                                                marcadorWhere, marcadorOrderBy}));
        // Sorting before any WHERE exists checks that the later WHERE line still lands between the
        // markers.
        comando.substituirOrderBy("ORDER BY \"A\"");
        comando.substituirWhere("WHERE 1");
        comando.substituirWhere("WHERE 2");
        comando.substituirOrderBy("ORDER BY \"B\"");
        comando.substituirWhere("WHERE 3");
        QCOMPARE(comando.linhas(),
                 QStringList({"SELECT * FROM (", "SELECT 1 A\nFROM DUAL", ")", marcadorWhere,
                              "WHERE 3", marcadorOrderBy, "ORDER BY \"B\""}));
        // Marker text inside a typed value or a quoted name is not a marker.
        comando.substituirWhere("WHERE \"A\" = '" + marcadorOrderBy + "' ");
        // The WHERE line now holds the ORDER BY marker's text ahead of the real marker, so a
        // search for contained text would stop one entry too early.
        comando.substituirOrderBy("ORDER BY \"" + marcadorWhere + "\"");
        comando.substituirWhere("WHERE 3");
        QCOMPARE(comando.linhas(),
                 QStringList({"SELECT * FROM (", "SELECT 1 A\nFROM DUAL", ")", marcadorWhere,
                              "WHERE 3", marcadorOrderBy, "ORDER BY \"" + marcadorWhere + "\""}));
        comando.substituirOrderBy("ORDER BY \"B\"");
        // Entries are joined by single line breaks, with none after the last.
        QCOMPARE(comando.texto(), "SELECT * FROM (\nSELECT 1 A\nFROM DUAL\n)\n" + marcadorWhere +
                                      "\nWHERE 3\n" + marcadorOrderBy + "\nORDER BY \"B\"");
    }
};

QTEST_APPLESS_MAIN(TstComandoPesquisa)
#include "tst_comando_pesquisa.moc"
