// Report engine cost on a long report shaped like the shipment control sheet: landscape A4,
// framed page header, 12 ruled columns, one short line per record; against drawing the same
// texts and lines straight onto a QPdfWriter.
#include "framework/report/Medidas.h"
#include "framework/report/Relatorio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

using namespace pe::relatorio;

namespace {

// Positions in millimetres of the 12 ruled lines. Column c runs from colunas[c] to colunas[c + 1],
// so the text loops stop at c = 10, where colunas[11] is the last value; the space from there to
// largura is closed by one extra line.
constexpr double colunas[] = {0,      51.864,  67.734,  96.309,  119.327, 142.611,
                              166.16, 183.622, 201.349, 217.755, 240.241, 259.561};
constexpr double largura = 284.3;
constexpr double alturaLinhaRegistro = 3.969;
// registros changes PAGINA after this many records, direto breaks the page on it, and main expects
// the engine to need one page per block. At 33 rows of 3.969 mm the records take 130.977 mm; a
// value too large for the sheet would spill onto extra pages and make main return 1.
constexpr int linhasPorPagina = 33; // what fits under the page and group headers

// A label keeps valor as its literal text, while the other types take it as the name of the field
// to read: "C3" passed with TextoDados names a column of the record.
Elemento texto(TipoElemento tipo, QRectF caixa, const QString& valor, double pontos, bool negrito) {
    Elemento e;
    e.tipo = tipo;
    e.caixa = caixa;
    e.fonte = Fonte{QStringLiteral("Arial"), pontos, negrito};
    e.alinhamento = Qt::AlignCenter;
    (tipo == TipoElemento::Rotulo ? e.texto : e.campo) = valor;
    return e;
}

Elemento linhaVertical(double x, double altura) {
    Elemento e;
    e.tipo = TipoElemento::Linha;
    e.caixa = QRectF(x, 0, 0, altura);
    e.borda = BordaLinha::Esquerda;
    e.peso = 0.5;
    e.esticaComBanda = true;
    return e;
}

// Record i gets page i / 33 and type i / 7, both by integer division: record 40 carries PAGINA 1,
// type number 5 and, in C2, "40.2". Each page value thus covers exactly 33 records in a row, which
// the group break in definir needs.
QList<QVariantMap> registros(int paginas) {
    QList<QVariantMap> linhas;
    for (int i = 0; i < paginas * linhasPorPagina; ++i) {
        QVariantMap r;
        r[QStringLiteral("PAGINA")] = i / linhasPorPagina;
        r[QStringLiteral("TIPO")] = QStringLiteral("RECEPÇÃO DOS ANIMAIS %1").arg(i / 7);
        for (int c = 1; c <= 10; ++c)
            r[QStringLiteral("C%1").arg(c)] = QStringLiteral("%1.%2").arg(i).arg(c);
        linhas.append(r);
    }
    return linhas;
}

void definir(Definicao& d, Pipeline& dados) {
    d.corpo.dados = &dados;
    Banda& cab = d.cabecalhoPagina;
    cab.altura = 48.683;
    Elemento moldura;
    moldura.tipo = TipoElemento::Forma;
    moldura.caixa = QRectF(0, 0, largura, 21.423);
    cab.adicionar(moldura);
    // The second frame starts at 21.152, a little above the first one's bottom at 21.423, so the
    // two overlap; it ends at 48.676, just inside the band's 48.683.
    moldura.caixa = QRectF(0, 21.152, largura, 27.524);
    cab.adicionar(moldura);
    cab.adicionar(texto(TipoElemento::Rotulo, {1.3, 1.9, 248, 5},
                        QStringLiteral("PROGRAMA DE AUTOCONTROLE DE RASTREABILIDADE"), 8, true));
    for (int i = 0; i < 5; ++i)
        cab.adicionar(texto(TipoElemento::Rotulo, {2.6, 23.8 + i * 4.5, 44.7, 3.7},
                            QStringLiteral("Rótulo %1:").arg(i), 8, true));
    d.rodapePagina.altura = 4.498;
    d.rodapePagina.adicionar(
        texto(TipoElemento::DescricaoPagina, {271, 0.5, 11, 3.2}, {}, 8, false));

    // PAGINA changes every 33 records, so the data forces the page breaks, not the space left on
    // the sheet.
    Grupo g;
    g.campoQuebra = QStringLiteral("PAGINA");
    g.novaPagina = true;
    g.cabecalho.altura = 10;
    for (double x : colunas)
        g.cabecalho.adicionar(linhaVertical(x, 10));
    d.corpo.grupos.push_back(std::move(g));
    Banda& det = d.corpo.detalhe;
    det.altura = alturaLinhaRegistro;
    Elemento memo =
        texto(TipoElemento::MemoDados, {0.8, 0.5, 49.7, 3.1}, QStringLiteral("TIPO"), 6, true);
    det.adicionar(memo);
    // Text sits 1.5 mm inside each ruled line: C1 starts at 51.864 + 1.5 = 53.364 and is 15.87 - 3
    // = 12.87 mm wide.
    for (int c = 1; c <= 10; ++c)
        det.adicionar(texto(TipoElemento::TextoDados,
                            {colunas[c] + 1.5, 0.5, colunas[c + 1] - colunas[c] - 3, 3.175},
                            QStringLiteral("C%1").arg(c), 7, false));
    for (double x : colunas)
        det.adicionar(linhaVertical(x, alturaLinhaRegistro));
    det.adicionar(linhaVertical(largura, alturaLinhaRegistro));
}

// The same page contents drawn by hand, the floor any engine is measured against.
void direto(const QList<QVariantMap>& linhas, const QString& caminho) {
    QPdfWriter pdf(caminho);
    pdf.setResolution(1200);
    pdf.setPageLayout(ConfiguracaoPagina().layoutQt());
    QPainter p(&pdf);
    const auto u = [](double mm) { return mmParaUnidades(mm); };
    const QFont negrito8 = fonteQt(Fonte{QStringLiteral("Arial"), 8, true});
    const QFont normal7 = fonteQt(Fonte{QStringLiteral("Arial"), 7, false});
    const QFont negrito6 = fonteQt(Fonte{QStringLiteral("Arial"), 6, true});
    const double x0 = 6.35;
    for (int i = 0; i < linhas.size(); ++i) {
        const int linha = i % linhasPorPagina;
        // i = 33 gives linha 0 again and opens page 2; for i = 0 the writer already has its first
        // page, and a newPage there would leave it blank.
        if (linha == 0) {
            if (i > 0)
                pdf.newPage();
            // Set again on each page, since the rows before it leave the thinner pen on the
            // painter.
            p.setPen(QPen(Qt::black, 12));
            p.drawRect(QRectF(u(x0), u(6.35), u(largura), u(21.423)));
            p.drawRect(QRectF(u(x0), u(6.35 + 21.152), u(largura), u(27.524)));
            p.setFont(negrito8);
            p.drawText(QRectF(u(x0 + 1.3), u(8.2), u(248), u(5)), Qt::AlignCenter,
                       QStringLiteral("PROGRAMA DE AUTOCONTROLE DE RASTREABILIDADE"));
            for (int k = 0; k < 5; ++k)
                p.drawText(QRectF(u(x0 + 2.6), u(6.35 + 23.8 + k * 4.5), u(44.7), u(3.7)),
                           Qt::AlignCenter, QStringLiteral("Rótulo %1:").arg(k));
            p.drawText(QRectF(u(277), u(199.5), u(11), u(3.2)), Qt::AlignCenter,
                       QStringLiteral("Página %1").arg(i / linhasPorPagina + 1));
        }
        // Margin, page header and group header come to 65.033 mm, so row 0 starts there and row 32
        // at 192.041; the sum repeats by hand the band heights set in definir and has to follow
        // them.
        const double topo = 6.35 + 48.683 + 10 + linha * alturaLinhaRegistro;
        p.setFont(negrito6);
        p.drawText(QRectF(u(x0 + 0.8), u(topo + 0.5), u(49.7), u(3.1)), Qt::AlignCenter,
                   linhas[i].value(QStringLiteral("TIPO")).toString());
        p.setFont(normal7);
        for (int c = 1; c <= 10; ++c)
            p.drawText(QRectF(u(x0 + colunas[c] + 1.5), u(topo + 0.5),
                              u(colunas[c + 1] - colunas[c] - 3), u(3.175)),
                       Qt::AlignCenter, linhas[i].value(QStringLiteral("C%1").arg(c)).toString());
        p.setPen(QPen(Qt::black, 8));
        for (double x : colunas)
            p.drawLine(QPointF(u(x0 + x), u(topo)),
                       QPointF(u(x0 + x), u(topo + alturaLinhaRegistro)));
        p.drawLine(QPointF(u(x0 + largura), u(topo)),
                   QPointF(u(x0 + largura), u(topo + alturaLinhaRegistro)));
    }
}

} // namespace

