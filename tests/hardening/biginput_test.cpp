// Very large inputs. A 4 MiB base of tiny records loads in processor time
// that grows linearly with the number of records and in memory bounded per
// record; a picture file that declares a vast size is refused without being
// allocated. A check that this platform or build cannot make (no resettable
// high-water mark, no allocator hooks outside the sanitizer build) reports a
// skip with the reason, never a silent pass.
#include "basebytes.h"
#include "basefile.h"
#include "bmpbytes.h"
#include "measure.h"
#include "picturefile.h"
#include "pngbytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The smallest record the writer makes: a one-level picture, whose block is
// about a dozen bytes.
QByteArray TinyRecord(int id)
{
    static const QByteArray block = Block(PartlyRandomPicture(0, 1));
    return RecordBytes(id, block);
}

QByteArray TinyRecordBase(int count)
{
    QByteArray bytes = Header({1, 2, 3});
    bytes.reserve(24 + qsizetype(count) * TinyRecord(0).size());
    for (int i = 0; i < count; ++i)
        bytes += TinyRecord(i & 0xFFFF);
    return bytes;
}

// The two bases in files, as Open reads them: the biggest that fits in
// 4 MiB and one twenty times smaller.
class TinyRecordFiles {
public:
    TinyRecordFiles()
    {
        mBigCount = int(((4 << 20) - 24) / TinyRecord(0).size());
        mSmallCount = mBigCount / 20;
        mReady = mDir.isValid() && Write(Big(), TinyRecordBase(mBigCount)) &&
                 Write(Small(), TinyRecordBase(mSmallCount));
    }
    bool Ready() const { return mReady; }
    QString Big() const { return mDir.filePath(QStringLiteral("big.bin")); }
    QString Small() const { return mDir.filePath(QStringLiteral("small.bin")); }
    int BigCount() const { return mBigCount; }
    int SmallCount() const { return mSmallCount; }

private:
    static bool Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return bytes.size() <= (4 << 20) && file.open(QIODevice::WriteOnly) &&
               file.write(bytes) == bytes.size();
    }

    QTemporaryDir mDir;
    int mBigCount = 0;
    int mSmallCount = 0;
    bool mReady = false;
};

const TinyRecordFiles& Files()
{
    static const TinyRecordFiles files;
    return files;
}

// Processor time per record of `loads` loads of the base at path, each into
// a list of its own, all of them held until the last has loaded; 0 when a
// load failed or gave another count of records.
double NsPerRecord(const QString& path, int loads, int expected)
{
    std::vector<RecordVector> lists(static_cast<std::size_t>(loads));
    qint64 elapsed = 0;
    for (RecordVector& records : lists) {
        BlockList ids{};
        CapturedMessages messages;
        QString fileName;
        const qint64 start = ThreadCpuNs();
        const bool ok = LoadBase(path, records, ids, fileName, messages);
        elapsed += ThreadCpuNs() - start;
        if (!ok || records.Count() != expected)
            return 0;
    }
    return double(elapsed) / (double(loads) * expected);
}

class BigInput : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Files().Ready()) << "the bases could not be written";
        ASSERT_GT(Files().BigCount(), 250000) << "tiny records are " << TinyRecord(0).size();
    }
};

} // namespace

TEST_F(BigInput, FourMebibytesOfTinyRecordsLoadInLinearProcessorTime)
{
    const TinyRecordFiles& files = Files();
    // The small base is loaded twenty times, each into a list of its own and
    // all held together, so that both sides read as many records into as much
    // fresh memory: only the number of records a load holds differs.
    const auto small = [&] { return NsPerRecord(files.Small(), 20, files.SmallCount()); };
    const auto big = [&] { return NsPerRecord(files.Big(), 1, files.BigCount()); };
    // A first load is left out: it finds the code and the reader's buffers
    // not yet in place. Then rounds of both, which goes first alternating;
    // the figure is the median of the rounds' ratios.
    ASSERT_GT(NsPerRecord(files.Small(), 1, files.SmallCount()), 0);
    std::vector<double> ratios;
    for (int round = 0; round < 3; ++round) {
        const double first = round % 2 ? big() : small();
        const double second = round % 2 ? small() : big();
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        ratios.push_back(round % 2 ? first / second : second / first);
    }
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios[ratios.size() / 2];
    // A reader linear in the records costs the same per record at both sizes
    // (a ratio about 1); one whose cost grows with the square of the count
    // costs twenty times as much per record at twenty times the records.
    EXPECT_LT(median, 2.0) << "processor time per record, big base against small; rounds from "
                           << ratios.front() << " to " << ratios.back();
    RecordProperty("median_ratio_x1000", int(median * 1000));
}

