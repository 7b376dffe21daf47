// Reads that come up short: a file that shrinks or a device that fails after
// the reader has taken its size. Whatever byte the reading stops at, the
// reader returns false without a message, and the rows it added are the
// records before that byte.
#include "basebytes.h"
#include "basefile.h"
#include "oldbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Claims the whole of its bytes as its size but hands out only the first
// `room`, then fails, as a file cut behind the reader's back does.
class ShortDevice : public QIODevice {
public:
    ShortDevice(QByteArray bytes, qint64 room) : mBytes(std::move(bytes)), mRoom(room)
    {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return mBytes.size(); }

protected:
    qint64 readData(char* data, qint64 length) override
    {
        const qint64 n = std::min(length, mRoom - pos());
        if (n <= 0) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        std::memcpy(data, mBytes.constData() + pos(), std::size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray mBytes;
    qint64 mRoom;
};

QByteArray ThreeRecordBase()
{
    return Header({2, 1}) + RecordBytes(10, Block(PartlyRandomPicture(300, 11))) +
           RecordBytes(20, Block(PartlyRandomPicture(0, 12))) +
           RecordBytes(30, Block(PartlyRandomPicture(90, 13)));
}

} // namespace

TEST(ShortRead, BaseReadStoppingAtAnyByteGivesFalseWithoutAMessage)
{
    const QByteArray bytes = ThreeRecordBase();
    const int ids[] = {10, 20, 30};
    for (qint64 room = 0; room <= bytes.size(); ++room) {
        SCOPED_TRACE(room);
        ShortDevice device(bytes, room);
        RecordVector records;
        BlockList blockIDs{};
        CapturedMessages messages;
        const bool loaded = LoadBase(device, records, blockIDs, messages);
        EXPECT_EQ(loaded, room == bytes.size());
        EXPECT_TRUE(messages.texts.isEmpty());
        ASSERT_LE(records.Count(), 3);
        for (int row = 0; row < records.Count(); ++row)
            EXPECT_EQ(records.Record(row).ID, ids[row]);
    }
}

TEST(ShortRead, OldBaseReadStoppingAtAnyStageGivesFalseWithoutAMessage)
{
    QByteArray bytes(kOldBaseWithBlockListSize, '\x01');
    for (qint64 room : {qint64(0), qint64(1), qint64(49), qint64(50), qint64(7000),
                        kOldBaseSize - 1, kOldBaseSize, kOldBaseWithBlockListSize - 1}) {
        SCOPED_TRACE(room);
        ShortDevice device(bytes, room);
        RecordVector records;
        BlockList blockIDs{};
        CapturedMessages messages;
        EXPECT_FALSE(ImportOldBase(device, records, blockIDs, messages));
        EXPECT_TRUE(messages.texts.isEmpty());
    }
    ShortDevice whole(bytes, bytes.size());
    RecordVector records;
    BlockList blockIDs{};
    CapturedMessages messages;
    EXPECT_TRUE(ImportOldBase(whole, records, blockIDs, messages));
    EXPECT_EQ(records.Count(), kOldSlotCount);
}
