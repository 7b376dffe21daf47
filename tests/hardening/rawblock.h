#pragma once

// An LZO1X stream of any bytes, also of lengths and contents that no picture
// gives, for the tests and the fuzz seeds that feed the expansion such
// streams. The library itself only ever compresses a whole picture.
#include <lzo1x.h>

#include <QByteArray>

// The LZO1X-999 stream of input; empty when the compressor fails, which a
// caller relying on the stream must check.
inline QByteArray RawBlock(const QByteArray& input)
{
    QByteArray out(input.size() + input.size() / 16 + 64 + 3, '\0');
    QByteArray work(LZO1X_999_MEM_COMPRESS, '\0');
    lzo_uint length = 0;
    const int result = lzo1x_999_compress(
        reinterpret_cast<const unsigned char*>(input.constData()), lzo_uint(input.size()),
        reinterpret_cast<unsigned char*>(out.data()), &length, work.data());
    if (result != LZO_E_OK)
        return {};
    out.truncate(qsizetype(length));
    return out;
}
