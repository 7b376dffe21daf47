// The old base importer on arbitrary bytes: any size but the two is refused
// with its message; a file of either size gives one record for every non-zero
// slot, in slot order, with the slot's 600 bytes as its picture.
#include "fuzzcheck.h"

#include "oldbase.h"

#include <QBuffer>

#include <cstdint>
#include <cstring>

namespace {

std::uint16_t U16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CheckedList records;
    BlockList blockIDs;
    blockIDs.fill(0xBEEF);
    const BlockList before = blockIDs;
    CapturedMessages messages;
    const bool imported = ImportOldBase(buffer, records, blockIDs, messages);
    FUZZ_CHECK(records.BracketClosed());

    if (size != std::size_t(kOldBaseSize) && size != std::size_t(kOldBaseWithBlockListSize)) {
        FUZZ_CHECK(!imported && records.Count() == 0 && blockIDs == before);
        FUZZ_CHECK(messages.texts == QStringList(QString::fromLatin1(kMessageNotOldBase)));
        return 0;
    }
    FUZZ_CHECK(imported && messages.texts.isEmpty());
    for (int i = 0; i < kBlockListSize; ++i) {
        const std::uint16_t stored =
            size == std::size_t(kOldBaseSize) ? 0 : U16(data + kOldBaseSize + 2 * i);
        FUZZ_CHECK(blockIDs[std::size_t(i)] == stored);
    }
    int row = 0;
    for (int slot = 0; slot < kOldSlotCount; ++slot) {
        const std::uint16_t id = U16(data + 2 * slot);
        if (id == 0)
            continue;
        FUZZ_CHECK(row < records.Count());
        const TQLRecord& record = records.Record(row++);
        FUZZ_CHECK(record.ID == id);
        FUZZ_CHECK(std::memcmp(record.PicData.data(), data + 2 * kOldSlotCount + kPackedSize * slot,
                               kPackedSize) == 0);
        CheckRecordDrawn(record);
    }
    FUZZ_CHECK(row == records.Count());
    return 0;
}
