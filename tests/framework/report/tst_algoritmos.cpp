// Pure algorithms of the engine: line breaking, value formatting, image fitting.
#include "framework/report/Medidas.h"
#include "framework/report/Paginador.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>

using namespace pe::relatorio;

// The engine's functions are called directly with plain values, without a report definition.
// Widths are in millimetres and depend on the font really installed, which the first test settles.
class TstAlgoritmos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void arialUsaLiberationSans() {
        // QFontInfo gives the family that was actually matched, where QFont would only repeat the
        // one asked for. The line counts below were written for this family's widths.
        const QFontInfo info(fonteQt(Fonte{}));
        QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
    }

    void quebraLinhas_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("largura");
        QTest::addColumn<int>("linhasEsperadas");
        // An empty text gives no line at all, not one empty line.
        QTest::newRow("vazio") << QString() << 50.0 << 0;
        QTest::newRow("cabe") << "RECEPÇÃO" << 50.0 << 1;
        QTest::newRow("quebra") << "CONTROLE DE RECEPÇÃO DOS ANIMAIS NO CURRAL" << 25.0 << 3;
        QTest::newRow("avanço de linha") << "UM\nDOIS" << 50.0 << 2;
        // Two line feeds in a row keep the empty line between them, so the count is 3 and not 2.
        QTest::newRow("linha vazia no meio") << "UM\n\nDOIS" << 50.0 << 3;
    }
    void quebraLinhas() {
        QFETCH(QString, texto);
        QFETCH(double, largura);
        QFETCH(int, linhasEsperadas);
        const Fonte fonte{QStringLiteral("Arial"), 6, true};
        const QStringList linhas = quebrarLinhas(texto, fonte, largura);
        QCOMPARE(linhas.size(), linhasEsperadas);
        const QFontMetricsF medida(fonteQt(fonte));
        // Qt's metrics work in device units, so each width is converted to millimetres before it
        // is compared with the limit.
        for (const QString& linha : linhas)
            QVERIFY2(unidadesParaMm(medida.horizontalAdvance(linha)) <= largura, qPrintable(linha));
        // Only whole words move: joining the lines gives the words back in order.
        QCOMPARE(linhas.join(u' ').simplified(), QString(texto).replace(u'\n', u' ').simplified());
    }

    void palavraMaiorQueALinhaNaoEPartida() {
        const QStringList linhas =
            quebrarLinhas(QStringLiteral("A RASTREABILIDADEXXXXXXXXXXXX B"), Fonte{}, 10);
        // The word is wider than 10 mm and still comes back whole, alone on its line. Callers must
        // therefore expect a line wider than they asked for and make it fit themselves.
        QVERIFY(linhas.contains(QStringLiteral("RASTREABILIDADEXXXXXXXXXXXX")));
    }

    void formatarValor_data() {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("data no formato do elemento") << QVariant(QDate(2026, 3, 5)) << "dd/MM/yyyy"
                                                     << "05/03/2026";
        // With no format of its own the value takes the report's, which the test passes as the
        // third argument.
        QTest::newRow("data no formato do relatório") << QVariant(QDate(2026, 3, 5)) << ""
                                                      << "05/03/2026";
        // The seconds are cut, not rounded: 07:04:59 prints as 07:04.
        QTest::newRow("data e hora")
            << QVariant(QDateTime(QDate(2026, 12, 1), QTime(7, 4, 59))) << "dd/MM/yyyy hh:mm"
            << "01/12/2026 07:04";
        // A double with no fraction prints without decimals and without a thousands separator; the
        // next rows show the decimal comma.
        QTest::newRow("inteiro em double") << QVariant(1250.0) << ""
                                           << "1250";
        QTest::newRow("fração") << QVariant(1234.5) << ""
                                << "1234,5";
        QTest::newRow("meio") << QVariant(0.5) << ""
                              << "0,5";
        // A text that looks like a date is still text and passes through unchanged.
        QTest::newRow("texto") << QVariant(QStringLiteral("12/01/2026")) << ""
                               << "12/01/2026";
        QTest::newRow("nulo") << QVariant() << ""
                              << "";
    }
    void formatarValor() {
        QFETCH(QVariant, valor);
        QFETCH(QString, formato);
        QFETCH(QString, esperado);
        // The qualified name is needed: inside this class the plain name would find the test slot,
        // not the engine's function.
        QCOMPARE(pe::relatorio::formatarValor(valor, formato, QStringLiteral("dd/MM/yyyy")),
                 esperado);
    }

    void ajustePreservaProporcaoECentraliza_data() {
        QTest::addColumn<QSizeF>("imagem");
        QTest::addColumn<QRectF>("esperado");
        const QRectF caixa(10, 20, 40, 20);
        // The scale is the smaller of 40/400 and 20/100, so 0.1: the image becomes 40 x 10 and the
        // 10 mm left over are split above and below, which puts the top at 20 + 5 = 25.
        QTest::newRow("larga") << QSizeF(400, 100) << QRectF(10, 25, 40, 10);
        // Here the height decides: 20/200 is 0.1, the width becomes 10, and the left edge moves to
        // 10 + 30/2 = 25.
        QTest::newRow("alta") << QSizeF(100, 200) << QRectF(25, 20, 10, 20);
        // Small images are enlarged too: a factor of 20 makes 2 x 1 fill the box.
        QTest::newRow("pequena cresce") << QSizeF(2, 1) << caixa;
        // A default QSizeF is invalid, with negative sides, and gives a null rectangle instead of
        // a scale.
        QTest::newRow("vazia") << QSizeF() << QRectF();
    }
    void ajustePreservaProporcaoECentraliza() {
        QFETCH(QSizeF, imagem);
        QFETCH(QRectF, esperado);
        QCOMPARE(ajustarProporcional(imagem, QRectF(10, 20, 40, 20)), esperado);
    }

    // Other tests build their expected footers with this same function, so its literal wording is
    // pinned here.
    void descricaoDaPagina() { QCOMPARE(descricaoPagina(2, 7), QStringLiteral("Página 2 de 7")); }
};

// Font metrics need an application object, which this macro creates.
QTEST_MAIN(TstAlgoritmos)
#include "tst_algoritmos.moc"
