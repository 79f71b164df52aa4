// R213's texts never overlap nor leave their boxes or the printable area: with the usual values,
// with very long values, and at page 9999 of 9999; checked on the page list and on the PDF
// (word boxes from pdftotext -bbox).
#include "LeituraPdf.h"
#include "LinhasR213.h"

#include "framework/report/Desenho.h"
#include "framework/report/Medidas.h"
#include "framework/report/Paginador.h"
#include "reports/layout/LayoutR213.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace pe::relatorio;
using namespace r213teste;
using pe::r213::RelatorioR213;

namespace {

// Lays out R213 from rows held in memory and measures where the texts land. Execucao paginates the
// rows; defeitosDaPagina then judges the drawing objects in millimetres, and defeitosDoPdf judges
// the word boxes read back from the written PDF in points. Both return a description of the first
// defect found, or an empty string, so a test can check for emptiness and print the description
// when it fails. The PDF pass is independent of the Qt metrics used in the first one.
const QDateTime momento(QDate(2026, 12, 14), QTime(9, 30));
constexpr double margem = 6.35;
// An A4 landscape sheet less the margin on every side: x from 6.35 to 290.65 mm, y from 6.35 to
// 203.65 mm.
const QRectF areaImpressao(margem, margem, 297 - 2 * margem, 210 - 2 * margem);

// Where a text's glyphs land, measured here with Qt's metrics as the renderer places them.
QRectF areaDesenhada(const TextoDesenho& t) {
    // The metrics come in device units; unidadesParaMm brings them to millimetres, the unit of the
    // boxes. The height is ascent plus descent, without leading, as for a single line.
    const QFontMetricsF medidas(fonteQt(t.fonte));
    const double largura = unidadesParaMm(medidas.horizontalAdvance(t.texto));
    const double altura = unidadesParaMm(medidas.ascent() + medidas.descent());
    double x = t.caixa.left();
    // Horizontal and vertical flags are tested apart because Qt::AlignCenter sets both; without a
    // flag the text stays left and at the top. In a box from 10 to 50 mm, a text 20 mm wide starts
    // at 20 when centred and at 30 when right-aligned.
    if (t.alinhamento & Qt::AlignHCenter)
        x = t.caixa.center().x() - largura / 2;
    else if (t.alinhamento & Qt::AlignRight)
        x = t.caixa.right() - largura;
    double y = t.caixa.top();
    if (t.alinhamento & Qt::AlignVCenter)
        y = t.caixa.center().y() - altura / 2;
    else if (t.alinhamento & Qt::AlignBottom)
        y = t.caixa.bottom() - altura;
    return {x, y, largura, altura};
}

// Only the first 40 characters are quoted, which keeps the message readable for the long values.
QString descrever(const TextoDesenho& t, const QRectF& r) {
    return QStringLiteral("\"%1\" drawn at %2..%3 x %4..%5 mm, box %6..%7 x %8..%9")
        .arg(t.texto.left(40))
        .arg(r.left())
        .arg(r.right())
        .arg(r.top())
        .arg(r.bottom())
        .arg(t.caixa.left())
        .arg(t.caixa.right())
        .arg(t.caixa.top())
        .arg(t.caixa.bottom());
}

// Every text inside its box and the printable area, and no two texts overlapping.
QString defeitosDaPagina(const Pagina& pagina) {
    // Millimetres. The slack absorbs floating-point rounding, so a text that exactly fills its box
    // is not reported.
    constexpr double folga = 1e-6;
    std::vector<std::pair<const TextoDesenho*, QRectF>> desenhados;
    for (const ObjetoDesenho& o : pagina.objetos)
        if (const auto* t = std::get_if<TextoDesenho>(&o); t && !t->texto.isEmpty()) {
            const QRectF r = areaDesenhada(*t);
            if (!t->caixa.adjusted(-folga, -folga, folga, folga).contains(r))
                return QStringLiteral("outside its box: ") + descrever(*t, r);
            if (!areaImpressao.contains(r))
                return QStringLiteral("outside the printable area: ") + descrever(*t, r);
            // Comparing with the texts already accepted covers each pair once. The earlier area is
            // shrunk by the slack, so two texts that merely touch are not an overlap.
            for (const auto& [outro, area] : desenhados)
                if (area.adjusted(folga, folga, -folga, -folga).intersects(r))
                    return QStringLiteral("overlap: ") + descrever(*outro, area) +
                           QStringLiteral(" / ") + descrever(*t, r);
            desenhados.emplace_back(t, r);
        }
    return {};
}

// Gives the first match in drawing order, or null. The pointer goes into the page passed in, so
// that page must outlive it.
const TextoDesenho* textoComecandoPor(const Pagina& pagina, const QString& inicio) {
    for (const ObjetoDesenho& o : pagina.objetos)
        if (const auto* t = std::get_if<TextoDesenho>(&o); t && t->texto.startsWith(inicio))
            return t;
    return nullptr;
}

// Word boxes of one PDF page, in points.
QList<std::pair<QString, QRectF>> palavrasPdf(const QString& arquivo, int pagina) {
    // The same number for -f and -l limits the output to one page, and the final "-" sends it to
    // standard output instead of a file.
    const QString html = pe::teste::executar(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(pagina),
         QStringLiteral("-l"), QString::number(pagina), arquivo, QStringLiteral("-")});
    // Captures 1 to 4 are the left, top, right and bottom edges, and capture 5 is the word as it
    // stands in the HTML, with entities left undecoded.
    static const QRegularExpression palavra(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<std::pair<QString, QRectF>> palavras;
    for (const QRegularExpressionMatch& m : palavra.globalMatch(html))
        palavras.append(
            {m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    return palavras;
}

QString defeitosDoPdf(const QList<std::pair<QString, QRectF>>& palavras) {
    // 72 points to the inch of 25.4 mm: the 6.35 mm margin becomes 18 points.
    constexpr double pontosPorMm = 72 / 25.4;
    const QRectF area(areaImpressao.topLeft() * pontosPorMm, areaImpressao.size() * pontosPorMm);
    constexpr double folga = 0.1; // points: the tool rounds its coordinates
    for (qsizetype i = 0; i < palavras.size(); ++i) {
        const auto& [texto, caixa] = palavras[i];
        if (!area.adjusted(-folga, -folga, folga, folga).contains(caixa))
            return QStringLiteral("\"%1\" leaves the printable area").arg(texto);
        // A word must reach more than the tolerance into an earlier one to count, since rounded
        // coordinates can make neighbours seem to touch.
        for (qsizetype j = 0; j < i; ++j)
            if (palavras[j].second.adjusted(folga, folga, -folga, -folga).intersects(caixa))
                return QStringLiteral("\"%1\" overlaps \"%2\"").arg(texto, palavras[j].first);
    }
    return {};
}

// Copies a row with one value replaced, keeping the column order. A name that matches no column
// gives back an equal row, without an error.
Linha com(const Linha& linha, const QString& coluna, const QVariant& valor) {
    Linha nova;
    for (qsizetype i = 0; i < linha.colunas().size(); ++i)
        nova.acrescentar(linha.colunas()[i],
                         linha.colunas()[i] == coluna ? valor : linha.valores()[i]);
    return nova;
}

struct Execucao {
    QList<Linha> mestre;
    QList<Linha> registros;
    RelatorioR213 r213{[](double) { return std::optional<QImage>(); }};

    // preparar must come first, as it hands over the rows that gerarPaginas lays out. Each master
    // row gets the same check lines.
    ListaPaginas gerar() {
        r213.preparar(mestre, [this](int, const Linha&) { return registros; });
        return *r213.ppRelatorio().gerarPaginas(momento);
    }
};

// Values as long as the columns allow: a 270-character address, a long product description,
// a section title with a word wider than its column, long codes and weights.
void comValoresLongos(Execucao& e) {
    // The description is 19 characters nine times, 171 in all; the address is 35 characters eight
    // times, 280, cut to 270.
    e.mestre = {com(mestre(100, QStringLiteral("1001 - CONTRA FILE ").repeated(9), 500,
                           QStringLiteral("123456789 Caixas")),
                    QStringLiteral("LOCALIZACAO"),
                    QStringLiteral("RODOVIA SP-300 KM 437, ZONA RURAL, ").repeated(8).left(270))};
    const Linha r =
        com(registro(1, QStringLiteral("CONFERENCIADOSANIMAISRECEBIDOSNOCURRAL DE ESPERA"),
                     QStringLiteral("1234-001-101226-ABCDEFGHIJKLMNOPQRSTUVWXYZ")),
            QStringLiteral("PESO_LIQUIDO"), QStringLiteral("123.456.789.012,500"));
    // The second row sits right under the first, so anything spilling out of the first one shows
    // up as an overlap.
    e.registros = {r, r};
}

} // namespace

class TstTextosR213 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paginaSemSobreposicao_data() {
        QTest::addColumn<bool>("longos");
        QTest::newRow("valores usuais") << false;
        QTest::newRow("valores longos") << true;
    }
    void paginaSemSobreposicao() {
        QFETCH(bool, longos);
        Execucao e;
        if (longos)
            comValoresLongos(e);
        else {
            e.mestre = {
                mestre(100, QStringLiteral("1001 - PICANHA"), 500, QStringLiteral("3 Caixas"))};
            e.registros = secao(1, QStringLiteral("RECEPÇÃO"), QStringLiteral("P"), 3);
        }
        const ListaPaginas paginas = e.gerar();
        QCOMPARE(paginas.size(), size_t(1));
        // A copy, because the list builds pages on demand and defeitosDaPagina keeps pointers into
        // the page while it works.
        const Pagina pagina = paginas[0];
        const QString defeito = defeitosDaPagina(pagina);
        QVERIFY2(defeito.isEmpty(), qPrintable(defeito));

        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("r213.pdf"));
        gravarPdf(paginas, e.r213.ppRelatorio().definicao(), arquivo);
        const auto palavras = palavrasPdf(arquivo, 1);
        // Guards the next check: with no words read, because the tool printed nothing or the
        // pattern stopped matching, defeitosDoPdf would find no defect and pass.
        QVERIFY(palavras.size() > 50);
        const QString defeitoPdf = defeitosDoPdf(palavras);
        QVERIFY2(defeitoPdf.isEmpty(), qPrintable(defeitoPdf));
    }

