// The compressed base file: what the reader accepts, where it stops, and what
// the writer puts down, including the size limit. Saves that fail are in
// hardening/failedsave_test.cpp.
#include "basebytes.h"
#include "baseread.h"
#include "blocklengths.h"
#include "savelayout.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

PackedPicture Uniform(std::uint8_t byte)
{
    PackedPicture p;
    p.fill(byte);
    return p;
}

// Holds repeated values and zeros between them, so a list that was tidied differs from one kept as
// stored.
const BlockList kStoredIDs = {5, 0, 3, 5, 0, 7, 3, 0, 0, 1};
const PackedPicture kPictureA = PartlyRandomPicture(600, 1);
// 0x1B is 00 01 10 11 in binary, so at two bits a pixel each group of four pixels runs through the
// values 0 to 3. That is why pixel 0 is expected black and pixel 3 white below.
const PackedPicture kPictureB = Uniform(0x1B);

// A base with records of IDs 7 and 0 (pictures A and B).
QByteArray TwoRecordBase()
{
    // The IDs run downwards and include 0, so a reader that sorted records or took ID 0 for an
    // empty entry would fail the tests.
    return Header(kStoredIDs) + RecordBytes(7, Block(kPictureA)) + RecordBytes(0, Block(kPictureB));
}

} // namespace

// The refusal depends on how much of the 24-byte header is there. Below 14 bytes the size alone is
// reported, from 14 on the magic is compared, and a right magic with fewer than 24 bytes is
// refused silently.
TEST(LoadBase, ShortFilesAndWrongMagicAreRefusedBeforeAnythingIsTouched)
{
    const BlockList before = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    struct Case {
        QByteArray bytes;
        const char* message; // nullptr: refused without a message
    };
    std::vector<Case> cases;
    for (int size = 0; size < 14; ++size)
        cases.push_back({TwoRecordBase().left(size), kMessageNotV2});
    cases.push_back({QByteArray("QLN\1", 4) + TwoRecordBase().mid(4), kMessageNotCompressed});
    // The explicit length keeps the zero byte. Without it the array would end at three bytes and
    // everything behind it would move up by one.
    cases.push_back({QByteArray("qln\0", 4) + TwoRecordBase().mid(4), kMessageNotCompressed});
    cases.push_back({QByteArray(14, 'x'), kMessageNotCompressed});
    for (int size = 14; size < 24; ++size)
        cases.push_back({TwoRecordBase().left(size), nullptr});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        const auto loaded = LoadBytes(c.bytes, before);
        EXPECT_FALSE(loaded->ok);
        EXPECT_EQ(loaded->records.Count(), 0);
        if (c.message) {
            EXPECT_EQ(loaded->messages.texts, QStringList{QString::fromLatin1(c.message)});
            EXPECT_EQ(loaded->blockIDs, before);
        } else {
            // The block list is not compared here, so the test leaves open what a header cut
            // inside the list does to it.
            EXPECT_TRUE(loaded->messages.texts.isEmpty());
        }
    }
}

// A file that ends right behind its 24 header bytes is a whole base, not a damaged one.
TEST(LoadBase, HeaderOnlyGivesNoRecordsAndTheBlockListAsStored)
{
    const auto loaded = LoadBytes(Header(kStoredIDs));
    EXPECT_TRUE(loaded->ok);
    EXPECT_EQ(loaded->records.Count(), 0);
    EXPECT_EQ(loaded->blockIDs, kStoredIDs); // a load never tidies
    EXPECT_EQ(loaded->report.stop, LoadStop::EndOfFile);
}

// PicData is the packed copy and Pixel reads the unpacked one, so both are checked. The width is
// asserted first because the pixel checks mean nothing unless the picture was unpacked.
TEST(LoadBase, RecordsComeBackWithTheirIDsAndPicturesInBothCopies)
{
    const auto loaded = LoadBytes(TwoRecordBase());
    ASSERT_TRUE(loaded->ok);
    EXPECT_EQ(loaded->IDs(), (std::vector<int>{7, 0}));
    EXPECT_EQ(loaded->records.Record(0).PicData, kPictureA);
    EXPECT_EQ(loaded->records.Record(1).PicData, kPictureB);
    const TQLRecord& b = loaded->records.Record(1);
    ASSERT_EQ(b.Width(), 48);
    EXPECT_EQ(b.Pixel(0, 0), clBlack);
    EXPECT_EQ(b.Pixel(3, 0), clWhite);
    EXPECT_TRUE(loaded->messages.texts.isEmpty());
}

