/*
 * Shows one page of a finished list, scaled and scrolled inside a dark area. New pages arrive
 * through mostrarPaginas, the page commands end in irPara, and the zoom setters change how
 * pixelsPorMm computes the scale. Whatever changes the page, the zoom or the viewport size must
 * call atualizarBarras, since the scroll ranges derive from all three. Painting then reads the
 * bars and takes the image from a cache keyed by page index and scale.
 */
#include "framework/report/TppViewer.h"

#include "framework/report/Desenho.h"
#include "framework/report/Unidades.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <array>

namespace pe::relatorio {

namespace {
constexpr int margemMorta = 30; // dead space around the page, pixels
constexpr int passoRolagem = 16;
// The percentages Ctrl+wheel steps through.
constexpr std::array passosZoom{10, 25, 50, 75, 100, 150, 200, 300, 400};
} // namespace

TppViewer::TppViewer(QWidget* pai) : QAbstractScrollArea(pai) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // Kept visible so that the viewport width, and with it the page-width scale, does not shift
    // when a page starts or stops needing to scroll.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setSingleStep(passoRolagem);
    verticalScrollBar()->setSingleStep(passoRolagem);
    QPalette paleta = viewport()->palette();
    paleta.setColor(QPalette::Window, palette().color(QPalette::Dark));
    viewport()->setPalette(paleta);
    viewport()->setAutoFillBackground(true);
}

TppViewer::~TppViewer() = default;

void TppViewer::definirRelatorio(Relatorio* relatorio) {
    // The old connections go first, so setting the same report twice does not deliver its pages
    // twice. The pages already shown stay.
    if (relatorio_)
        disconnect(relatorio_, nullptr, this, nullptr);
    relatorio_ = relatorio;
    if (relatorio_)
        connect(relatorio_, &Relatorio::paginasGeradas, this, &TppViewer::mostrarPaginas);
}

void TppViewer::mostrarPaginas(PaginasProntas paginas) {
    paginas_ = std::move(paginas);
    // The cache key knows only index and scale, so without this page 0 of the new list could pass
    // for page 0 of the old one.
    cacheIndice_ = -1;
    cache_ = QImage();
    indice_ = 0;
    atualizarBarras();
    // The first page replaces whatever was drawn before, also when the index stays 0.
    verticalScrollBar()->setValue(0);
    viewport()->update();
    irPara(0);
}

int TppViewer::totalPaginas() const {
    return paginas_ ? static_cast<int>(paginas_->size()) : 0;
}

int TppViewer::paginaAtual() const {
    return totalPaginas() > 0 ? indice_ + 1 : 0;
}

void TppViewer::primeiraPagina() {
    irPara(0);
}
void TppViewer::paginaAnterior() {
    irPara(indice_ - 1);
}
void TppViewer::proximaPagina() {
    irPara(indice_ + 1);
}
void TppViewer::ultimaPagina() {
    irPara(totalPaginas() - 1);
}
void TppViewer::irParaPagina(int pagina) {
    irPara(pagina - 1);
}

void TppViewer::irPara(int indice) {
    if (totalPaginas() == 0) {
        definirStatus(QString());
        return;
    }
    // The empty case has returned above, as clamp needs an upper bound of at least 0. With 5
    // pages, irParaPagina(99) arrives as 98 and becomes 4, shown as page 5 of 5.
    const int novo = std::clamp(indice, 0, totalPaginas() - 1);
    if (novo != indice_) {
        indice_ = novo;
        atualizarBarras();
        verticalScrollBar()->setValue(0);
        viewport()->update();
    }
    definirStatus(QStringLiteral("Página %1 de %2").arg(paginaAtual()).arg(totalPaginas()));
    Q_EMIT paginaMudou();
}

void TppViewer::definirStatus(const QString& texto) {
    if (texto == status_)
        return;
    status_ = texto;
    Q_EMIT statusMudou();
}

void TppViewer::definirZoom(Zoom zoom) {
    zoom_ = zoom;
    atualizarBarras();
    viewport()->update();
}

void TppViewer::definirPercentualZoom(int percentual) {
    percentual_ = std::max(1, percentual);
    definirZoom(Zoom::Percentual);
}

QSizeF TppViewer::tamanhoPaginaMm() const {
    if (totalPaginas() > 0)
        return paginas_->tamanho(static_cast<size_t>(indice_));
    return ConfiguracaoPagina().tamanho();
}

