#pragma once

// Small builders for base files in memory, so that each test shows the bytes
// it feeds the readers.
#include "blocklist.h"
#include "hardening/rawblock.h"
#include "oldbase.h"
#include "pictureblock.h"
#include "recordlist.h"

#include <QBuffer>
#include <QByteArray>

#include <functional>
#include <map>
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

// 50 rows, every pixel of row y at level y % 4.
inline PackedPicture StripedPicture()
{
    PackedPicture picture;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            SetLevel(picture, x, y, y % 4);
    return picture;
}

// The picture an old base built by OldBaseBytes holds in slot.
inline PackedPicture SlotPicture(int slot)
{
    return PartlyRandomPicture(kPackedSize, unsigned(100 + slot));
}

// An old base: slot k has ID ids[k] (0 for the slots not given) and the
// picture picture(k); the block list follows when given.
inline QByteArray OldBaseBytes(const std::map<int, int>& ids, const BlockList* blockIDs = nullptr,
                               const std::function<PackedPicture(int)>& picture = SlotPicture)
{
    QByteArray out;
    for (int slot = 0; slot < kOldSlotCount; ++slot)
        PutU16(out, ids.count(slot) ? ids.at(slot) : 0);
    for (int slot = 0; slot < kOldSlotCount; ++slot) {
        const PackedPicture bytes = picture(slot);
        out.append(reinterpret_cast<const char*>(bytes.data()), kPackedSize);
    }
    if (blockIDs)
        for (auto id : *blockIDs)
            PutU16(out, id);
    return out;
}
