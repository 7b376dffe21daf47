// The picture record and its codec: packed bytes, the drawn bitmap, and the
// conversion of an outside picture into four grey levels.
#include "basebytes.h"
#include "picturecodec.h"
#include "qlrecord.h"

#include <gtest/gtest.h>

namespace {

TBitmap Uniform(int width, int height, TColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ToQRgb(colour));
    return TBitmap(image);
}

// A record as the readers leave it: unpacked from bytes.
TQLRecord Unpacked(const PackedPicture& packed)
{
    TQLRecord record;
    record.PicData = packed;
    UnpackPicture(record.PicData, record);
    return record;
}

} // namespace

// Each parameter is one packed picture of 600 bytes, taken through UnpackPicture and back through
// PackPicture.
class PackRoundTrip : public testing::TestWithParam<PackedPicture> {};

TEST_P(PackRoundTrip, UnpackThenPackGivesTheSameBytesAndEveryPixelItsLevelColour)
{
    const PackedPicture& original = GetParam();
    const TQLRecord record = Unpacked(original);
    ASSERT_EQ(record.Width(), 48);
    ASSERT_EQ(record.Height(), 50);
    EXPECT_EQ(record.PixelFormat(), TPixelFormat::pf4bit);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(record.Pixel(x, y), GreyLevelColour(LevelAt(original, x, y)))
                << x << "," << y;
    // A filler other than zero, so that a byte PackPicture left unwritten would show even for the
    // all-zero picture.
    PackedPicture packed;
    packed.fill(0x5A);
    PackPicture(record, packed);
    EXPECT_EQ(packed, original);
}

// Four pixels share a byte, two bits each, so 0x00, 0x55, 0xAA and 0xFF give a picture of level 0,
// 1, 2 or 3 throughout.
PackedPicture Filled(std::uint8_t byte)
{
    PackedPicture p;
    p.fill(byte);
    return p;
}

// 0x1B and 0xE4 hold all four levels in one byte, rising and falling, so that a swapped pixel
// order inside a byte cannot go unseen as it would with the uniform pictures.
INSTANTIATE_TEST_SUITE_P(Pictures, PackRoundTrip,
                         testing::Values(Filled(0x00), Filled(0xFF), Filled(0x1B), Filled(0xE4),
                                         Filled(0x55), Filled(0xAA), RandomPicture(1),
                                         RandomPicture(2), RandomPicture(3)),
                         [](const auto& info) { return "picture" + std::to_string(info.index); });

TEST(UnpackPicture, FirstByteSetsTheFirstFourPixelsLeftmostInTheHighBits)
{
    struct Case {
        std::uint8_t byte;
        std::array<TColor, 4> colours;
    };
    // 0x1B is 00 01 10 11 in bits, levels 0 to 3 from the left; 0xE4 is 11 10 01 00, the same
    // levels backwards.
    for (const Case& c : {Case{0x1B, {clBlack, clGray, clSilver, clWhite}},
                          Case{0xE4, {clWhite, clSilver, clGray, clBlack}}}) {
        PackedPicture packed{};
        packed[0] = c.byte;
        const TQLRecord record = Unpacked(packed);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(record.Pixel(x, 0), c.colours[x]) << int(c.byte) << " pixel " << x;
        // The fifth pixel comes from the second byte, which is still zero.
        EXPECT_EQ(record.Pixel(4, 0), clBlack);
    }
}

TEST(UnpackPicture, LastPixelIsTheLowBitsOfTheLastByte)
{
    PackedPicture packed{};
    // A row takes 48 / 4 = 12 bytes, so byte 599 = 49 * 12 + 11 holds pixels 44 to 47 of row 49.
    // Its lowest two bits are pixel 47; pixel 46 beside it must stay black.
    packed[599] = 0x03;
    const TQLRecord record = Unpacked(packed);
    EXPECT_EQ(record.Pixel(47, 49), clWhite);
    EXPECT_EQ(record.Pixel(46, 49), clBlack);
}

TEST(TQLRecord, NewRecordIsEmptyAndBlankRecordIsWhiteInBothCopies)
{
    TQLRecord record;
    EXPECT_EQ(record.ID, 0);
    EXPECT_EQ(record.PicData, Filled(0x00));
    EXPECT_EQ(record.Width(), 0);
    EXPECT_EQ(record.Height(), 0);

    // An ID other than 0, so that the check below proves MakeBlankRecord resets it.
    record.ID = 77;
    MakeBlankRecord(record);
    EXPECT_EQ(record.ID, 0);
    EXPECT_EQ(record.PicData, Filled(0xFF));
    ASSERT_EQ(record.Width(), 48);
    ASSERT_EQ(record.Height(), 50);
    // A blank record differs here from an unpacked one, which is pf4bit; code that takes a record
    // must cope with both formats.
    EXPECT_NE(record.PixelFormat(), TPixelFormat::pf4bit);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(record.Pixel(x, y), clWhite);
}