// One kind of damage and the stop reason it must give; the name becomes the test's suffix.
struct StopCase {
    const char* name;
    QByteArray tail; // what follows two good records
    LoadStop stop;
};

class LoadStops : public testing::TestWithParam<StopCase> {};

// Damage behind good records ends the load as a success with the records
// before it, without a message.
TEST_P(LoadStops, DamageEndsTheLoadWithTheRecordsBeforeIt)
{
    const StopCase& c = GetParam();
    const QByteArray good = TwoRecordBase();
    // A good record behind the damage must not be read either.
    const QByteArray after =
        c.stop == LoadStop::BytesLeftOver ? QByteArray() : RecordBytes(9, Block(kPictureB));
    // Nothing follows the left-over bytes, because more bytes would turn them into the start of a
    // longer record and change the stop reason.
    const auto loaded = LoadBytes(good + c.tail + after);
    EXPECT_TRUE(loaded->ok);
    EXPECT_EQ(loaded->IDs(), (std::vector<int>{7, 0}));
    EXPECT_EQ(loaded->report.stop, c.stop);
    // The offset is where the damaged record begins, not the place inside it where the damage
    // shows.
    EXPECT_EQ(loaded->report.stopOffset, good.size());
    EXPECT_TRUE(loaded->messages.texts.isEmpty());
}

// Writes a record's first four bytes without a block. The length counts the two ID bytes and the
// block but not itself, so a 10-byte block needs length 12.
QByteArray LengthWord(int length, int id = 1)
{
    QByteArray out;
    PutU16(out, length);
    PutU16(out, id);
    return out;
}

// Four left-over bytes are too few for a record, whatever length they spell. 0xFFFF is also over
// 1202 yet must report RunsPastEnd, so that check comes before the range check. The 1203 case
// therefore brings its full 1201 block bytes, to fit in the file and fail on length alone. Lengths
// 0 and 1 cannot hold the ID; length 2 can, but leaves an empty block.
INSTANTIATE_TEST_SUITE_P(
    Tails, LoadStops,
    testing::Values(
        StopCase{"OneByteLeft", QByteArray(1, '\x05'), LoadStop::BytesLeftOver},
        StopCase{"FourBytesLeft", QByteArray(4, '\x05'), LoadStop::BytesLeftOver},
        StopCase{"RunsPastEnd", LengthWord(0xFFFF), LoadStop::RunsPastEnd},
        StopCase{"LengthZero", LengthWord(0), LoadStop::BadLength},
        StopCase{"LengthOne", LengthWord(1), LoadStop::BadLength},
        StopCase{"LengthOver1202", LengthWord(1203) + QByteArray(1201, '\0'), LoadStop::BadLength},
        StopCase{"IdOnly", LengthWord(2), LoadStop::BadBlock},
        StopCase{"GarbageBlock", LengthWord(12) + QByteArray(10, '\x7F'), LoadStop::BadBlock},
        StopCase{"EndMarkerOnly", LengthWord(5) + QByteArray("\x11\0\0", 3), LoadStop::BadBlock}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadBase, RecordEndingExactlyAtTheEndIsRead)
{
    // The last record is cut one byte short, then kept whole.
    const QByteArray whole = TwoRecordBase();
    // The second record's length now reaches one byte past the end, so only the first record
    // counts.
    EXPECT_EQ(LoadBytes(whole.chopped(1))->records.Count(), 1);
    EXPECT_EQ(LoadBytes(whole)->records.Count(), 2);
}

TEST(LoadBase, LongestAcceptedBlockFillsTheScratchBuffer)
{
    // A valid block padded to 1200 bytes with trailing garbage does not
    // expand, but is read whole without running over the buffer.
    QByteArray block = Block(kPictureA);
    // 1200 block bytes and two ID bytes make 1202, the highest length the reader takes.
    block.append(QByteArray(1200 - block.size(), '\0'));
    const auto loaded = LoadBytes(Header() + RecordBytes(1, block));
    EXPECT_TRUE(loaded->ok);
    // Even when the very first record is bad, the load succeeds, with no records.
    EXPECT_EQ(loaded->records.Count(), 0);
    EXPECT_EQ(loaded->report.stop, LoadStop::BadBlock);
}

// The block expands to only 300 of the 600 picture bytes and is still accepted. A row of 48 pixels
// at two bits takes 12 bytes, so 300 / 12 = 25 rows are filled, numbers 0 to 24, and row 25 is the
// first one left black.
TEST(LoadBase, ShortBlockLeavesTheRestOfThePictureBlack)
{
    const auto loaded = LoadBytes(Header() + RecordBytes(3, RawBlock(QByteArray(300, '\xFF'))));
    ASSERT_TRUE(loaded->ok);
    ASSERT_EQ(loaded->records.Count(), 1);
    const TQLRecord& record = loaded->records.Record(0);
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(record.PicData[std::size_t(i)], i < 300 ? 0xFF : 0x00) << i;
    EXPECT_EQ(record.Pixel(47, 24), clWhite); // 300 bytes are the top 25 rows
    EXPECT_EQ(record.Pixel(0, 25), clBlack);
}

// A load does not clear the list it is given: row 99 stays first. An old base import puts its
// records ahead instead.
TEST(LoadBase, RowsAreAddedAfterExistingOnes)
{
    QByteArray bytes = TwoRecordBase();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Loaded loaded;
    loaded.records.Append(MakeRecord(99, kPictureB));
    LoadInto(loaded, buffer);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.IDs(), (std::vector<int>{99, 7, 0}));
}

