/*
 * Loads an uncompressed base in one read and fills a record list and a block list from it. The
 * overload taking a path opens the file and hands it to the one taking a device, which turns
 * exhausted memory into a reported failure. The size check comes before any parsing, and the fixed
 * offsets used afterwards rely on it.
 */
#include "oldbase.h"

#include "littleendian.h"

#include <QFile>

#include <algorithm>
#include <new>

namespace {

// The pictures follow the 25 two-byte IDs, from byte 50; 50 + 25 * 600 gives the 15,050 bytes of
// the shorter size.
constexpr qint64 kPicturesOffset = 2 * kOldSlotCount;

void ReadBlockList(const QByteArray& bytes, BlockList& blockIDs)
{
    if (bytes.size() != kOldBaseWithBlockListSize) {
        blockIDs.fill(0);
        return;
    }
    for (int i = 0; i < kBlockListSize; ++i)
        blockIDs[i] = ReadU16(bytes.constData() + kOldBaseSize + 2 * i);
}

bool ReadOldBase(QIODevice& file, RecordList& records, BlockList& blockIDs, MessageSink& messages,
                 LoadReport& report)
{
    const qint64 size = file.size();
    report.fileSize = size;
    if (size != kOldBaseSize && size != kOldBaseWithBlockListSize) {
        messages.Show(QString::fromLatin1(kMessageNotOldBase));
        // Both lists are still untouched here, as they are after a short read.
        return report.Fail(ReadFailure::WrongSize, QString::fromLatin1(kMessageNotOldBase));
    }
    // The size is one of the two above, so reading it whole costs 15 KB at most.
    const QByteArray bytes = file.read(size);
    if (bytes.size() != size)
        return report.Fail(ReadFailure::ShortRead,
                           QStringLiteral("the file could not be read past byte offset %1")
                               .arg(std::max<qint64>(bytes.size(), 0)));
    ReadBlockList(bytes, blockIDs);

    // Slots from the last to the first, each inserted at the top: the records
    // end up in slot order, ahead of any rows the list already held.
    UpdateBracket bracket(records);
    for (int slot = kOldSlotCount - 1; slot >= 0; --slot) {
        const std::uint16_t id = ReadU16(bytes.constData() + 2 * slot);
        // ID 0 marks an empty slot, whose picture bytes are ignored.
        if (id == 0)
            continue;
        auto record = std::make_unique<TQLRecord>();
        record->ID = id;
        // Slot 2, for example, has its picture at 50 + 2 * 600 = 1250.
        const char* picture = bytes.constData() + kPicturesOffset + kPackedSize * slot;
        std::copy_n(reinterpret_cast<const std::uint8_t*>(picture), kPackedSize,
                    record->PicData.begin());
        // Unpacked before the insertion, so the list receives a record whose bitmap already
        // matches PicData.
        UnpackPicture(record->PicData, *record);
        records.InsertAtTop(std::move(record));
    }
    return true;
}

} // namespace

bool ImportOldBase(QIODevice& file, RecordList& records, BlockList& blockIDs, MessageSink& messages,
                   LoadReport* report)
{
    LoadReport local;
    LoadReport& r = report ? *report : local;
    try {
        return ReadOldBase(file, records, blockIDs, messages, r);
    } catch (const std::bad_alloc&) {
        // The bracket is closed by now, but rows inserted before memory ran out stay in the list.
        return r.Fail(ReadFailure::OutOfMemory, QString::fromLatin1(kNotEnoughMemory));
    }
}

bool ImportOldBase(const QString& path, RecordList& records, BlockList& blockIDs,
                   MessageSink& messages, LoadReport* report)
{
    LoadReport local;
    LoadReport& r = report ? *report : local;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return r.Fail(ReadFailure::NotOpened,
                      QStringLiteral("the file cannot be opened: %1").arg(file.errorString()));
    // Passing r on makes both overloads fill the same report.
    return ImportOldBase(file, records, blockIDs, messages, &r);
}
