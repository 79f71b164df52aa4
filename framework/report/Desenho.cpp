#include "framework/report/Desenho.h"

#include "base/ArquivoSaida.h"
#include "base/Erros.h"
#include "framework/report/DocumentoPdf.h"
#include "framework/report/Fontes.h"
#include "framework/report/Unidades.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace pe::relatorio {

namespace {

QRectF emUnidades(const QRectF& mm) {
    return QRectF(mmParaUnidades(mm.left()), mmParaUnidades(mm.top()), mmParaUnidades(mm.width()),
                  mmParaUnidades(mm.height()));
}

QPointF emUnidades(const QPointF& mm) {
    return {mmParaUnidades(mm.x()), mmParaUnidades(mm.y())};
}

QPen caneta(double pesoPontos) {
    QPen pen(Qt::black, pesoPontos * unidadesPorPolegada / 72.0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// A coordinate on a rule `largura` device pixels wide, moved so that the rule covers whole
// pixels: an odd width is centred on a pixel's middle, an even one on a pixel's edge.
double alinhado(double v, int largura) {
    return largura % 2 ? std::floor(v) + 0.5 : std::round(v);
}

// Draws what it is handed, setting the pen only when the line weight changes: every pen of a
// page is black, so texts need no pen of their own. On screen (`alinharAPixels`) rules are
// drawn whole device pixels wide on pixel boundaries, at least one pixel, as PDF viewers draw
// them: a thin rule between two pixels would otherwise smear into two grey ones.
class Pintor : public VisitaDesenho {
public:
    Pintor(QPainter& p, Fontes& fontes, bool alinharAPixels = false)
        : p_(p), fontes_(fontes), alinhar_(alinharAPixels) {
        p_.setRenderHint(QPainter::Antialiasing);
        p_.setRenderHint(QPainter::TextAntialiasing);
        p_.setRenderHint(QPainter::SmoothPixmapTransform);
        p_.setPen(Qt::black);
        p_.setBrush(Qt::NoBrush);
    }
    void texto(const TextoVista& t) override {
        if (!t.texto.isEmpty())
            fontes_.de(t.fonte).desenhar(p_, emUnidades(t.caixa), t.alinhamento, t.texto);
    }
    void linha(const LinhaDesenho& l) override {
        if (alinhar_) {
            regraNaTela(l.peso, {QLineF(emUnidades(l.linha.p1()), emUnidades(l.linha.p2()))});
            return;
        }
        usarPeso(l.peso);
        p_.drawLine(emUnidades(l.linha.p1()), emUnidades(l.linha.p2()));
    }
    void retangulo(const RetanguloDesenho& r) override {
        if (alinhar_) {
            const QRectF c = emUnidades(r.caixa);
            regraNaTela(r.peso,
                        {QLineF(c.topLeft(), c.topRight()), QLineF(c.topRight(), c.bottomRight()),
                         QLineF(c.bottomRight(), c.bottomLeft()),
                         QLineF(c.bottomLeft(), c.topLeft())});
            return;
        }
        usarPeso(r.peso);
        p_.drawRect(emUnidades(r.caixa));
    }
    void imagem(const ImagemDesenho& i) override {
        p_.drawImage(emUnidades(i.caixa), sobreBranco(i.imagem));
    }

private:
    // Lines in logical units, drawn in device pixels without smoothing.
    void regraNaTela(double peso, std::initializer_list<QLineF> linhas) {
        const QTransform para = p_.worldTransform();
        const int largura =
            std::max(1, qRound(caneta(peso).widthF() * std::hypot(para.m11(), para.m12())));
        p_.save();
        p_.resetTransform();
        p_.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(Qt::black, largura);
        // Square ends close the corners where two rules meet.
        pen.setCapStyle(Qt::SquareCap);
        p_.setPen(pen);
        for (const QLineF& linha : linhas) {
            const QPointF a = para.map(linha.p1()), b = para.map(linha.p2());
            p_.drawLine(QLineF(alinhado(a.x(), largura), alinhado(a.y(), largura),
                               alinhado(b.x(), largura), alinhado(b.y(), largura)));
        }
        p_.restore();
    }

    void usarPeso(double peso) {
        if (peso == peso_)
            return;
        peso_ = peso;
        p_.setPen(caneta(peso));
    }

    QPainter& p_;
    Fontes& fontes_;
    bool alinhar_;
    double peso_ = -1;
};

// The one drawing routine of every device: the page's records straight from the compact list.
// The painter's coordinates are logical units from the paper's corner (the caller scales it to
// its device); `fontes` fits the page number and is best kept across pages.
void desenharPagina(QPainter& pintor, const ListaPaginas& paginas, size_t pagina, Fontes& fontes,
                    bool alinharAPixels) {
    Pintor visita(pintor, fontes, alinharAPixels);
    paginas.percorrer(pagina, fontes, visita);
}

// Paints pages onto a paged device whose painter starts at the paper's corner; the fonts are
// made once for all of them.
void pintarPaginas(QPainter& pintor, QPagedPaintDevice& dispositivo, const ListaPaginas& paginas,
                   int de, int ate, double resolucao) {
    const double escala = resolucao / unidadesPorPolegada;
    Fontes fontes;
    for (int i = de; i <= ate; ++i) {
        if (i > de && !dispositivo.newPage())
            throw Erro(QStringLiteral("Não foi possível iniciar uma nova página."));
        pintor.save();
        pintor.scale(escala, escala);
        desenharPagina(pintor, paginas, static_cast<size_t>(i), fontes, false);
        pintor.restore();
    }
}

} // namespace

QImage imagemPagina(const ListaPaginas& paginas, size_t pagina, double pixelsPorMm) {
    const QSizeF papel = paginas.tamanho(pagina);
    const QSize tamanho(qMax(1, qRound(papel.width() * pixelsPorMm)),
                        qMax(1, qRound(papel.height() * pixelsPorMm)));
    QImage imagem(tamanho, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    const double escala = pixelsPorMm * mmPorPolegada / unidadesPorPolegada;
    pintor.scale(escala, escala);
    Fontes fontes;
    desenharPagina(pintor, paginas, pagina, fontes, true);
    return imagem;
}

void gravarPdf(const ListaPaginas& paginas, const Definicao& definicao, const QString& caminho,
               int de, int ate) {
    ArquivoSaida arquivo(caminho);
    {
        QPdfWriter escritor(&arquivo.dispositivo());
        prepararPdfA(escritor, definicao.criadorPdf);
        escritor.setTitle(definicao.titulo);
        escritor.setResolution(static_cast<int>(unidadesPorPolegada));
        escritor.setPageLayout(definicao.pagina.layoutQt());
        QPainter pintor;
        if (!pintor.begin(&escritor))
            throw Erro(QStringLiteral("Não foi possível gerar o PDF %1.").arg(caminho));
        const int ultima = static_cast<int>(paginas.size()) - 1;
        const int primeira = qBound(0, de, ultima);
        if (!paginas.empty())
            pintarPaginas(pintor, escritor, paginas, primeira,
                          ate < 0 ? ultima : qBound(primeira, ate, ultima), escritor.resolution());
        pintor.end();
    }
    arquivo.confirmar();
}

void imprimir(const ListaPaginas& paginas, QPrinter& impressora) {
    if (paginas.empty())
        return;
    const int ultima = static_cast<int>(paginas.size()) - 1;
    int de = 0;
    int ate = ultima;
    if (impressora.printRange() == QPrinter::PageRange && impressora.fromPage() > 0) {
        de = qBound(0, impressora.fromPage() - 1, ultima);
        ate = qBound(de, (impressora.toPage() > 0 ? impressora.toPage() : ultima + 1) - 1, ultima);
    }
    impressora.setFullPage(true);
    const int copias = impressora.supportsMultipleCopies() ? 1 : qMax(1, impressora.copyCount());
    QPainter pintor;
    if (!pintor.begin(&impressora))
        throw Erro(QStringLiteral("Não foi possível iniciar a impressão."));
    for (int copia = 0; copia < copias; ++copia) {
        if (copia > 0 && !impressora.newPage())
            throw Erro(QStringLiteral("Não foi possível iniciar uma nova página."));
        pintarPaginas(pintor, impressora, paginas, de, ate, impressora.resolution());
    }
    pintor.end();
}

} // namespace pe::relatorio
