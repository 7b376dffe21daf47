#include "oldbase.h"

#include "littleendian.h"

#include <QFile>

#include <algorithm>

namespace {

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

} // namespace

bool ImportOldBase(QIODevice& file, RecordList& records, BlockList& blockIDs, MessageSink& messages)
{
    const qint64 size = file.size();
    if (size != kOldBaseSize && size != kOldBaseWithBlockListSize) {
        messages.Show(QString::fromLatin1(kMessageNotOldBase));
        return false;
    }
    // The size is one of the two above, so reading it whole costs 15 KB at most.
    const QByteArray bytes = file.read(size);
    if (bytes.size() != size)
        return false;
    ReadBlockList(bytes, blockIDs);

    // Slots from the last to the first, each inserted at the top: the records
    // end up in slot order, ahead of any rows the list already held.
    UpdateBracket bracket(records);
    for (int slot = kOldSlotCount - 1; slot >= 0; --slot) {
        const std::uint16_t id = ReadU16(bytes.constData() + 2 * slot);
        if (id == 0)
            continue;
        auto record = std::make_unique<TQLRecord>();
        record->ID = id;
        const char* picture = bytes.constData() + kPicturesOffset + kPackedSize * slot;
        std::copy_n(reinterpret_cast<const std::uint8_t*>(picture), kPackedSize,
                    record->PicData.begin());
        UnpackPicture(record->PicData, *record);
        records.InsertAtTop(std::move(record));
    }
    return true;
}

bool ImportOldBase(const QString& path, RecordList& records, BlockList& blockIDs,
                   MessageSink& messages)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return ImportOldBase(file, records, blockIDs, messages);
}
