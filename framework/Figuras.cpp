#include "framework/Figuras.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace pe::figuras {

namespace {

constexpr int lado = 20;

// A triangle pointing left or right, with its flat side at x.
void triangulo(QPainter& p, double x, bool paraDireita) {
    QPainterPath caminho;
    const double ponta = paraDireita ? x + 7 : x - 7;
    caminho.moveTo(x, 4);
    caminho.lineTo(ponta, lado / 2.0);
    caminho.lineTo(x, lado - 4);
    caminho.closeSubpath();
    p.fillPath(caminho, QColor(0, 0, 128));
}

// A check box of the grid at (x, y), ticked or not.
void caixaMarcada(QPainter& p, double x, double y, bool marcada) {
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x, y, 8, 8));
    if (!marcada)
        return;
    p.setPen(QPen(QColor(0, 110, 0), 1.8));
    p.drawLine(QPointF(x + 1.5, y + 4), QPointF(x + 3.5, y + 6.5));
    p.drawLine(QPointF(x + 3.5, y + 6.5), QPointF(x + 7, y + 1.5));
}

void desenhar(QPainter& p, Figura figura) {
    switch (figura) {
    case Figura::Sair: // an open door with an arrow leaving it
        p.setPen(QPen(QColor(90, 60, 30), 1.5));
        p.drawRect(QRectF(3, 2, 9, 16));
        p.setPen(QPen(QColor(160, 0, 0), 2));
        p.drawLine(QPointF(8, 10), QPointF(18, 10));
        p.drawLine(QPointF(15, 7), QPointF(18, 10));
        p.drawLine(QPointF(15, 13), QPointF(18, 10));
        break;
    case Figura::Imprime: // a printer with a sheet on top
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 2, 8, 7));
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(2, 9, 16, 7));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 14, 10, 4));
        break;
    case Figura::Primeira:
        p.fillRect(QRectF(4, 4, 2, lado - 8), QColor(0, 0, 128));
        triangulo(p, 14, false);
        break;
    case Figura::Anterior:
        triangulo(p, 13, false);
        break;
    case Figura::Proxima:
        triangulo(p, 7, true);
        break;
    case Figura::Ultima:
        triangulo(p, 6, true);
        p.fillRect(QRectF(14, 4, 2, lado - 8), QColor(0, 0, 128));
        break;
    case Figura::MarcarTodos: // two ticked boxes
        caixaMarcada(p, 2.5, 2.5, true);
        caixaMarcada(p, 9.5, 9.5, true);
        break;
    case Figura::DesmarcarTodos: // two empty boxes
        caixaMarcada(p, 2.5, 2.5, false);
        caixaMarcada(p, 9.5, 9.5, false);
        break;
    case Figura::InverterMarcas: // a ticked box and an empty one, swapped by an arrow
        caixaMarcada(p, 1.5, 1.5, true);
        caixaMarcada(p, 10.5, 10.5, false);
        p.setPen(QPen(QColor(160, 0, 0), 1.5));
        p.drawLine(QPointF(12, 3), QPointF(17, 3));
        p.drawLine(QPointF(17, 3), QPointF(17, 8));
        p.drawLine(QPointF(15, 6), QPointF(17, 8));
        p.drawLine(QPointF(19, 6), QPointF(17, 8));
        break;
    }
}

} // namespace

QIcon icone(Figura figura) {
    QPixmap imagem(lado, lado);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    desenhar(p, figura);
    p.end();
    return QIcon(imagem);
}

} // namespace pe::figuras
