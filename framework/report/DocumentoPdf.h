#pragma once
// What every PDF the module writes shares, whether through the PDF writer or a printer's print
// to file: PDF/A-1b (identifier, XMP metadata with title and creator, the sRGB output intent,
// embedded fonts), and pictures without transparency, which PDF/A-1 forbids.

#include <QImage>
#include <QPagedPaintDevice>
#include <QString>

namespace pe::relatorio {

// For a QPdfWriter or a QPrinter (which only uses it when it writes a file). The title is the
// caller's: a printer's document name is also its job name.
template <class Dispositivo> void prepararPdfA(Dispositivo& dispositivo, const QString& criador) {
    dispositivo.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    dispositivo.setCreator(criador);
}

// The picture as it prints on white paper: a transparent or translucent one is painted onto
// white first (a PDF/A-1 writer drops the alpha channel, turning clear pixels black); an opaque
// one is returned as it is.
QImage sobreBranco(const QImage& imagem);

} // namespace pe::relatorio