// SaveBase tidies the caller's list in place, and the file holds that same tidied list.
TEST(SaveBase, EmptyListWritesTheHeaderWithTheTidiedBlockList)
{
    RecordVector records;
    BlockList ids = kStoredIDs;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(SaveBase(buffer, records, ids));
    const BlockList tidied = {1, 3, 5, 7, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ids, tidied);
    EXPECT_EQ(bytes, Header(tidied));
}

// Uses the lowest and highest 16-bit ID and repeats ID 0, since records are told apart by their
// row and equal IDs must not be merged.
TEST(SaveBase, SaveThenLoadGivesTheSameRecordsInOrder)
{
    RecordVector records;
    records.Append(MakeRecord(0, kPictureA));
    records.Append(MakeRecord(65535, kPictureB));
    records.Append(MakeRecord(0, kPictureB));
    records.Append(MakeRecord(42, PartlyRandomPicture(300, 9)));
    SaveReport report;
    const auto loaded = LoadBytes(SavedBytes(records, kStoredIDs, &report));
    ASSERT_TRUE(loaded->ok);
    EXPECT_EQ(report.written, 4);
    EXPECT_EQ(report.leftOut, 0);
    ASSERT_EQ(loaded->records.Count(), records.Count());
    for (int row = 0; row < records.Count(); ++row) {
        EXPECT_EQ(loaded->records.Record(row).ID, records.Record(row).ID);
        EXPECT_EQ(loaded->records.Record(row).PicData, records.Record(row).PicData);
    }
    EXPECT_EQ(loaded->blockIDs, (BlockList{1, 3, 5, 7, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(loaded->report.stop, LoadStop::EndOfFile);
}

// The parameter is the length word of the record that begins at the limit test's last free place.
class SizeLimit : public testing::TestWithParam<int> {};

// A record beginning at 65,000: with L = 536 it ends the file at 65,538; with
// L = 537 it is left out, and so is the small record after it that would fit.
TEST_P(SizeLimit, FirstRecordPastTheLimitEndsTheFile)
{
    const int lengthWord = GetParam();
    RecordVector records;
    // The fillers must end at exactly 65,000 bytes, or the sums below do not hold.
    ASSERT_TRUE(FillTo(records, 65000));
    const int fillers = records.Count();
    // The length word includes the two ID bytes, so 536 asks for a 534-byte block. There may be no
    // picture for a given length, hence the check.
    const auto last = Lengths().WithBlockLength(lengthWord - 2);
    ASSERT_TRUE(last);
    records.Append(MakeRecord(500, *last));
    PackedPicture white;
    white.fill(0xFF);
    records.Append(MakeRecord(501, white));

    SaveReport report;
    const QByteArray bytes = SavedBytes(records, {}, &report);
    const bool fits = lengthWord <= 536;
    // The record takes its length word as well: 65,000 + 2 + 536 = 65,538.
    EXPECT_EQ(bytes.size(), fits ? 65538 : 65000);
    EXPECT_EQ(report.written, fits ? fillers + 1 : fillers);
    EXPECT_EQ(report.leftOut, fits ? 1 : 2);
    // Rows count from 0, so row number fillers is the tested record and fillers + 1 is the white
    // one behind it.
    EXPECT_EQ(report.firstLeftOut, fits ? fillers + 1 : fillers);
    const auto loaded = LoadBytes(bytes);
    EXPECT_TRUE(loaded->ok);
    EXPECT_EQ(loaded->records.Count(), report.written);
}

INSTANTIATE_TEST_SUITE_P(LengthWords, SizeLimit, testing::Values(536, 537));

// Saves through a symbolic link. The link's target gets the new bytes and keeps its permissions,
// while the bound name is the path as given, not the target's.
TEST(SaveBase, PathSaveReplacesTheFileAndBindsTheName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set1.bin"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Longer than a save may be, so old bytes left behind the new ones would show in the
        // comparison.
        old.write(QByteArray(70000, 'x'));
        old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }
    const QString link = dir.filePath(QStringLiteral("link.bin"));
    ASSERT_TRUE(QFile::link(path, link));

    RecordVector records;
    records.Append(MakeRecord(7, kPictureA));
    BlockList ids = kStoredIDs;
    QString fileName = QStringLiteral("before.bin");
    ASSERT_TRUE(SaveBase(link, records, ids, fileName));
    EXPECT_EQ(fileName, link);
    EXPECT_EQ(FileBytes(path), SavedBytes(records, kStoredIDs));
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays a link";
    // Leaves out the user bits (0x0700), which describe the current user's access and were not set
    // by the test.
    const auto ownerGroupOther = QFileDevice::Permissions(0x7077);
    EXPECT_EQ(QFile::permissions(path) & ownerGroupOther,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // Only the base and the link may remain; hidden files are listed too, so that a leftover
    // temporary file is counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(LoadBase, PathLoadBindsTheNameOnlyOnSuccess)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.bin"));
    const QString bad = dir.filePath(QStringLiteral("bad.bin"));
    for (const auto& [path, bytes] :
         {std::pair{good, TwoRecordBase()}, std::pair{bad, QByteArray("nonsense, not a base")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    RecordVector records;
    BlockList ids{};
    CapturedMessages messages;
    QString fileName;
    // The text has 20 bytes, enough to reach the magic check, and gives the one message counted
    // below.
    EXPECT_FALSE(LoadBase(bad, records, ids, fileName, messages));
    EXPECT_TRUE(fileName.isEmpty());
    EXPECT_FALSE(
        LoadBase(dir.filePath(QStringLiteral("missing.bin")), records, ids, fileName, messages));
    EXPECT_EQ(messages.texts.size(), 1) << "a missing file gives no message";
    EXPECT_TRUE(LoadBase(good, records, ids, fileName, messages));
    EXPECT_EQ(fileName, good);
    // Exactly the good file's two records, so the two failed loads added none.
    EXPECT_EQ(records.Count(), 2);
}

// The layout kept as single blocks change is the layout of the same lengths
// worked out from scratch: for none, for bases that fit and bases past the
// limit, with every kind of change moving the limit both ways.
TEST(SaveLayoutSums, EqualsTheLayoutWorkedOutAfreshAsBlocksChange)
{
    // A fixed seed gives the same lengths and changes on each run, so a failure can be repeated.
    std::mt19937 random(3);
    for (const int count : {0, 1, 2, 7, 64, 100, 120, 4367}) {
        std::vector<int> lengths;
        // 64 rows of 500 to 1199 come to about 54,000 on average, under the limit; 100 rows come
        // to about 85,000, past it, as do 4367 rows of 10 to 29.
        for (int row = 0; row < count; ++row)
            lengths.push_back(count > 200 ? 10 + int(random() % 20) : 500 + int(random() % 700));
        // Captures the lengths by reference, so each call sees the changes made since.
        const auto afresh = [&lengths] {
            return LayOutSave(int(lengths.size()),
                              [&lengths](int row) { return lengths[std::size_t(row)]; });
        };
        SaveLayoutSums sums;
        sums.Assign(lengths);
        EXPECT_EQ(sums.Layout(), afresh()) << count << " rows";
        // The test for count also keeps the remainder below from dividing by zero when there are
        // no rows.
        for (int change = 0; change < 50 && count > 0; ++change) {
            const int row = int(random() % unsigned(count));
            lengths[std::size_t(row)] = 1 + int(random() % 1202);
            sums.SetLength(row, lengths[std::size_t(row)]);
            ASSERT_EQ(sums.Layout(), afresh()) << count << " rows, change " << change;
        }
    }
}
