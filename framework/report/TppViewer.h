#pragma once
// The page viewer: shows the pages a report produced to the screen, one page at a time, with
// page commands and zoom. It produces nothing by itself: whoever shows it asks the report for its
// pages (Relatorio::exibir). The class keeps the name of the viewer component it stands for.

#include "framework/report/Pagina.h"
#include "framework/report/Relatorio.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>

namespace pe::relatorio {

class TppViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Zoom { LarguraPagina, PaginaInteira, Percentual };

    explicit TppViewer(QWidget* pai = nullptr);
    ~TppViewer() override;

    // The report shown; not owned. Its pages appear here whenever it shows them (exibir).
    void definirRelatorio(Relatorio* relatorio);
    Relatorio* relatorio() const { return relatorio_.data(); }
    // Shows pages produced elsewhere.
    void mostrarPaginas(PaginasProntas paginas);
    PaginasProntas paginas() const { return paginas_; }

    // Page commands; a page number outside the report goes to the nearest page.
    void primeiraPagina();
    void paginaAnterior();
    void proximaPagina();
    void ultimaPagina();
    void irParaPagina(int pagina);
    int paginaAtual() const; // from 1; 0 while there are no pages
    int totalPaginas() const;

    QString status() const { return status_; } // "Página N de M"

    Zoom zoom() const { return zoom_; }
    void definirZoom(Zoom zoom);
    int percentualZoom() const { return percentual_; }
    void definirPercentualZoom(int percentual); // also sets Zoom::Percentual

    // Scroll bars of the page area (horizontalScrollBar(), verticalScrollBar()): position
    // value(), increment singleStep(), range = maximum() + pageStep(), visible size pageStep().
    // The bottom is maximum(); a page that fits is at its bottom at position 0.

    // Screen pixels per millimetre at the current zoom.
    double pixelsPorMm() const;
    // The current page as shown on screen, rendered at the current zoom (cached).
    QImage imagemPaginaAtual();

Q_SIGNALS:
    void paginaMudou();
    void statusMudou();
    // The zoom changed by Ctrl+wheel, not through definirZoom or definirPercentualZoom.
    void zoomPelaRoda();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    // Ctrl+wheel zooms; at a page's end the wheel goes on to the next page, at its top back to
    // the previous one; elsewhere it scrolls.
    void wheelEvent(QWheelEvent* evento) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void irPara(int indice);
    void definirStatus(const QString& texto);
    void atualizarBarras();
    QSizeF tamanhoPaginaMm() const;

    QPointer<Relatorio> relatorio_;
    PaginasProntas paginas_;
    int indice_ = 0;
    Zoom zoom_ = Zoom::LarguraPagina;
    int percentual_ = 100;
    QString status_;
    QImage cache_;
    int cacheIndice_ = -1;
    double cacheEscala_ = 0;
};

} // namespace pe::relatorio