// One path per process, so that the whole process's time and peak memory belong to it:
//   bench_relatorio motor PAGES    the engine: layout, then the PDF
//   bench_relatorio direto PAGES   the same texts and lines drawn straight onto a QPdfWriter
// bench/medir_relatorio.sh runs both alternately and writes bench/RESULTADOS.md.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString modo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int paginas = argc > 2 ? std::atoi(argv[2]) : 0;
    // atoi gives 0 for text that is no number, so a missing or unreadable page count ends here
    // too.
    if ((modo != QStringLiteral("motor") && modo != QStringLiteral("direto")) || paginas < 1) {
        std::fprintf(stderr, "uso: bench_relatorio motor|direto PAGINAS\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("saida.pdf"));
    QElapsedTimer relogio;
    // The clock starts before registros in both modes, so building the records counts equally in
    // each.
    relogio.start();
    if (modo == QStringLiteral("direto")) {
        direto(registros(paginas), arquivo);
        std::printf("direct: %d pages, %lld ms\n", paginas,
                    static_cast<long long>(relogio.elapsed()));
        return 0;
    }
    // Declared before the report, so that it is destroyed after it: the definition keeps a pointer
    // to it.
    PipelineMemoria dados(registros(paginas));
    Relatorio relatorio;
    definir(relatorio.definicao(), dados);
    relatorio.gravarPdf(arquivo);
    std::printf("engine: %zu pages, %lld ms\n", relatorio.paginas()->size(),
                static_cast<long long>(relogio.elapsed()));
    return relatorio.paginas()->size() == static_cast<size_t>(paginas) ? 0 : 1;
}
