// Very large inputs. A 4 MiB base of tiny records loads in time that grows
// linearly with the number of records and in memory bounded per record; a
// picture file that declares a vast size is refused at once without being
// allocated.
#include "basebytes.h"
#include "basefile.h"
#include "bmpbytes.h"
#include "measure.h"
#include "picturefile.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

struct TimedLoad {
    bool ok = false;
    int count = 0;
    double nsPerRecord = 0;
    qint64 residentGrowth = 0; // with the records still held
};

// Loads the base from a real file, as Open does.
TimedLoad LoadFromFile(const QByteArray& bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.bin"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
    }
    TimedLoad result;
    RecordVector records;
    BlockList ids{};
    CapturedMessages messages;
    QString fileName;
    const qint64 before = StatusBytes("VmRSS");
    const qint64 start = ThreadCpuNs();
    result.ok = LoadBase(path, records, ids, fileName, messages);
    const qint64 elapsed = ThreadCpuNs() - start;
    result.residentGrowth = StatusBytes("VmRSS") - before;
    result.count = records.Count();
    result.nsPerRecord = result.count ? double(elapsed) / result.count : 0;
    return result;
}

} // namespace

TEST(BigInput, FourMebibytesOfTinyRecordsLoadsInLinearTimeAndBoundedMemory)
{
    const qint64 recordSize = TinyRecord(0).size();
    const int bigCount = int(((4 << 20) - 24) / recordSize);
    ASSERT_GT(bigCount, 250000) << "tiny records are " << recordSize << " bytes";
    const int smallCount = bigCount / 20;

    // The small base is loaded once, not the best of several runs: a repeated
    // load finds its pages already in place, which the big one mostly cannot.
    const TimedLoad small = LoadFromFile(TinyRecordBase(smallCount));
    ASSERT_TRUE(small.ok);
    ASSERT_EQ(small.count, smallCount);
    const QByteArray bigBytes = TinyRecordBase(bigCount);
    ASSERT_LE(bigBytes.size(), 4 << 20);
    const TimedLoad big = LoadFromFile(bigBytes);
    ASSERT_TRUE(big.ok);
    ASSERT_EQ(big.count, bigCount);

    // Twenty times the records may cost at most four times as much processor
    // time per record: generous against cache effects, far below what a
    // reader whose cost grows faster than the file would need.
    EXPECT_LT(big.nsPerRecord, 4 * small.nsPerRecord)
        << "ns per record: " << big.nsPerRecord << " against " << small.nsPerRecord;
    // A record holds its 600 bytes and a 48 x 50 bitmap of one byte a pixel.
    const qint64 perRecord = big.residentGrowth / bigCount;
    EXPECT_LT(perRecord, 16 * 1024) << "resident bytes per record";
    RecordProperty("ns_per_record", int(big.nsPerRecord));
    RecordProperty("small_base_ns_per_record", int(small.nsPerRecord));
    RecordProperty("bytes_per_record", int(perRecord));
}

namespace {

std::uint32_t Crc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (char c : bytes) {
        crc ^= std::uint8_t(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

void PutBE32(QByteArray& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

QByteArray PngChunk(const char* type, const QByteArray& data)
{
    QByteArray out;
    PutBE32(out, std::uint32_t(data.size()));
    const QByteArray body = QByteArray(type) + data;
    out += body;
    PutBE32(out, Crc32(body));
    return out;
}

// A colour PNG that declares width x height and holds a scrap of pixel data.
QByteArray PngHeader(std::uint32_t width, std::uint32_t height)
{
    QByteArray header;
    PutBE32(header, width);
    PutBE32(header, height);
    header.append("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) +
           PngChunk("IDAT", QByteArray("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) +
           PngChunk("IEND", {});
}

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

} // namespace

TEST_P(HugePicture, IsRefusedQuicklyWithoutBeingAllocated)
{
    QByteArray bytes = GetParam().bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    bool read = true;
    QElapsedTimer timer;
    timer.start();
    const qint64 growth = PeakGrowthDuring([&] {
        const std::optional<std::size_t> largest =
            LargestAllocationDuring([&] { read = ReadPicture(buffer).has_value(); });
        EXPECT_EQ(largest.has_value(), kAllocationsVisible);
        if (largest) {
            EXPECT_LT(*largest, std::size_t(16) << 20) << "largest allocation";
        }
    });
    EXPECT_FALSE(read);
    EXPECT_LT(timer.elapsed(), 2000) << "ms";
    if (growth >= 0) {
        EXPECT_LT(growth, qint64(64) << 20) << "resident set growth";
    }
}

INSTANTIATE_TEST_SUITE_P(DeclaringVastSizes, HugePicture, testing::ValuesIn(HugeCases()),
                         [](const testing::TestParamInfo<HugeCase>& info) {
                             return std::string(info.param.name);
                         });