// Equally near palette entries: the first in palette order wins.
TEST(Palette, TiesGoToTheFirstNearestEntry)
{
    // 64 lies as far from black's 0 as from grey's 128, and 160 as far from 128 as from silver's
    // 192. The import's level thresholds rest on these ties, so a search that let a later equal
    // entry win would change the packed bytes.
    EXPECT_EQ(NearestPaletteIndex(64, 64, 64), 0);    // black, not grey
    EXPECT_EQ(NearestPaletteIndex(160, 160, 160), 7); // grey, not silver
    EXPECT_EQ(NearestPaletteIndex(192, 192, 192), 8);
    EXPECT_EQ(NearestPaletteIndex(255, 0, 0), 9);
}

// One source colour and the level, 0 to 3, it must be imported as. The source is a TColor, which
// has red in its lowest byte, so 0x0000FF is pure red.
struct ImportCase {
    const char* name;
    TColor source;
    int level;
};

class ImportLevels : public testing::TestWithParam<ImportCase> {};

TEST_P(ImportLevels, UniformSourceGivesOneLevelInBothCopies)
{
    const ImportCase& c = GetParam();
    TQLRecord record;
    MakeBlankRecord(record);
    record.ID = 1234;
    // A uniform source makes the result independent of which source pixels the stretch picks, so
    // that just the grey and the palette choice are tested.
    TBitmap source = Uniform(7, 3, c.source);
    ImportPicture(source, record);

    EXPECT_EQ(record.ID, 1234);
    EXPECT_EQ(record.PixelFormat(), TPixelFormat::pf4bit);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 48; ++x) {
            // The packed bytes and the drawn bitmap are checked apart, since an import has to
            // change both and keep them in step.
            ASSERT_EQ(LevelAt(record.PicData, x, y), c.level) << x << "," << y;
            ASSERT_EQ(record.Pixel(x, y), GreyLevelColour(c.level)) << x << "," << y;
        }
}

// The greys lie on both sides of each change of level. 64 and 160 are ties and go to the lower
// level, but 224 is none: it is 32 from silver's 192 and 31 from white's 255, so it becomes level
// 3. Pure red greys to 76, nearer to 128 than to 0, hence level 1; pure blue greys to 28, hence
// level 0.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, ImportLevels,
    testing::Values(ImportCase{"grey63", 0x3F3F3F, 0}, ImportCase{"grey64", 0x404040, 0},
                    ImportCase{"grey65", 0x414141, 1}, ImportCase{"grey159", 0x9F9F9F, 1},
                    ImportCase{"grey160", 0xA0A0A0, 1}, ImportCase{"grey161", 0xA1A1A1, 2},
                    ImportCase{"grey223", 0xDFDFDF, 2}, ImportCase{"grey224", 0xE0E0E0, 3},
                    ImportCase{"white", clWhite, 3}, ImportCase{"black", clBlack, 0},
                    ImportCase{"pureRed", 0x0000FF, 1}, ImportCase{"pureBlue", 0xFF0000, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Target column x stands for source columns 2x and 2x + 1, which have the same colour, so the
// result holds whichever of the two is sampled. A stretch that was off by a whole pair would swap
// black and white.
TEST(ImportPicture, NinetySixColumnsInPairsBecomeFortyEightAlternating)
{
    QImage image(96, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 96; ++x)
            image.setPixel(x, y, (x / 2) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    TBitmap source(image);
    TQLRecord record;
    MakeBlankRecord(record);
    ImportPicture(source, record);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(LevelAt(record.PicData, x, y), x % 2 ? 3 : 0) << x << "," << y;
}

TEST(ImportPicture, AnySourceSizeCoversTheWholePicture)
{
    // An all-black source over a white blank record: a target pixel that the
    // stretch misses stays white.
    for (const QSize size : {QSize(1, 1), QSize(2000, 3), QSize(3, 2000), QSize(47, 49)}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(qRgb(0, 0, 0));
        TBitmap source(image);
        TQLRecord record;
        MakeBlankRecord(record);
        ImportPicture(source, record);
        EXPECT_EQ(record.PicData, Filled(0x00)) << size.width() << "x" << size.height();
    }
}

// The steps ImportPicture stands for, one after the other on a set-up record.
void ImportStepByStep(TBitmap& source, TQLRecord& record)
{
    // The order matters. Both bitmaps go to 24 bits first so that the source's colours survive the
    // drawing, and greying comes before the reduction to 4 bits: pure red reduced first would meet
    // the palette's own red entry instead of becoming a grey. Packing comes last, as it reads the
    // reduced pixels.
    source.SetPixelFormat(TPixelFormat::pf24bit);
    record.SetPixelFormat(TPixelFormat::pf24bit);
    record.StretchDraw(record.ClipRect(), source);
    MakeGray(record);
    record.SetPixelFormat(TPixelFormat::pf4bit);
    PackPicture(record, record.PicData);
}

TEST(ImportPicture, GivesWhatStretchGreyReduceAndPackGiveStepByStep)
{
    // Colours everywhere in the cube, so that every grey, every palette
    // entry near a grey and every sampled place counts.
    // A source without pixels leaves the record's own picture to be greyed.
    for (const QSize size :
         {QSize(96, 100), QSize(7, 3), QSize(2000, 5), QSize(48, 50), QSize(0, 0)}) {
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y,
                               qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 73) & 0xFF,
                                    (x * 101 + y * 3) & 0xFF));
        // The indexed form brings a source with a colour table through the same steps as the
        // 32-bit one.
        for (const QImage& form : {image, image.convertToFormat(QImage::Format_Indexed8)}) {
            TBitmap source(form);
            TBitmap stepSource(form);
            // Both records start from the same random picture, because with the 0 x 0 source their
            // old pixels decide the result.
            TQLRecord record = Unpacked(RandomPicture(4));
            TQLRecord expected = Unpacked(RandomPicture(4));
            ImportPicture(source, record);
            ImportStepByStep(stepSource, expected);
            EXPECT_EQ(record.PicData, expected.PicData) << size.width() << "x" << size.height();
            EXPECT_EQ(record.Image(), expected.Image()) << size.width() << "x" << size.height();
            // The import converts its source too, so each path has its own copy and the two must
            // end up alike.
            EXPECT_EQ(source.Image(), stepSource.Image()) << "the source as it was left";
        }
    }
}

