// Picture files cut short, through the path Change picture takes (ReadPicture,
// then ImportPicture). Qt's bitmap reader stops at the end of the data and
// still reports success, leaving the rows it did not reach unwritten; what
// reaches ImportPicture must be fully defined all the same, with those rows
// black.
//
// Two things make an undefined row show: freed heap blocks of the image's size
// are filled with 0xAA first, so that memory nobody wrote is not the zeros a
// fresh heap happens to hold; and under valgrind's memcheck (the Valgrind test
// runs these cases so) every pixel handed on is checked for definedness. That
// check can run only there: elsewhere it reports a skip.
#include "bmpbytes.h"
#include "picturefile.h"
#include "qlrecord.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#define GLB_HAS_MEMCHECK 1
#else
#define GLB_HAS_MEMCHECK 0
#define VALGRIND_CHECK_MEM_IS_DEFINED(address, length) 0
#define RUNNING_ON_VALGRIND 0
#endif

namespace {

constexpr int kSide = 16;
constexpr int kRowsStored = 5; // whole rows in the file, then half a row

struct CutCase {
    const char* name;
    int bitsPerPixel;
    int compression;
    bool topDown;
    QByteArray whiteRow;    // one stored row of white pixels, or one RLE-coded row
    TColor white = clWhite; // what the reader makes of those pixels
};

std::vector<CutCase> CutCases()
{
    return {
        {"Rgb24", 24, 0, false, QByteArray(48, '\xFF')},
        {"Rgb24TopDown", 24, 0, true, QByteArray(48, '\xFF')},
        {"Rgb32", 32, 0, false, QByteArray("\xFF\xFF\xFF\x00", 4).repeated(kSide)},
        // Five bits a channel: Qt widens 31 to 248, not 255.
        {"Rgb16", 16, 0, false, QByteArray("\xFF\x7F", 2).repeated(kSide), 0xF8F8F8},
        {"Palette8", 8, 0, false, QByteArray(kSide, '\x01')},
        {"Palette4", 4, 0, false, QByteArray(8, '\x11')},
        {"Palette1", 1, 0, false, QByteArray("\xFF\xFF\x00\x00", 4)},
        {"Rle8", 8, 1, false, QByteArray("\x10\x01\x00\x00", 4)},
        {"Rle4", 4, 2, false, QByteArray("\x10\x11\x00\x00", 4)},
    };
}

// Five white rows and half of the sixth, then nothing: run-length data gets
// no end-of-bitmap mark.
QByteArray CutFile(const CutCase& c)
{
    const QList<QRgb> palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    QByteArray pixels = c.whiteRow.repeated(kRowsStored);
    if (c.compression == 0)
        pixels += c.whiteRow.left(c.whiteRow.size() / 2);
    const BmpLayout layout{kSide,
                           c.topDown ? -kSide : kSide,
                           c.bitsPerPixel,
                           c.compression,
                           c.bitsPerPixel <= 8 ? palette : QList<QRgb>{},
                           {}};
    return BmpFile(layout, pixels);
}

// What a source row must hold: white when it was stored whole, black when
// nothing of it was stored, either colour pixel by pixel for the half row.
enum class Row { White, Black, Either };

Row SourceRow(const CutCase& c, int y)
{
    const int stored = c.topDown ? y : kSide - 1 - y;
    return stored < kRowsStored ? Row::White : stored == kRowsStored ? Row::Either : Row::Black;
}

bool Matches(Row row, bool white)
{
    return row == Row::Either || (row == Row::White) == white;
}

// Freed heap blocks of the sizes a 16 x 16 picture takes, filled with 0xAA,
// for the reader's allocations to be handed.
void DirtyTheHeap()
{
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks;
    for (std::size_t size : {64, 128, 256, 512, 1024, 2048, 4096})
        for (int i = 0; i < 8; ++i) {
            blocks.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(size));
            std::memset(blocks.back().get(), 0xAA, size);
        }
}

// Under valgrind's memcheck, the offset of the first undefined byte + 1, or
// 0 when all are defined.
std::size_t UndefinedAt(const void* data, std::size_t size)
{
    return std::size_t(VALGRIND_CHECK_MEM_IS_DEFINED(data, size));
}

// The picture as Change picture reads it, after the heap was dirtied.
std::optional<TBitmap> ReadCut(const CutCase& c)
{
    QByteArray bytes = CutFile(c);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DirtyTheHeap();
    return ReadPicture(buffer);
}

TQLRecord Imported(TBitmap& source)
{
    TQLRecord record;
    MakeBlankRecord(record);
    ImportPicture(source, record);
    return record;
}

// Names the case in test output (gtest would dump its bytes, padding and all).
void PrintTo(const CutCase& c, std::ostream* out)
{
    *out << c.name;
}

class CutPicture : public testing::TestWithParam<CutCase> {};

} // namespace

TEST_P(CutPicture, UnreadRowsComeOutBlack)
{
    const CutCase& c = GetParam();
    std::optional<TBitmap> source = ReadCut(c);
    ASSERT_TRUE(source.has_value());
    ASSERT_EQ(source->Width(), kSide);
    ASSERT_EQ(source->Height(), kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const TColor colour = source->Pixel(x, y);
            ASSERT_TRUE(colour == c.white || colour == clBlack) << x << ", " << y;
            ASSERT_TRUE(Matches(SourceRow(c, y), colour == c.white)) << x << ", " << y;
        }

    const TQLRecord record = Imported(*source);
    for (int y = 0; y < kPictureHeight; ++y) {
        const Row row = SourceRow(c, y * kSide / kPictureHeight);
        for (int x = 0; x < kPictureWidth; ++x) {
            const int level = LevelAt(record.PicData, x, y);
            ASSERT_TRUE(level == 0 || level == 3) << x << ", " << y;
            ASSERT_TRUE(Matches(row, level == 3)) << x << ", " << y;
        }
    }
}

TEST_P(CutPicture, EveryPixelHandedOnIsDefined)
{
    if (!GLB_HAS_MEMCHECK)
        GTEST_SKIP() << "built without valgrind/memcheck.h";
    if (!RUNNING_ON_VALGRIND)
        GTEST_SKIP() << "definedness is known only under valgrind's memcheck "
                        "(the test Valgrind.CutPicturesAreFullyDefined)";
    std::optional<TBitmap> source = ReadCut(GetParam());
    ASSERT_TRUE(source.has_value());
    const QImage& image = source->Image();
    ASSERT_EQ(image.height(), kSide);
    const std::size_t used = std::size_t(image.width() * image.depth() + 7) / 8;
    for (int y = 0; y < kSide; ++y)
        EXPECT_EQ(UndefinedAt(image.constScanLine(y), used), 0u) << "row " << y;
    const TQLRecord record = Imported(*source);
    EXPECT_EQ(UndefinedAt(record.PicData.data(), record.PicData.size()), 0u);
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, CutPicture, testing::ValuesIn(CutCases()),
                         [](const testing::TestParamInfo<CutCase>& info) {
                             return std::string(info.param.name);
                         });
