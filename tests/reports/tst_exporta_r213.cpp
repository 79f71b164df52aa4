// The CSV export's cells: what a spreadsheet would run as a formula is written as text.

#include "reports/ExportaR213.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using pe::r213::Linha;
using pe::r213::LinhaImpressa;

namespace {

// The CSV of one check row whose only column holds `valor`, without the heading line.
QString celulaCsv(const QVariant& valor) {
    LinhaImpressa linha;
    Linha registro;
    registro.acrescentar(QStringLiteral("CELULA"), valor);
    linha.registros.append(registro);
    const QList<QByteArray> linhas = pe::r213::paraCsv({linha}).split('\n');
    return QString::fromUtf8(linhas.value(1)).chopped(1);
}

} // namespace

class TstExportaR213 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void celulaCsv_data();
    void celulaCsv();
    void textoJson();
};

void TstExportaR213::celulaCsv_data() {
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("formula") << QVariant("=HYPERLINK(\"http://x\",\"y\")")
                             << "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"";
    QTest::newRow("soma") << QVariant("+1+cmd|' /C calc'!A0") << "'+1+cmd|' /C calc'!A0";
    QTest::newRow("subtracao") << QVariant("-2+3+cmd|' /C calc'!A0") << "'-2+3+cmd|' /C calc'!A0";
    QTest::newRow("arroba") << QVariant("@SUM(1+1)") << "'@SUM(1+1)";
    QTest::newRow("tabulacao") << QVariant("\t=1+1") << "'\t=1+1";
    QTest::newRow("retorno") << QVariant("\r=1+1") << "\"'\r=1+1\"";
    QTest::newRow("traco sozinho") << QVariant("-") << "-";
    QTest::newRow("negativo com virgula") << QVariant("-3,5") << "-3,5";
    QTest::newRow("negativo com milhar") << QVariant("-1.234,5") << "-1.234,5";
    QTest::newRow("negativo sem inteiro") << QVariant("-,5") << "-,5";
    QTest::newRow("numero negativo") << QVariant(-12.5) << "-12.5";
    QTest::newRow("texto comum") << QVariant("Picanha") << "Picanha";
    QTest::newRow("sinal no meio") << QVariant("A=B") << "A=B";
    QTest::newRow("vazio") << QVariant(QString()) << "";
    // Controls and bidi marks are shown, never written raw.
    QTest::newRow("nul") << QVariant(QString::fromUtf16(u"A\0B", 3)) << "A\uFFFDB";
    QTest::newRow("sobreposição rtl") << QVariant("PICANHA \u202E1234") << "PICANHA \uFFFD1234";
    QTest::newRow("tabulação no meio") << QVariant("A\tB") << "A\tB";
}

void TstExportaR213::celulaCsv() {
    QFETCH(QVariant, valor);
    QFETCH(QString, esperado);
    QCOMPARE(::celulaCsv(valor), esperado);
}

// The JSON escapes controls by itself, but would carry a bidi override as it is.
void TstExportaR213::textoJson() {
    LinhaImpressa linha;
    linha.mestre.acrescentar(QStringLiteral("PRODUTO"), QStringLiteral("PICANHA \u202E1234"));
    const QJsonObject grupo =
        pe::r213::paraJson({linha}).object().value("grupos").toArray().first().toObject();
    QCOMPARE(grupo.value("mestre").toObject().value("PRODUTO").toString(),
             QStringLiteral("PICANHA \uFFFD1234"));
}

QTEST_GUILESS_MAIN(TstExportaR213)
#include "tst_exporta_r213.moc"
