// The one reading of a typed date that the date field and the command line share: the forms
// people type, and the texts it must refuse rather than read as another day.

#include "base/LeituraData.h"

#include <QTest>

class TstLeituraData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lerData_data();
    void lerData();
};

void TstLeituraData::lerData_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("data"); // invalid: refused
    const QDate quatro(2026, 12, 4);
    const QDate sete(2026, 12, 7);
    const QDate recusada;
    QTest::newRow("barras") << "04/12/2026" << quatro;
    QTest::newRow("dia e mês de um dígito") << "4/2/2026" << QDate(2026, 2, 4);
    QTest::newRow("ano de dois dígitos") << "4/12/26" << quatro;
    QTest::newRow("hífens") << "7-12-2026" << sete;
    QTest::newRow("pontos") << "7.12.2026" << sete;
    QTest::newRow("hífens, ano de dois") << "07-12-26" << sete;
    QTest::newRow("só dígitos") << "04122026" << quatro;
    QTest::newRow("só dígitos, ano de dois") << "041226" << quatro;
    QTest::newRow("brancos em volta") << "  4/12/2026 " << quatro;
    QTest::newRow("29/02 bissexto") << "29/02/2028" << QDate(2028, 2, 29);
    QTest::newRow("ano 2000 de dois dígitos") << "01/01/00" << QDate(2000, 1, 1);

    QTest::newRow("29/02 fora de bissexto") << "29/02/2026" << recusada;
    QTest::newRow("31 de abril") << "31/04/2026" << recusada;
    QTest::newRow("mês 13") << "01/13/2026" << recusada;
    QTest::newRow("dia zero") << "00/12/2026" << recusada;
    QTest::newRow("separadores misturados") << "7-12/2026" << recusada;
    QTest::newRow("ano de três dígitos") << "04/12/202" << recusada;
    QTest::newRow("ano de um dígito") << "04/12/6" << recusada;
    QTest::newRow("ano de cinco dígitos") << "04/12/20266" << recusada;
    QTest::newRow("ano 0000") << "04/12/0000" << recusada;
    // Read day first, the ISO order would be day 2026.
    QTest::newRow("ordem ISO") << "2026-12-04" << recusada;
    QTest::newRow("dia e mês sem ano") << "04/12" << recusada;
    QTest::newRow("quatro dígitos") << "0412" << recusada;
    QTest::newRow("sete dígitos") << "4122026" << recusada;
    QTest::newRow("dia de três dígitos") << "004/12/2026" << recusada;
    QTest::newRow("branco no meio") << "04/ 12/2026" << recusada;
    QTest::newRow("sinal") << "+4/12/2026" << recusada;
    QTest::newRow("barra invertida") << "04\\12\\2026" << recusada;
    QTest::newRow("letras") << "4/dez/2026" << recusada;
    // Other scripts' digits would read as other numbers.
    QTest::newRow("dígitos árabes") << QStringLiteral("٠٤/١٢/٢٠٢٦") << recusada;
    QTest::newRow("dígitos de largura cheia") << QStringLiteral("０４/１２/２０２６") << recusada;
    QTest::newRow("vazia") << "" << recusada;
    QTest::newRow("só brancos") << "   " << recusada;
}

void TstLeituraData::lerData() {
    QFETCH(QString, texto);
    QFETCH(QDate, data);
    const QDate lida = pe::lerData(texto);
    QCOMPARE(lida.isValid(), data.isValid());
    if (data.isValid())
        QCOMPARE(lida, data);
}

QTEST_APPLESS_MAIN(TstLeituraData)
#include "tst_leitura_data.moc"
