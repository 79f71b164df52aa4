#pragma once
// Company logos as the ERP stores them, for fixtures: a real bitmap file, and one whose header
// claims a size no logo has (its pixels are never there).

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QtEndian>

namespace pe::teste {

inline QByteArray bitmapLogo(const QColor& cor, int largura = 5, int altura = 3) {
    QImage imagem(largura, altura, QImage::Format_RGB32);
    imagem.fill(cor);
    QByteArray dados;
    QBuffer buffer(&dados);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "BMP");
    return dados;
}

// A 24-bit BMP file header and info header for `largura` x `altura` pixels, without the pixels.
inline QByteArray cabecalhoBitmap(qint32 largura, qint32 altura) {
    QByteArray b(54, '\0');
    auto* p = reinterpret_cast<uchar*>(b.data());
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(54, p + 2);  // file size as written
    qToLittleEndian<quint32>(54, p + 10); // pixel data offset
    qToLittleEndian<quint32>(40, p + 14); // info header size
    qToLittleEndian<qint32>(largura, p + 18);
    qToLittleEndian<qint32>(altura, p + 22);
    qToLittleEndian<quint16>(1, p + 26);  // planes
    qToLittleEndian<quint16>(24, p + 28); // bits per pixel
    return b;
}

} // namespace pe::teste
