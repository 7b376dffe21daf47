#pragma once

// Builds Windows bitmap files byte by byte, so that tests and the fuzz seeds
// can make headers that no image writer would: truncated pixel data, run-length
// data, bit fields, and sizes far beyond anything that could be held.
#include <QByteArray>
#include <QList>
#include <QRgb>

#include <cstddef>
#include <cstdint>

// The bytes of a string literal without its closing zero, counted by the
// compiler, for hand-written files with zeros inside.
template <std::size_t N> QByteArray Literal(const char (&bytes)[N])
{
    return QByteArray(bytes, N - 1);
}

struct BmpLayout {
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: rows stored from the top
    int bitsPerPixel = 24;
    int compression = 0; // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    QList<QRgb> palette;
    QList<std::uint32_t> masks; // red, green, blue for bit fields
};

inline void PutLE(QByteArray& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// Bytes of one stored row of width pixels, padded to four bytes.
inline int BmpRowBytes(int width, int bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// The file and info headers, palette and masks, followed by pixels as given.
inline QByteArray BmpFile(const BmpLayout& layout, const QByteArray& pixels)
{
    QByteArray info;
    PutLE(info, 40, 4);
    PutLE(info, std::uint32_t(layout.width), 4);
    PutLE(info, std::uint32_t(layout.height), 4);
    PutLE(info, 1, 2);
    PutLE(info, std::uint32_t(layout.bitsPerPixel), 2);
    PutLE(info, std::uint32_t(layout.compression), 4);
    PutLE(info, std::uint32_t(pixels.size()), 4);
    PutLE(info, 2835, 4);
    PutLE(info, 2835, 4);
    PutLE(info, std::uint32_t(layout.palette.size()), 4);
    PutLE(info, 0, 4);
    for (std::uint32_t mask : layout.masks)
        PutLE(info, mask, 4);
    for (QRgb colour : layout.palette) {
        info.append(char(qBlue(colour)));
        info.append(char(qGreen(colour)));
        info.append(char(qRed(colour)));
        info.append('\0');
    }
    const int offset = 14 + int(info.size());
    QByteArray out("BM");
    PutLE(out, std::uint32_t(offset + pixels.size()), 4);
    PutLE(out, 0, 4);
    PutLE(out, std::uint32_t(offset), 4);
    return out + info + pixels;
}

// An uncompressed 24-bit picture whose every pixel is colour.
inline QByteArray Bmp24(int width, int height, QRgb colour)
{
    QByteArray row;
    for (int x = 0; x < width; ++x) {
        row.append(char(qBlue(colour)));
        row.append(char(qGreen(colour)));
        row.append(char(qRed(colour)));
    }
    row.append(QByteArray(BmpRowBytes(width, 24) - row.size(), '\0'));
    return BmpFile({width, height, 24, 0, {}, {}}, row.repeated(height));
}
