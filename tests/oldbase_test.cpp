// The old uncompressed base: its two sizes, the slot order and the block list.
#include "basebytes.h"
#include "basefile.h"
#include "oldbase.h"

#include <gtest/gtest.h>

namespace {

// Builds old uncompressed bases in memory, runs ImportOldBase on them and checks the records,
// block list and messages that come back. An old base here is 25 two-byte slot IDs, then 25
// pictures of 600 bytes, 15050 bytes in all, with an optional block list of 20 more. OldBase
// writes those bytes and Import reads them through a buffer. Picture checks call SlotPicture again
// with the same slot number, so it must give the same picture each time.
PackedPicture SlotPicture(int slot)
{
    return PartlyRandomPicture(600, unsigned(100 + slot));
}

// An old base with the given slot IDs (the rest 0); every slot has a picture.
QByteArray OldBase(const std::map<int, int>& ids, const BlockList* blockIDs = nullptr)
{
    QByteArray out;
    for (int slot = 0; slot < 25; ++slot)
        PutU16(out, ids.count(slot) ? ids.at(slot) : 0);
    // Pictures are written for slots with ID 0 too, so a picture's place depends on its slot
    // alone: slot 24 starts at 50 + 600 x 24 = 14450 and ends at 15050.
    for (int slot = 0; slot < 25; ++slot) {
        const PackedPicture picture = SlotPicture(slot);
        out.append(reinterpret_cast<const char*>(picture.data()), 600);
    }
    if (blockIDs)
        for (auto id : *blockIDs)
            PutU16(out, id);
    return out;
}

struct Imported {
    bool ok = false;
    RecordVector records;
    BlockList blockIDs{};
    CapturedMessages messages;
};

// The buffer reads from the by-value copy of the bytes, which lives until the import is done.
std::unique_ptr<Imported> Import(QByteArray bytes, const BlockList& before = {})
{
    auto imported = std::make_unique<Imported>();
    // Set before the import, so a test can tell a list left alone from one overwritten with zeros.
    imported->blockIDs = before;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    imported->ok = ImportOldBase(buffer, imported->records, imported->blockIDs, imported->messages);
    return imported;
}

// Unsorted, with 4 twice and a zero between entries, so that any tidying would show.
const BlockList kStored = {4, 4, 0, 9, 1, 0, 0, 0, 0, 2};

} // namespace

TEST(ImportOldBase, AnyOtherSizeIsRefusedBeforeAnythingIsTouched)
{
    const BlockList before = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    const QByteArray full = OldBase({{0, 1}}, &kStored);
    for (int size : {15049, 15051, 15069, 15071, 0, 24}) {
        // left() cuts the shorter sizes; for 15071 it gives all 15070 bytes and one zero byte is
        // added.
        const auto imported =
            Import(full.left(size) + QByteArray(std::max(0, size - 15070), '\0'), before);
        EXPECT_FALSE(imported->ok) << size;
        EXPECT_EQ(imported->messages.texts, QStringList{QString::fromLatin1(kMessageNotOldBase)})
            << size;
        EXPECT_EQ(imported->records.Count(), 0);
        EXPECT_EQ(imported->blockIDs, before);
    }
}

TEST(ImportOldBase, BlockListFromTheLastTwentyBytesOrZeros)
{
    const BlockList before = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    const auto longer = Import(OldBase({}, &kStored), before);
    EXPECT_TRUE(longer->ok);
    EXPECT_EQ(longer->blockIDs, kStored) << "as stored, not tidied";
    EXPECT_EQ(longer->records.Count(), 0);

    // Without a stored list the nines passed in must be replaced by zeros, not kept.
    const auto shorter = Import(OldBase({}), before);
    EXPECT_TRUE(shorter->ok);
    EXPECT_EQ(shorter->blockIDs, BlockList{});
    EXPECT_TRUE(shorter->messages.texts.isEmpty());
}

TEST(ImportOldBase, NonEmptySlotsBecomeRecordsInSlotOrder)
{
    // ID 30 is used twice and slot 3 is given after slot 7: rows must follow the slots, and equal
    // IDs must both stay.
    const auto imported = Import(OldBase({{7, 70}, {3, 30}, {24, 30}}));
    ASSERT_TRUE(imported->ok);
    ASSERT_EQ(imported->records.Count(), 3);
    const int slotOfRow[] = {3, 7, 24};
    const int ids[] = {30, 70, 30};
    for (int row = 0; row < 3; ++row) {
        const TQLRecord& record = imported->records.Record(row);
        EXPECT_EQ(record.ID, ids[row]);
        EXPECT_EQ(record.PicData, SlotPicture(slotOfRow[row])) << "picture at 50 + 600 x slot";
        EXPECT_EQ(record.Width(), 48) << "unpacked for drawing";
    }
}

TEST(ImportOldBase, RecordsGoAheadOfExistingRows)
{
    // Import starts with no records, so this test makes its own call with a row already there.
    QByteArray bytes = OldBase({{0, 5}, {1, 6}});
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    RecordVector records;
    records.Append(MakeRecord(99, SlotPicture(0)));
    BlockList ids{};
    CapturedMessages messages;
    ASSERT_TRUE(ImportOldBase(buffer, records, ids, messages));
    ASSERT_EQ(records.Count(), 3);
    EXPECT_EQ(records.Record(0).ID, 5);
    EXPECT_EQ(records.Record(1).ID, 6);
    EXPECT_EQ(records.Record(2).ID, 99);
}

TEST(ImportOldBase, CompressedBaseOfTheRightSizeIsReadAsOldBase)
{
    QByteArray bytes = Header({1, 2}) + RecordBytes(3, Block(SlotPicture(1)));
    // Padded to exactly 15050 bytes, since the size alone makes it pass as an old base.
    bytes.append(QByteArray(15050 - bytes.size(), '\0'));
    const auto imported = Import(bytes);
    EXPECT_TRUE(imported->ok);
    // Slot 0's ID is the magic's first two bytes, "QL".
    ASSERT_GE(imported->records.Count(), 1);
    // The low byte comes first: Q is 0x51 and L is 0x4C, giving 0x4C51.
    EXPECT_EQ(imported->records.Record(0).ID, 0x4C51);
}

TEST(ImportOldBase, ImportThenSaveWritesTheSameRecordsCompressed)
{
    const auto imported = Import(OldBase({{2, 20}, {5, 50}}, &kStored));
    ASSERT_TRUE(imported->ok);
    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(SaveBase(out, imported->records, imported->blockIDs));

    RecordVector reloaded;
    BlockList ids{};
    CapturedMessages messages;
    QBuffer in(&saved);
    in.open(QIODevice::ReadOnly);
    ASSERT_TRUE(LoadBase(in, reloaded, ids, messages));
    ASSERT_EQ(reloaded.Count(), 2);
    EXPECT_EQ(reloaded.Record(0).ID, 20);
    EXPECT_EQ(reloaded.Record(0).PicData, SlotPicture(2));
    EXPECT_EQ(reloaded.Record(1).PicData, SlotPicture(5));
    // Unlike the import, the round trip through SaveBase and LoadBase gives a tidied list: sorted,
    // the second 4 dropped and the zeros last.
    EXPECT_EQ(ids, (BlockList{1, 2, 4, 9, 0, 0, 0, 0, 0, 0}));
}
