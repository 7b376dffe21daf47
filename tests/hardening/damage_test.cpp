// Every damaged copy of a real base: each truncation length, each single-bit
// flip, each byte set to 0x00 and to 0xFF. Each copy must load as the reading
// rules say: refused with the right message, or accepted with the records
// before the damage. Where the damage lands inside a record, what can be told
// without running the expansion again is told exactly:
// - in the length word: the records before it come back unchanged, and a
//   length that runs past the end or out of range ends the load right there;
// - in the ID: every record comes back, that one with the damaged ID;
// - in the block: either the block no longer expands and the load ends before
//   that record, or it still does and every record comes back, all but that
//   one's picture unchanged.
#include "basebytes.h"
#include "baseread.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

int ReadWord(const QByteArray& bytes, qint64 pos)
{
    return std::uint8_t(bytes[pos]) | std::uint8_t(bytes[pos + 1]) << 8;
}

// A base of a few records with blocks of very different lengths, saved by the
// writer itself, with where each record begins and ends.
struct Base {
    QByteArray bytes;
    RecordVector records;
    BlockList blockIDs{};
    std::vector<qint64> starts;
    std::vector<qint64> ends;
};

const Base& SavedBase()
{
    static const Base base = [] {
        Base b;
        const std::pair<int, PackedPicture> rows[] = {
            {11, PartlyRandomPicture(300, 1)}, // block longer than the picture part
            {0, PartlyRandomPicture(0, 2)},    // a dozen bytes
            {513, PartlyRandomPicture(40, 3)},
            {65535, PartlyRandomPicture(120, 4)},
        };
        for (const auto& [id, picture] : rows)
            b.records.Append(MakeRecord(id, picture));
        b.blockIDs = {3, 9, 0, 0, 0, 0, 0, 0, 0, 0};
        b.bytes = SavedBytes(b.records, b.blockIDs);
        for (qint64 pos = 24; pos < b.bytes.size();) {
            b.starts.push_back(pos);
            pos += 2 + ReadWord(b.bytes, pos);
            b.ends.push_back(pos);
        }
        return b;
    }();
    return base;
}

testing::AssertionResult Refused(const Loaded& loaded, const char* message)
{
    const QStringList expected =
        message ? QStringList(QString::fromLatin1(message)) : QStringList();
    if (loaded.ok || loaded.records.Count() != 0 || loaded.messages.texts != expected)
        return testing::AssertionFailure()
               << "expected refusal with " << (message ? message : "no message") << ", got ok "
               << loaded.ok << ", " << loaded.records.Count() << " records, "
               << loaded.messages.texts.join('|').toStdString();
    return testing::AssertionSuccess();
}

// Row as the reader must have drawn it: its bitmap shows exactly its PicData.
bool Drawn(const TQLRecord& record)
{
    TQLRecord expected;
    UnpackPicture(record.PicData, expected);
    return record.PixelFormat() == TPixelFormat::pf4bit && record.Image() == expected.Image();
}

bool SameRecord(const TQLRecord& a, const TQLRecord& b)
{
    return a.ID == b.ID && a.PicData == b.PicData;
}

struct NewID {
    int row;
    int id;
};

// Accepted without a message, with every row drawn and rows 0..count-1 as in
// the original, except that row newPicture (when set) may hold another picture
// and row newID (when set) holds another ID.
testing::AssertionResult Accepted(const Loaded& loaded, int count, LoadStop stop,
                                  std::optional<int> newPicture = {},
                                  std::optional<NewID> newID = {})
{
    const Base& base = SavedBase();
    if (!loaded.ok || !loaded.messages.texts.isEmpty())
        return testing::AssertionFailure() << "refused";
    if (loaded.records.Count() != count || loaded.report.stop != stop)
        return testing::AssertionFailure()
               << loaded.records.Count() << " records and stop " << int(loaded.report.stop)
               << ", expected " << count << " and " << int(stop);
    for (int row = 0; row < count; ++row) {
        const TQLRecord& got = loaded.records.Record(row);
        const TQLRecord& was = base.records.Record(row);
        if (!Drawn(got))
            return testing::AssertionFailure() << "row " << row << " not drawn as stored";
        const int id = newID && newID->row == row ? newID->id : was.ID;
        if (got.ID != id || (newPicture != row && got.PicData != was.PicData))
            return testing::AssertionFailure() << "row " << row << " differs";
    }
    return testing::AssertionSuccess();
}

// The outcome a truncation to `size` bytes must have.
testing::AssertionResult CheckTruncated(const Loaded& loaded, qint64 size)
{
    const Base& base = SavedBase();
    if (size < 14)
        return Refused(loaded, kMessageNotV2);
    if (size < 24)
        return Refused(loaded, nullptr);
    int complete = 0;
    while (complete < int(base.ends.size()) && base.ends[std::size_t(complete)] <= size)
        ++complete;
    const qint64 end = complete == 0 ? 24 : base.ends[std::size_t(complete - 1)];
    const LoadStop stop = size == end       ? LoadStop::EndOfFile
                          : size - end <= 4 ? LoadStop::BytesLeftOver
                                            : LoadStop::RunsPastEnd;
    if (loaded.blockIDs != base.blockIDs)
        return testing::AssertionFailure() << "block list";
    return Accepted(loaded, complete, stop);
}

