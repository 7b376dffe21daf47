#pragma once

#include <QByteArray>

#include <cstdint>

// Every number in both base formats is unsigned little-endian.
inline std::uint16_t ReadU16(const char* bytes)
{
    return std::uint16_t(std::uint8_t(bytes[0]) | std::uint8_t(bytes[1]) << 8);
}

inline void AppendU16(QByteArray& out, std::uint16_t value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}
