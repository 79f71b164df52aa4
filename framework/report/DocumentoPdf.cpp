/*
 * Flattens pictures with an alpha channel onto white.
 */
#include "framework/report/DocumentoPdf.h"

#include <QPainter>

namespace pe::relatorio {

QImage sobreBranco(const QImage& imagem) {
    if (!imagem.hasAlphaChannel())
        return imagem;
    QImage branco(imagem.size(), QImage::Format_RGB32);
    // Without the matching ratio, a picture of ratio 2 would cover only a quarter of the canvas.
    branco.setDevicePixelRatio(imagem.devicePixelRatio());
    branco.fill(Qt::white);
    QPainter pintor(&branco);
    pintor.drawImage(0, 0, imagem);
    return branco;
}

} // namespace pe::relatorio