TEST(ImportPicture, SourceOnlyChangesPixelFormatAndPaletteSourcesKeepTheirColours)
{
    QImage image(5, 4, QImage::Format_Indexed8);
    // Index 1 fills the image and index 0 is set at the corner, so a source read by its raw
    // indexes instead of its colour table would give wrong colours.
    image.setColorTable({qRgb(255, 255, 255), qRgb(10, 200, 30)});
    image.fill(1);
    image.setPixel(0, 0, 0);
    TBitmap source(image);
    TQLRecord record;
    MakeBlankRecord(record);
    ImportPicture(source, record);

    EXPECT_EQ(source.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(source.Width(), 5);
    EXPECT_EQ(source.Height(), 4);
    EXPECT_EQ(source.Pixel(0, 0), clWhite);
    // Blue 0x1E = 30, green 0xC8 = 200, red 0x0A = 10: the exact colour, not the nearest entry of
    // the 16-colour palette.
    EXPECT_EQ(source.Pixel(1, 0), 0x1EC80Au);
    // (10, 200, 30) greys to 124.4, level 1; the white corner stays white.
    EXPECT_EQ(LevelAt(record.PicData, 0, 0), 3);
    // The far corner is drawn from the filled part of the source. Its grey of 124 is nearest to
    // 128, which is level 1.
    EXPECT_EQ(LevelAt(record.PicData, 47, 49), 1);
}

TEST(TBitmap, ResizingKeepsThePixelsBothSizesHaveInEveryFormat)
{
    // Pixels in all four levels, drawn into a palette bitmap by the codec.
    PackedPicture picture{};
    // The level changes with every step in x and y, so that a row or column shifted by the
    // resizing would show.
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            SetLevel(picture, x, y, (x + 2 * y) % 4);
    for (TPixelFormat format : {TPixelFormat::pf4bit, TPixelFormat::pf24bit}) {
        TBitmap bitmap;
        UnpackPicture(picture, bitmap);
        bitmap.SetPixelFormat(format);
        // One side shrinks, 48 to 40, and the other grows, 50 to 60, in two separate calls; the
        // second must keep what the first left.
        bitmap.SetWidth(40);
        bitmap.SetHeight(60);
        ASSERT_EQ(bitmap.PixelFormat(), format);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 40; ++x) {
                // Rows 50 to 59 are new and come out black. The four level colours are palette
                // entries, so the same values are expected in both formats.
                const TColor expected =
                    y < kPictureHeight ? GreyLevelColour((x + 2 * y) % 4) : clBlack;
                ASSERT_EQ(bitmap.Pixel(x, y), expected) << x << ", " << y;
            }
    }
}
