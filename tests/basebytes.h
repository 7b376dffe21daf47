#pragma once

// Small builders for base files in memory, so that each test shows the bytes
// it feeds the readers.
#include "blocklist.h"
#include "pictureblock.h"
#include "recordlist.h"

#include <lzo1x.h>

#include <QBuffer>
#include <QByteArray>

#include <random>

inline void PutU16(QByteArray& out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

inline QByteArray Header(const BlockList& ids = {})
{
    QByteArray out("QLN", 4);
    for (auto id : ids)
        PutU16(out, id);
    return out;
}

inline QByteArray Block(const PackedPicture& picture)
{
    PictureBlock block;
    const int length = CompressPicture(picture, block);
    return QByteArray(reinterpret_cast<const char*>(block.get()), length);
}

// An LZO1X stream of any bytes, for blocks that a picture cannot give.
inline QByteArray RawBlock(const QByteArray& input)
{
    QByteArray out(input.size() + input.size() / 16 + 64 + 3, '\0');
    QByteArray work(LZO1X_999_MEM_COMPRESS, '\0');
    lzo_uint length = 0;
    lzo1x_999_compress(reinterpret_cast<const unsigned char*>(input.constData()),
                       lzo_uint(input.size()), reinterpret_cast<unsigned char*>(out.data()),
                       &length, work.data());
    out.truncate(qsizetype(length));
    return out;
}

// One record as the writer lays it out: length word, ID, block.
inline QByteArray RecordBytes(int id, const QByteArray& block)
{
    QByteArray out;
    PutU16(out, int(block.size()) + 2);
    PutU16(out, id);
    return out + block;
}

// A picture whose first randomBytes bytes are random and the rest zero: the
// more random bytes, the longer its block.
inline PackedPicture PartlyRandomPicture(int randomBytes, unsigned seed)
{
    std::mt19937 random(seed);
    PackedPicture picture{};
    for (int i = 0; i < randomBytes; ++i)
        picture[std::size_t(i)] = std::uint8_t(random());
    return picture;
}

inline PackedPicture RandomPicture(unsigned seed)
{
    return PartlyRandomPicture(kPackedSize, seed);
}

inline std::unique_ptr<TQLRecord> MakeRecord(int id, const PackedPicture& picture)
{
    auto record = std::make_unique<TQLRecord>();
    record->ID = std::uint16_t(id);
    record->PicData = picture;
    UnpackPicture(record->PicData, *record);
    return record;
}