namespace {

// The resident set's growth per record while the big base loads, the
// records still held; -1 when the system does not say.
qint64 ResidentBytesPerRecord(const QString& path, int expected)
{
    RecordVector records;
    BlockList ids{};
    CapturedMessages messages;
    QString fileName;
    const qint64 before = StatusBytes("VmRSS");
    const bool ok = LoadBase(path, records, ids, fileName, messages);
    const qint64 after = StatusBytes("VmRSS");
    EXPECT_TRUE(ok);
    EXPECT_EQ(records.Count(), expected);
    if (before < 0 || after < 0 || !ok || records.Count() == 0)
        return -1;
    return (after - before) / records.Count();
}

} // namespace

TEST_F(BigInput, FourMebibytesOfTinyRecordsHoldBoundedMemoryPerRecord)
{
    const qint64 perRecord = ResidentBytesPerRecord(Files().Big(), Files().BigCount());
    if (HasFailure())
        return;
    if (perRecord < 0)
        GTEST_SKIP() << "/proc/self/status gives no resident set size here";
    // A record holds its 600 bytes and a 48 x 50 bitmap of one byte a pixel.
    EXPECT_LT(perRecord, 16 * 1024) << "resident bytes per record";
    RecordProperty("bytes_per_record", int(perRecord));
}

namespace {

struct HugeCase {
    const char* name;
    QByteArray bytes;
};

std::vector<HugeCase> HugeCases()
{
    const QList<QRgb> two = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    const QByteArray scrap(64, '\x33');
    return {
        {"Bmp24", BmpFile({100000, 100000, 24, 0, {}, {}}, scrap)},
        {"Bmp24TopDown", BmpFile({100000, -100000, 24, 0, {}, {}}, scrap)},
        {"Bmp1", BmpFile({100000, 100000, 1, 0, two, {}}, scrap)},
        {"Bmp8Rle", BmpFile({100000, 100000, 8, 1, two, {}}, scrap)},
        {"Bmp32BitFields", BmpFile({100000, 100000, 32, 3, {}, {0xFF0000, 0xFF00, 0xFF}}, scrap)},
        {"Png", PngHeader(100000, 100000)},
        {"Ppm", QByteArray("P6\n100000 100000\n255\n") + scrap},
        // A GIF cannot declare more than 65,535 a side.
        {"Gif", Literal("GIF89a\xFF\xFF\xFF\xFF\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF"
                        "\x2C\x00\x00\x00\x00\x02\x00\x02\x00\x00\x02\x03\x84\x1D\x05\x00\x3B")},
    };
}

// Names the case in test output (gtest would dump its bytes, padding and all).
void PrintTo(const HugeCase& c, std::ostream* out)
{
    *out << c.name;
}

class HugePicture : public testing::TestWithParam<HugeCase> {};

std::optional<TBitmap> Read(const HugeCase& c)
{
    QByteArray bytes = c.bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadPicture(buffer);
}

} // namespace

TEST_P(HugePicture, IsRefused)
{
    EXPECT_FALSE(Read(GetParam()).has_value());
}

TEST_P(HugePicture, IsRefusedWithoutALargeAllocation)
{
    if (!kAllocationsVisible)
        GTEST_SKIP() << "every allocation is seen only in the sanitizer build";
    bool read = true;
    const std::optional<std::size_t> largest =
        LargestAllocationDuring([&] { read = Read(GetParam()).has_value(); });
    EXPECT_FALSE(read);
    ASSERT_TRUE(largest.has_value()) << "the sanitizer refused the allocation hooks";
    EXPECT_LT(*largest, std::size_t(16) << 20) << "largest allocation";
}

TEST_P(HugePicture, IsRefusedWithoutTheResidentSetGrowing)
{
    bool read = true;
    const qint64 growth = PeakGrowthDuring([&] { read = Read(GetParam()).has_value(); });
    EXPECT_FALSE(read);
    if (growth < 0)
        GTEST_SKIP() << "the kernel does not let the resident high-water mark be reset "
                        "(/proc/self/clear_refs)";
    EXPECT_LT(growth, qint64(64) << 20) << "resident set growth";
}

INSTANTIATE_TEST_SUITE_P(DeclaringVastSizes, HugePicture, testing::ValuesIn(HugeCases()),
                         [](const testing::TestParamInfo<HugeCase>& info) {
                             return std::string(info.param.name);
                         });
