#pragma once

// Picture files made in the test, byte by byte.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

// image written in format ("png", "bmp"...), as a file of that type holds it.
inline QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A bitmap whose header declares 40,000 x 40,000 pixels (6.4 GB as 32-bit
// pixels) and which holds the pixels of a 4 x 4 picture only.
inline QByteArray HugeBitmap()
{
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::gray);
    QByteArray bytes = Encoded(small, "bmp");
    for (int at : {18, 22}) { // width, height: 32-bit, low byte first
        const quint32 side = 40000;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((side >> (8 * i)) & 0xff);
    }
    return bytes;
}
