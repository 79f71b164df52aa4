#pragma once
// The page viewer: shows the pages a report produced to the screen, one page at a time, with
// page commands, zoom and printing. It produces nothing by itself: whoever shows it asks the
// report for its pages (Relatorio::PrintToDevices with the screen device).

#include "framework/report/Pagina.h"
#include "framework/report/Relatorio.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>

namespace pe::relatorio {

class TppViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum TppZoomSetting { zsWholePage, zsPageWidth, zsPercentage };

    explicit TppViewer(QWidget* pai = nullptr);
    ~TppViewer() override;

    // The report shown; not owned. Its pages appear here whenever it produces them to the screen.
    void setReport(Relatorio* relatorio);
    Relatorio* Report() const { return relatorio_.data(); }
    // Shows pages produced elsewhere.
    void mostrarPaginas(PaginasProntas paginas);
    PaginasProntas paginas() const { return paginas_; }

    // Page commands; a page number outside the report goes to the nearest page.
    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    void GotoPage(int pagina);
    int AbsolutePageNo() const; // from 1; 0 while there are no pages
    int PageCount() const;

    QString Status() const { return status_; }

    TppZoomSetting ZoomSetting() const { return zoom_; }
    void setZoomSetting(TppZoomSetting zoom);
    int ZoomPercentage() const { return percentual_; }
    void setZoomPercentage(int percentual); // also sets zsPercentage

    // The print dialog, then the printer; pages come from the report when none were produced yet.
    void Print();

    // Scroll bars of the page area (horizontalScrollBar(), verticalScrollBar()): position
    // value(), increment singleStep(), range = maximum() + pageStep(), visible size pageStep().
    // The bottom is maximum(); a page that fits is at its bottom at position 0.

    // Screen pixels per millimetre at the current zoom.
    double pixelsPorMm() const;
    // The current page as shown on screen, rendered at the current zoom (cached).
    QImage imagemPaginaAtual();

Q_SIGNALS:
    void pageChanged();
    void statusChanged();
    // The zoom changed by Ctrl+wheel, not through setZoomSetting or setZoomPercentage.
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
    TppZoomSetting zoom_ = zsPageWidth;
    int percentual_ = 100;
    QString status_;
    QImage cache_;
    int cacheIndice_ = -1;
    double cacheEscala_ = 0;
};

} // namespace pe::relatorio