// The fit modes divide the viewport, less both margins, by the page size: 900 x 654 pixels and a
// 210 x 297 mm page give 840 / 210 = 4 for page width, and min(4, 594 / 297 = 2) for the whole
// page. A percentage ignores the viewport: 100 at 96 dpi is 96 / 25.4, about 3.78.
double TppViewer::pixelsPorMm() const {
    const QSizeF pagina = tamanhoPaginaMm();
    const QSize area = viewport()->size();
    const double largura = std::max(1.0, area.width() - 2.0 * margemMorta) / pagina.width();
    switch (zoom_) {
    case Zoom::LarguraPagina:
        return largura;
    case Zoom::PaginaInteira:
        return std::min(largura,
                        std::max(1.0, area.height() - 2.0 * margemMorta) / pagina.height());
    case Zoom::Percentual:
        break;
    }
    return percentual_ / 100.0 * logicalDpiX() / mmPorPolegada;
}

void TppViewer::atualizarBarras() {
    const QSizeF pagina = tamanhoPaginaMm() * pixelsPorMm();
    const QSize conteudo(qCeil(pagina.width()) + 2 * margemMorta,
                         qCeil(pagina.height()) + 2 * margemMorta);
    const QSize area = viewport()->size();
    horizontalScrollBar()->setPageStep(area.width());
    // The maximum is the part of page and margins that does not fit, 0 when it all does: 1248
    // pixels of content in a view of 654 leave 594.
    horizontalScrollBar()->setRange(0, std::max(0, conteudo.width() - area.width()));
    verticalScrollBar()->setPageStep(area.height());
    verticalScrollBar()->setRange(0, std::max(0, conteudo.height() - area.height()));
}

QImage TppViewer::imagemPaginaAtual() {
    if (totalPaginas() == 0)
        return {};
    const double escala = pixelsPorMm();
    if (cacheIndice_ != indice_ || !qFuzzyCompare(cacheEscala_, escala)) {
        cache_ = imagemPagina(*paginas_, static_cast<size_t>(indice_), escala);
        cacheIndice_ = indice_;
        cacheEscala_ = escala;
    }
    return cache_;
}

void TppViewer::paintEvent(QPaintEvent* evento) {
    QPainter pintor(viewport());
    pintor.fillRect(evento->rect(), palette().color(QPalette::Dark));
    const QImage imagem = imagemPaginaAtual();
    if (imagem.isNull())
        return;
    // The page is centred when more than both margins is free, otherwise it starts at the margin
    // less the scroll position. 160 free gives 80; 60 free gives 30 unscrolled, so the two cases
    // meet without a jump.
    const int livre = viewport()->width() - imagem.width();
    const int x =
        livre > 2 * margemMorta ? livre / 2 : margemMorta - horizontalScrollBar()->value();
    const int y = margemMorta - verticalScrollBar()->value();
    pintor.fillRect(QRect(x + 3, y + 3, imagem.width(), imagem.height()), Qt::black);
    pintor.drawImage(x, y, imagem);
}

void TppViewer::resizeEvent(QResizeEvent* evento) {
    QAbstractScrollArea::resizeEvent(evento);
    atualizarBarras();
}

void TppViewer::wheelEvent(QWheelEvent* evento) {
    const int giro = evento->angleDelta().y();
    QScrollBar* vertical = verticalScrollBar();
    evento->accept();
    if (evento->modifiers() & Qt::ControlModifier) {
        if (giro == 0)
            return;
        // From whatever the view shows now (page width, whole page or a percentage).
        const double atual = pixelsPorMm() * mmPorPolegada / logicalDpiX() * 100;
        int novo = giro > 0 ? passosZoom.back() : passosZoom.front();
        if (giro > 0) {
            // The half point absorbs rounding: 100% may read back as 99.99, and without it the
            // step found would be 100 again. From 106, up goes to 150 and down to 100.
            const auto maior = std::find_if(passosZoom.begin(), passosZoom.end(),
                                            [atual](int p) { return p > atual + 0.5; });
            novo = maior != passosZoom.end() ? *maior : passosZoom.back();
        } else {
            const auto menor = std::find_if(passosZoom.rbegin(), passosZoom.rend(),
                                            [atual](int p) { return p < atual - 0.5; });
            novo = menor != passosZoom.rend() ? *menor : passosZoom.front();
        }
        definirPercentualZoom(novo);
        Q_EMIT zoomPelaRoda();
        return;
    }
    if (giro < 0 && vertical->value() == vertical->maximum() && indice_ + 1 < totalPaginas()) {
        proximaPagina();
        vertical->setValue(0);
        return;
    }
    if (giro > 0 && vertical->value() == 0 && indice_ > 0) {
        paginaAnterior();
        // irPara has already set the previous page's range and scrolled to its top; going
        // backwards enters it at the bottom instead.
        vertical->setValue(vertical->maximum());
        return;
    }
    QAbstractScrollArea::wheelEvent(evento);
}

void TppViewer::scrollContentsBy(int, int) {
    // paintEvent places the page from the bar values, so a repaint is all a scroll needs.
    viewport()->update();
}

} // namespace pe::relatorio
