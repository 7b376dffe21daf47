#pragma once

// Builds PNG files byte by byte, so that tests can make headers no image
// writer would: sizes far beyond anything that could be held.
#include <QByteArray>

#include <cstdint>

inline std::uint32_t Crc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (char c : bytes) {
        crc ^= std::uint8_t(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

inline void PutBE32(QByteArray& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

inline QByteArray PngChunk(const char* type, const QByteArray& data)
{
    QByteArray out;
    PutBE32(out, std::uint32_t(data.size()));
    const QByteArray body = QByteArray(type) + data;
    out += body;
    PutBE32(out, Crc32(body));
    return out;
}

// A colour PNG that declares width x height and holds a scrap of pixel data;
// extra chunks (text chunks, say) go in front of the pixels.
inline QByteArray PngHeader(std::uint32_t width, std::uint32_t height,
                            const QByteArray& extraChunks = {})
{
    QByteArray header;
    PutBE32(header, width);
    PutBE32(header, height);
    header.append("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + extraChunks +
           PngChunk("IDAT", QByteArray("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) +
           PngChunk("IEND", {});
}