    // The footer at the largest page count: both the issue moment and "Página 9999 de 9999"
    // whole, at their own size, apart.
    void rodapeEm9999Paginas() {
        Execucao e;
        // Each row has its own product and no check lines, so each one takes exactly one page.
        for (int i = 1; i <= 9999; ++i)
            e.mestre << mestre(i, QStringLiteral("PRODUTO %1").arg(i), i, QStringLiteral("1"));
        const ListaPaginas paginas = e.gerar();
        QCOMPARE(paginas.size(), size_t(9999));
        const Pagina ultima = paginas[9998];
        const QString defeito = defeitosDaPagina(ultima);
        QVERIFY2(defeito.isEmpty(), qPrintable(defeito));
        const TextoDesenho* numero = textoComecandoPor(ultima, QStringLiteral("Página"));
        QVERIFY(numero);
        // The complete text together with the unchanged 8-point size shows that the number was
        // neither cut nor shrunk to fit.
        QCOMPARE(numero->texto, QStringLiteral("Página 9999 de 9999"));
        QCOMPARE(numero->fonte.pontos, 8.0);
        const TextoDesenho* emissao = textoComecandoPor(ultima, QStringLiteral("14/12/2026"));
        QVERIFY(emissao);
        QCOMPARE(emissao->texto, QStringLiteral("14/12/2026 09:30"));
        QCOMPARE(emissao->fonte.pontos, 8.0);

        QTemporaryDir dir;
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(dir.filePath(QStringLiteral("ultima.pdf")));
        impressora.setPageLayout(e.r213.ppRelatorio().definicao().pagina.layoutQt());
        impressora.setPrintRange(QPrinter::PageRange);
        // Only the last page is printed, so in this PDF it is page 1, the number passed to
        // palavrasPdf below.
        impressora.setFromTo(9999, 9999);
        imprimir(paginas, impressora);
        const auto palavras = palavrasPdf(impressora.outputFileName(), 1);
        QStringList textos;
        for (const auto& [texto, caixa] : palavras)
            textos << texto;
        // If the moment and the page number touched, the tool would join them into one word and
        // this phrase, built with single spaces, would not be found.
        QVERIFY2(textos.join(u' ').contains(
                     QStringLiteral("Emissão: 14/12/2026 09:30 Página 9999 de 9999")),
                 qPrintable(textos.join(u' ')));
        const QString defeitoPdf = defeitosDoPdf(palavras);
        QVERIFY2(defeitoPdf.isEmpty(), qPrintable(defeitoPdf));
    }
};

QTEST_MAIN(TstTextosR213)
#include "tst_textos_r213.moc"
