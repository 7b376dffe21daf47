// The compressed base reader on arbitrary bytes. A load must refuse the file
// with the right message, or give exactly the records that a plain walk over
// the bytes finds before the first damage, each one fully drawn.
#include "fuzzcheck.h"

#include "basefile.h"
#include "pictureblock.h"

#include <QBuffer>

#include <cstdint>
#include <cstring>

namespace {

struct Expected {
    std::uint16_t id = 0;
    PackedPicture picture{};
};

std::uint16_t U16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

// The reading loop written out over the raw bytes, separate from the reader.
std::vector<Expected> Walk(const std::uint8_t* data, std::size_t size, LoadReport& report)
{
    std::vector<Expected> records;
    std::size_t pos = 24;
    for (;;) {
        report.stopOffset = qint64(pos);
        if (pos + 4 >= size) {
            report.stop = pos == size ? LoadStop::EndOfFile : LoadStop::BytesLeftOver;
            return records;
        }
        const std::size_t length = U16(data + pos);
        if (pos + 2 + length > size) {
            report.stop = LoadStop::RunsPastEnd;
            return records;
        }
        if (length < 2 || length > std::size_t(kMaxLengthWord)) {
            report.stop = LoadStop::BadLength;
            return records;
        }
        Expected record;
        record.id = U16(data + pos + 2);
        if (DecompressPicture(data + pos + 4, length - 2, record.picture) == 0) {
            report.stop = LoadStop::BadBlock;
            return records;
        }
        records.push_back(record);
        pos += 2 + length;
    }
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
    LoadReport report;
    const bool loaded = LoadBase(buffer, records, blockIDs, messages, &report);
    FUZZ_CHECK(records.BracketClosed());

    const bool magic = size >= 4 && std::memcmp(data, "QLN\0", 4) == 0;
    if (size < 14 || !magic) {
        FUZZ_CHECK(!loaded && records.Count() == 0 && blockIDs == before);
        FUZZ_CHECK(messages.texts == QStringList(QString::fromLatin1(
                                         size < 14 ? kMessageNotV2 : kMessageNotCompressed)));
        return 0;
    }
    FUZZ_CHECK(messages.texts.isEmpty());
    if (size < 24) { // the block list cannot be read in full
        FUZZ_CHECK(!loaded && records.Count() == 0);
        return 0;
    }
    FUZZ_CHECK(loaded);
    for (int i = 0; i < kBlockListSize; ++i)
        FUZZ_CHECK(blockIDs[std::size_t(i)] == U16(data + 4 + 2 * i));

    LoadReport walked;
    const std::vector<Expected> expected = Walk(data, size, walked);
    FUZZ_CHECK(report.stop == walked.stop && report.stopOffset == walked.stopOffset);
    FUZZ_CHECK(records.Count() == int(expected.size()));
    for (int row = 0; row < records.Count(); ++row) {
        const TQLRecord& record = records.Record(row);
        FUZZ_CHECK(record.ID == expected[std::size_t(row)].id);
        FUZZ_CHECK(record.PicData == expected[std::size_t(row)].picture);
        CheckRecordDrawn(record);
    }
    return 0;
}