// The outcome a change of the byte at pos must have in the file `damaged`.
testing::AssertionResult CheckChanged(const Loaded& loaded, const QByteArray& damaged, qint64 pos)
{
    const Base& base = SavedBase();
    const int all = base.records.Count();
    if (damaged == base.bytes)
        return Accepted(loaded, all, LoadStop::EndOfFile);
    if (pos < 4)
        return Refused(loaded, kMessageNotCompressed);
    if (pos < 24) {
        BlockList ids = base.blockIDs;
        const int entry = int(pos - 4) / 2;
        ids[std::size_t(entry)] = std::uint16_t(ReadWord(damaged, 4 + 2 * entry));
        if (loaded.blockIDs != ids)
            return testing::AssertionFailure() << "block list entry " << entry;
        return Accepted(loaded, all, LoadStop::EndOfFile);
    }
    if (loaded.blockIDs != base.blockIDs)
        return testing::AssertionFailure() << "block list";
    int k = 0;
    while (base.ends[std::size_t(k)] <= pos)
        ++k;
    const qint64 start = base.starts[std::size_t(k)];
    const qint64 inRecord = pos - start;
    if (inRecord >= 2 && inRecord < 4) // the ID: everything else still reads
        return Accepted(loaded, all, LoadStop::EndOfFile, {},
                        NewID{k, ReadWord(damaged, start + 2)});

    const auto endsAtK = [&](LoadStop stop) {
        testing::AssertionResult result = Accepted(loaded, k, stop);
        if (result && loaded.report.stopOffset != start)
            return testing::AssertionFailure() << "stopped at " << loaded.report.stopOffset;
        return result;
    };
    if (inRecord < 2) { // the length word
        const int length = ReadWord(damaged, start);
        if (start + 2 + length > damaged.size())
            return endsAtK(LoadStop::RunsPastEnd);
        if (length < 2 || length > kMaxLengthWord)
            return endsAtK(LoadStop::BadLength);
        if (loaded.records.Count() <= k)
            return endsAtK(LoadStop::BadBlock);
        // The shifted block still expanded: row k keeps its ID; what the reader
        // finds behind it is no longer the original layout.
        if (loaded.records.Record(k).ID != base.records.Record(k).ID)
            return testing::AssertionFailure() << "row " << k << " ID";
        for (int row = 0; row < k; ++row)
            if (!SameRecord(loaded.records.Record(row), base.records.Record(row)))
                return testing::AssertionFailure() << "row " << row << " differs";
        return testing::AssertionSuccess();
    }
    if (loaded.records.Count() == k) // the block
        return endsAtK(LoadStop::BadBlock);
    return Accepted(loaded, all, LoadStop::EndOfFile, k);
}

enum class Damage { Truncate, FlipEachBit, EachByteZero, EachByteFF };

struct Variant {
    QByteArray bytes;
    qint64 pos;
};

// Every damaged copy of kind `damage`.
std::vector<Variant> Variants(Damage damage)
{
    const QByteArray& bytes = SavedBase().bytes;
    std::vector<Variant> out;
    for (qint64 pos = 0; pos < bytes.size(); ++pos) {
        QByteArray copy = bytes;
        switch (damage) {
        case Damage::Truncate:
            out.push_back({bytes.left(pos), pos});
            break;
        case Damage::FlipEachBit:
            for (int bit = 0; bit < 8; ++bit) {
                copy[pos] = char(bytes[pos] ^ (1 << bit));
                out.push_back({copy, pos});
            }
            break;
        case Damage::EachByteZero:
        case Damage::EachByteFF:
            copy[pos] = damage == Damage::EachByteZero ? '\0' : '\xFF';
            out.push_back({copy, pos});
            break;
        }
    }
    return out;
}

std::string DamageName(const testing::TestParamInfo<Damage>& info)
{
    switch (info.param) {
    case Damage::Truncate:
        return "EveryTruncation";
    case Damage::FlipEachBit:
        return "EverySingleBitFlip";
    case Damage::EachByteZero:
        return "EveryByteSetToZero";
    case Damage::EachByteFF:
        return "EveryByteSetToFF";
    }
    return "Unknown";
}

// Every sweep is over the base of four records: a base that failed to save
// would leave nothing to damage, and each sweep would pass on nothing.
class DamagedBase : public testing::TestWithParam<Damage> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SavedBase().starts.size(), 4u) << "the base to damage was not saved whole";
        ASSERT_EQ(SavedBase().ends.back(), SavedBase().bytes.size());
    }
};

} // namespace

TEST(DamagedBase, TheUndamagedBaseHasEveryRecord)
{
    ASSERT_EQ(SavedBase().starts.size(), 4u);
    EXPECT_TRUE(Accepted(*LoadBytes(SavedBase().bytes), 4, LoadStop::EndOfFile));
}

TEST_P(DamagedBase, LoadsAsTheReadingRulesSay)
{
    int failures = 0;
    for (const Variant& variant : Variants(GetParam())) {
        const auto loaded = LoadBytes(variant.bytes);
        const testing::AssertionResult result =
            GetParam() == Damage::Truncate ? CheckTruncated(*loaded, variant.pos)
                                           : CheckChanged(*loaded, variant.bytes, variant.pos);
        EXPECT_TRUE(result) << "damage at byte " << variant.pos;
        if (!result && ++failures == 5)
            break; // the first few say enough
    }
}

INSTANTIATE_TEST_SUITE_P(Sweeps, DamagedBase,
                         testing::Values(Damage::Truncate, Damage::FlipEachBit,
                                         Damage::EachByteZero, Damage::EachByteFF),
                         DamageName);
