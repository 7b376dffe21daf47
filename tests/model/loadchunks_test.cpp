// The reader takes a base's bytes from a window it fills a large read at a
// time. Records that straddle a window's end, devices that hand out fewer
// bytes a call than asked, and reads that fail part-way must all give what
// reading record by record gives.
#include "basebytes.h"
#include "baseread.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Hands out at most chunk bytes a read call, and fails every read that would
// reach byte failAt or beyond.
class ChunkedDevice final : public QIODevice {
public:
    ChunkedDevice(QByteArray bytes, qint64 chunk, qint64 failAt)
        : mBytes(std::move(bytes)), mChunk(chunk), mFailAt(failAt)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return mBytes.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 at = pos();
        const qint64 count = std::min({maxSize, mChunk, mBytes.size() - at});
        if (at + count > mFailAt)
            return -1;
        std::memcpy(data, mBytes.constData() + at, std::size_t(count));
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray mBytes;
    qint64 mChunk;
    qint64 mFailAt;
};

struct Base {
    QByteArray bytes;
    std::vector<PackedPicture> pictures;
};

// More than three windows of records of many lengths, so that window ends
// fall at many places inside records, and past the writer's size limit,
// which the reader does not apply.
const Base& LongBase()
{
    static const Base base = [] {
        Base b;
        b.bytes = Header({4, 2});
        for (int i = 0; b.bytes.size() < 200 * 1024; ++i) {
            b.pictures.push_back(PartlyRandomPicture((i * 37) % 601, unsigned(i)));
            b.bytes += RecordBytes(i, Block(b.pictures.back()));
        }
        return b;
    }();
    return base;
}

std::unique_ptr<Loaded> LoadFrom(QIODevice& device)
{
    auto loaded = std::make_unique<Loaded>();
    LoadInto(*loaded, device);
    return loaded;
}

void ExpectWholeBase(const Loaded& outcome, const Base& base)
{
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.report.stop, LoadStop::EndOfFile);
    EXPECT_EQ(outcome.blockIDs, (BlockList{4, 2}));
    ASSERT_EQ(outcome.records.Count(), int(base.pictures.size()));
    for (int row = 0; row < outcome.records.Count(); ++row) {
        ASSERT_EQ(outcome.records.Record(row).ID, row);
        ASSERT_EQ(outcome.records.Record(row).PicData, base.pictures[std::size_t(row)])
            << "row " << row;
    }
}

} // namespace

TEST(LoadInChunks, EveryRecordOfABaseLongerThanSeveralWindows)
{
    const Base& base = LongBase();
    for (qint64 chunk : {qint64(1), qint64(5), qint64(4093), qint64(1) << 30}) {
        ChunkedDevice device(base.bytes, chunk, base.bytes.size());
        ExpectWholeBase(*LoadFrom(device), base);
    }
}

TEST(LoadInChunks, AReadThatFailsBeforeTheEndFailsTheLoad)
{
    const Base& base = LongBase();
    const qint64 size = base.bytes.size();
    for (qint64 failAt : {qint64(0), qint64(3), qint64(23), qint64(24), qint64(25),
                          qint64(64 * 1024 - 1), qint64(64 * 1024), size / 2, size - 1}) {
        for (qint64 chunk : {qint64(7), qint64(1) << 30}) {
            ChunkedDevice device(base.bytes, chunk, failAt);
            EXPECT_FALSE(LoadFrom(device)->ok) << "fail at " << failAt << ", chunk " << chunk;
        }
    }
}

TEST(LoadInChunks, ThePathLoadReadsTheSameAsTheDeviceLoad)
{
    const Base& base = LongBase();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(base.bytes), base.bytes.size());
    file.close();
    Loaded outcome;
    QString fileName;
    outcome.ok = LoadBase(path, outcome.records, outcome.blockIDs, fileName, outcome.messages,
                          &outcome.report);
    ExpectWholeBase(outcome, base);
    EXPECT_EQ(fileName, path);
}
