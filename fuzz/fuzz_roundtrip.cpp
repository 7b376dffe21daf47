// Bytes turned into a block list and a record list, saved and loaded again:
// the loaded base must be the saved records up to the size limit, in order,
// with the tidied block list, and the writer must stop exactly where the next
// record would pass 65,536 bytes.
#include "fuzzcheck.h"

#include "basefile.h"
#include "pictureblock.h"

#include <QBuffer>

#include <algorithm>
#include <cstdint>
#include <set>

namespace {

// Enough records to pass the size limit with pictures that compress badly,
// few enough that one run stays quick.
constexpr int kMaxRecords = 256;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}
    bool Empty() const { return mPos >= mSize; }
    std::uint8_t Byte() { return mPos < mSize ? mData[mPos++] : 0; }
    std::uint16_t Word() { return std::uint16_t(Byte() | Byte() << 8); }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mPos = 0;
};

// Ten IDs, then records of [ID][count n][n picture bytes, the rest zero].
void Decode(Input& in, BlockList& blockIDs, CheckedList& records)
{
    for (auto& id : blockIDs)
        id = in.Word();
    records.BeginUpdate();
    while (!in.Empty() && records.Count() < kMaxRecords) {
        auto record = std::make_unique<TQLRecord>();
        record->ID = in.Word();
        const int count = in.Word() % (kPackedSize + 1);
        for (int i = 0; i < count; ++i)
            record->PicData[std::size_t(i)] = in.Byte();
        UnpackPicture(record->PicData, *record);
        records.Append(std::move(record));
    }
    records.EndUpdate();
}

// The tidied list: the distinct non-zero IDs ascending, then zeros.
BlockList Tidied(const BlockList& ids)
{
    std::set<std::uint16_t> distinct(ids.begin(), ids.end());
    distinct.erase(0);
    BlockList out{};
    std::copy(distinct.begin(), distinct.end(), out.begin());
    return out;
}

int BlockLength(const TQLRecord& record)
{
    PictureBlock block;
    return CompressPicture(record.PicData, block);
}

// Every record the writer put down ends at or before the limit.
void CheckRecordsWithinLimit(const QByteArray& bytes)
{
    qint64 pos = 24;
    while (pos < bytes.size()) {
        FUZZ_CHECK(pos + 2 <= bytes.size());
        const int length = std::uint8_t(bytes[pos]) | std::uint8_t(bytes[pos + 1]) << 8;
        FUZZ_CHECK(pos + length <= kBaseSizeLimit);
        pos += 2 + length;
    }
    FUZZ_CHECK(pos == bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    BlockList blockIDs;
    CheckedList records;
    Decode(in, blockIDs, records);
    const BlockList tidied = Tidied(blockIDs);

    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    SaveReport saved;
    FUZZ_CHECK(SaveBase(out, records, blockIDs, &saved));
    out.close();
    FUZZ_CHECK(blockIDs == tidied);
    FUZZ_CHECK(saved.written + saved.leftOut == records.Count());
    CheckRecordsWithinLimit(bytes);
    if (saved.leftOut > 0) {
        FUZZ_CHECK(saved.firstLeftOut == saved.written);
        const int next = BlockLength(records.Record(saved.written));
        FUZZ_CHECK(bytes.size() + next + 2 > kBaseSizeLimit);
    }

    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    CheckedList loaded;
    BlockList loadedIDs{};
    CapturedMessages messages;
    LoadReport report;
    FUZZ_CHECK(LoadBase(file, loaded, loadedIDs, messages, &report));
    FUZZ_CHECK(messages.texts.isEmpty() && report.stop == LoadStop::EndOfFile);
    FUZZ_CHECK(loadedIDs == tidied);
    FUZZ_CHECK(loaded.Count() == saved.written);
    for (int row = 0; row < loaded.Count(); ++row) {
        FUZZ_CHECK(loaded.Record(row).ID == records.Record(row).ID);
        FUZZ_CHECK(loaded.Record(row).PicData == records.Record(row).PicData);
        CheckRecordDrawn(loaded.Record(row));
    }
    return 0;
}
