// The old uncompressed base: its two sizes, the slot order and the block list.
#include "basebytes.h"
#include "baseread.h"

#include <gtest/gtest.h>

namespace {

// Has a repeated 4, zeros in the middle and a value in the last entry, so tidying or a list cut
// short would be noticed.
const BlockList kStored = {4, 4, 0, 9, 1, 0, 0, 0, 0, 2};

} // namespace

// The two accepted sizes are 15050, which is 50 bytes of IDs and 25 pictures of 600, and 15070,
// which adds the 20-byte block list. The sizes tried lie one byte either side of each.
TEST(ImportOldBase, AnyOtherSizeIsRefusedBeforeAnythingIsTouched)
{
    const BlockList before = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    const QByteArray full = OldBaseBytes({{0, 1}}, &kStored);
    for (int size : {15049, 15051, 15069, 15071, 0, 24}) {
        // Shorter sizes are cut from the full base; 15071 is longer than it and gets one zero byte
        // added.
        const auto imported =
            ImportBytes(full.left(size) + QByteArray(std::max(0, size - 15070), '\0'), before);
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
    const auto longer = ImportBytes(OldBaseBytes({}, &kStored), before);
    EXPECT_TRUE(longer->ok);
    EXPECT_EQ(longer->blockIDs, kStored) << "as stored, not tidied";
    EXPECT_EQ(longer->records.Count(), 0);

    const auto shorter = ImportBytes(OldBaseBytes({}), before);
    EXPECT_TRUE(shorter->ok);
    // The shorter form has no list, so the caller's nines must be replaced by zeros, not kept.
    EXPECT_EQ(shorter->blockIDs, BlockList{});
    EXPECT_TRUE(shorter->messages.texts.isEmpty());
}

// Slots are given out of order and ID 30 twice, to show that rows follow the slots and equal IDs
// both stay. Slot 24 is the last: its picture starts at 50 + 600 x 24 = 14450 and ends at 15050.
TEST(ImportOldBase, NonEmptySlotsBecomeRecordsInSlotOrder)
{
    const auto imported = ImportBytes(OldBaseBytes({{7, 70}, {3, 30}, {24, 30}}));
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
    QByteArray bytes = OldBaseBytes({{0, 5}, {1, 6}});
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Loaded imported;
    imported.records.Append(MakeRecord(99, SlotPicture(0)));
    ImportInto(imported, buffer);
    ASSERT_TRUE(imported.ok);
    EXPECT_EQ(imported.IDs(), (std::vector<int>{5, 6, 99}));
}

// The import goes by size alone and does not look at the magic.
TEST(ImportOldBase, CompressedBaseOfTheRightSizeIsReadAsOldBase)
{
    QByteArray bytes = Header({1, 2}) + RecordBytes(3, Block(SlotPicture(1)));
    bytes.append(QByteArray(15050 - bytes.size(), '\0'));
    const auto imported = ImportBytes(bytes);
    EXPECT_TRUE(imported->ok);
    // Slot 0's ID is the magic's first two bytes, "QL".
    ASSERT_GE(imported->records.Count(), 1);
    // IDs are stored low byte first: 'Q' is 0x51 and 'L' is 0x4C, which gives 0x4C51.
    EXPECT_EQ(imported->records.Record(0).ID, 0x4C51);
}

TEST(ImportOldBase, ImportThenSaveWritesTheSameRecordsCompressed)
{
    const auto imported = ImportBytes(OldBaseBytes({{2, 20}, {5, 50}}, &kStored));
    ASSERT_TRUE(imported->ok);
    const auto reloaded = LoadBytes(SavedBytes(imported->records, imported->blockIDs));
    ASSERT_TRUE(reloaded->ok);
    EXPECT_EQ(reloaded->IDs(), (std::vector<int>{20, 50}));
    ASSERT_EQ(reloaded->records.Count(), 2);
    EXPECT_EQ(reloaded->records.Record(0).PicData, SlotPicture(2));
    EXPECT_EQ(reloaded->records.Record(1).PicData, SlotPicture(5));
    // The import kept the list as stored; it was the save that tidied it.
    EXPECT_EQ(reloaded->blockIDs, (BlockList{1, 2, 4, 9, 0, 0, 0, 0, 0, 0}));
}
