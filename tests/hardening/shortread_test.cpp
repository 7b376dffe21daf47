// Reads that come up short: a file that shrinks or a device that fails after
// the reader has taken its size. Whatever byte the reading stops at, the
// reader returns false without a message, and the rows it added are the
// records before that byte.
#include "basebytes.h"
#include "baseread.h"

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

// Three records behind the header, and the offset where each one ends.
struct ThreeRecords {
    QByteArray bytes = Header({2, 1});
    std::vector<qint64> ends;

    ThreeRecords()
    {
        const std::pair<int, int> rows[] = {{10, 300}, {20, 0}, {30, 90}};
        for (const auto& [id, randomBytes] : rows) {
            bytes += RecordBytes(id, Block(PartlyRandomPicture(randomBytes, unsigned(id))));
            ends.push_back(bytes.size());
        }
    }
};

} // namespace

TEST(ShortRead, BaseReadStoppingAtAnyByteGivesFalseWithoutAMessage)
{
    const ThreeRecords base;
    for (qint64 room = 0; room <= base.bytes.size(); ++room) {
        SCOPED_TRACE(room);
        ShortDevice device(base.bytes, room);
        Loaded loaded;
        LoadInto(loaded, device);
        EXPECT_EQ(loaded.ok, room == base.bytes.size());
        EXPECT_TRUE(loaded.messages.texts.isEmpty());
        // Exactly the records that end at or before the byte the reading stopped at.
        const auto whole = std::count_if(base.ends.begin(), base.ends.end(),
                                         [room](qint64 end) { return end <= room; });
        const std::vector<int> ids = {10, 20, 30};
        EXPECT_EQ(loaded.IDs(), std::vector<int>(ids.begin(), ids.begin() + whole));
    }
}

TEST(ShortRead, OldBaseReadStoppingAtAnyStageGivesFalseWithoutAMessage)
{
    const QByteArray bytes = OldBaseBytes({{0, 5}, {3, 7}, {24, 9}}, nullptr) +
                             QByteArray(kOldBaseWithBlockListSize - kOldBaseSize, '\x01');
    ASSERT_EQ(bytes.size(), kOldBaseWithBlockListSize);
    for (qint64 room : {qint64(0), qint64(1), qint64(49), qint64(50), qint64(7000),
                        kOldBaseSize - 1, kOldBaseSize, kOldBaseWithBlockListSize - 1}) {
        SCOPED_TRACE(room);
        ShortDevice device(bytes, room);
        Loaded imported;
        ImportInto(imported, device);
        EXPECT_FALSE(imported.ok);
        EXPECT_TRUE(imported.messages.texts.isEmpty());
        EXPECT_EQ(imported.records.Count(), 0) << "a part of the file gives no records";
    }
    ShortDevice whole(bytes, bytes.size());
    Loaded imported;
    ImportInto(imported, whole);
    EXPECT_TRUE(imported.ok);
    EXPECT_EQ(imported.IDs(), (std::vector<int>{5, 7, 9}));
}
