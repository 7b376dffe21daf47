// The conversion choices of an outside picture: each rule on small literal
// cases, the default choices against ImportPicture, and the pictures the
// choices are for (a checkerboard, a gradient, pictures in a frame).
#include "basebytes.h"
#include "greyweights.h"
#include "pictureconvert.h"
#include "pictureconvertsteps.h"
#include "qlrecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using Choices = ConvertChoices;

// The image comes out as one grey per pixel, taken from the callback called with (x, y). The
// callback has to return 0 to 255: qRgb keeps only the low eight bits of each channel, so 256
// would turn into black.
QImage GreyImage(int width, int height, const std::function<int(int, int)>& grey)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int g = grey(x, y);
            image.setPixel(x, y, qRgb(g, g, g));
        }
    return image;
}

// The same seed gives the same picture on any platform, because the output of std::mt19937 is
// fixed by the standard. A failure can therefore be repeated from the size and the seed alone.
QImage RandomImage(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, QRgb(random()) | 0xFF000000u);
    // The random word fills all 32 bits, and the OR then sets the top byte to 255, the value
    // Format_RGB32 expects there.
    return image;
}

// PicData after today's ImportPicture.
PackedPicture Imported(const QImage& image)
{
    // This is the reference side of the comparisons: the two-argument ImportPicture, which knows
    // nothing of ConvertChoices, run on a blank record.
    TBitmap source(image);
    TQLRecord record;
    MakeBlankRecord(record);
    ImportPicture(source, record);
    return record.PicData;
}

PackedPicture Converted(const QImage& image, const Choices& choices)
{
    const std::optional<PackedPicture> picture = ConvertPicture(image, choices);
    // EXPECT is used because ASSERT can only stand in a function that returns void. A missing
    // picture is thus reported here, and the caller goes on with a value-initialised one.
    EXPECT_TRUE(picture.has_value());
    return picture.value_or(PackedPicture{});
}

// A byte holds four pixels of two bits each, so a byte that repeats one level gives a flat
// picture: 0x55 is 01 01 01 01, level 1 everywhere, and 0xFF is level 3 everywhere.
PackedPicture Filled(std::uint8_t byte)
{
    PackedPicture picture;
    picture.fill(byte);
    return picture;
}

// Row y of a picture as its 48 level digits.
std::string LevelRow(const PackedPicture& picture, int y)
{
    std::string row;
    // A level is 0 to 3, so it is always one digit, and the character at index x is the pixel in
    // column x.
    for (int x = 0; x < kPictureWidth; ++x)
        row += char('0' + LevelAt(picture, x, y));
    return row;
}

// Contrast, brightness and invert keep the values a new Choices has, so conversions made through
// this helper run without tone unless the test sets it afterwards.
Choices With(Choices::Scale scale, Choices::Levels levels, Choices::Fit fit = Choices::Fit::Stretch)
{
    Choices choices;
    choices.scale = scale;
    choices.levels = levels;
    choices.fit = fit;
    return choices;
}

} // namespace

// ---- Names -------------------------------------------------------------------

TEST(ConvertChoices, EveryNameStandsForItsChoiceAndNoOtherTextDoes)
{
    // QStringList compares element by element, so these lines fix the order of the names as well
    // as their spelling.
    EXPECT_EQ(ScaleNames(), QStringList({"sample", "average"}));
    EXPECT_EQ(LevelsNames(), QStringList({"nearest", "diffuse", "ordered"}));
    EXPECT_EQ(FitNames(), QStringList({"stretch", "contain", "cover"}));
    // Each name goes to its choice and back. If two names led to the same choice, one of them
    // would come back as the other and fail here.
    for (const QString& name : ScaleNames())
        EXPECT_EQ(NameOf(ScaleFromName(name).value()), name);
    for (const QString& name : LevelsNames())
        EXPECT_EQ(NameOf(LevelsFromName(name).value()), name);
    for (const QString& name : FitNames())
        EXPECT_EQ(NameOf(FitFromName(name).value()), name);
    // A name has to match exactly: a capital letter, a trailing space or a trailing newline is
    // enough to make it unknown. Each text is tried against all three lookups, so a word from one
    // list must not slip into another.
    for (const char* other : {"", "Average", "diffuse ", "blur", "contain\n"}) {
        EXPECT_FALSE(ScaleFromName(QString::fromLatin1(other))) << other;
        EXPECT_FALSE(LevelsFromName(QString::fromLatin1(other))) << other;
        EXPECT_FALSE(FitFromName(QString::fromLatin1(other))) << other;
    }
}

TEST(ConvertChoices, DefaultIsSampleNearestStretchWithNoToneAndAnyChangeIsNot)
{
    EXPECT_TRUE(Choices{}.IsDefault());
    // Each entry changes a single field, and together they touch all six. IsDefault therefore has
    // to look at every one of them; a new field in ConvertChoices needs an entry here as well.
    const std::vector<std::function<void(Choices&)>> changes = {
        [](Choices& c) { c.scale = Choices::Scale::Average; },
        [](Choices& c) { c.levels = Choices::Levels::Ordered; },
        [](Choices& c) { c.fit = Choices::Fit::Cover; },
        [](Choices& c) { c.contrast = -1; },
        [](Choices& c) { c.brightness = 100; },
        [](Choices& c) { c.invert = true; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // A new object for each entry keeps the changes from piling up. Otherwise the first change
        // would make all later checks pass by itself.
        Choices choices;
        changes[i](choices);
        EXPECT_FALSE(choices.IsDefault()) << "change " << i;
    }
    // Both ends of the range belong to it: 100 and -100 are accepted, 101 and -101 are not.
    Choices tone;
    tone.contrast = 100;
    tone.brightness = -100;
    EXPECT_TRUE(ToneInRange(tone));
    tone.contrast = 101;
    EXPECT_FALSE(ToneInRange(tone));
    // Contrast goes back into the range first, so that the refusal below can only come from the
    // brightness.
    tone.contrast = 0;
    tone.brightness = -101;
    EXPECT_FALSE(ToneInRange(tone));
}

// ---- The default against ImportPicture ---------------------------------------

struct DefaultCase {
    // This becomes the last part of the test's name, where GoogleTest accepts only letters, digits
    // and underscores, and it must differ from case to case.
    const char* name;
    QImage image;
};

// The fixture holds no state of its own; it only carries the case that GetParam returns.
class DefaultConversion : public testing::TestWithParam<DefaultCase> {};

// The default choices are checked along both routes, ConvertPicture by itself and the
// ImportPicture overload that takes choices. Both have to match the two-argument ImportPicture
// byte for byte.
TEST_P(DefaultConversion, GivesWhatImportPictureGives)
{
    const QImage& image = GetParam().image;
    const PackedPicture expected = Imported(image);
    EXPECT_EQ(Converted(image, Choices{}), expected);

    // The second route starts from a new bitmap and a new blank record, so nothing left by the
    // first import can make the result match.
    TBitmap source(image);
    TQLRecord record;
    MakeBlankRecord(record);
    ImportPicture(source, record, Choices{});
    EXPECT_EQ(record.PicData, expected);
}

// The cases vary size and pixel format separately: pictures smaller and larger than 48 x 50, very
// wide and very tall ones, and sources with a colour table, an alpha channel, one byte or three
// bytes per pixel.
std::vector<DefaultCase> DefaultCases()
{
    // Every grey once at least, the halfway greys 64 and 160 among them.
    const QImage everyGrey = GreyImage(48, 50, [](int x, int y) { return (x + 48 * y) % 256; });
    // The width of 61 has to shrink to 48 while the height of 40 has to grow to 50, so one picture
    // is scaled down and up at once.
    QImage palette(61, 40, QImage::Format_Indexed8);
    palette.setColorTable(
        {qRgb(64, 64, 64), qRgb(160, 160, 160), qRgb(255, 0, 0), qRgb(10, 200, 30)});
    // On an indexed image setPixel takes an index into the colour table, not a colour, so the
    // value must stay within 0 to 3 for the four entries set above.
    for (int y = 0; y < palette.height(); ++y)
        for (int x = 0; x < palette.width(); ++x)
            palette.setPixel(x, y, uint((x * 3 + y) % 4));
    QImage translucent = RandomImage(50, 77, 8).convertToFormat(QImage::Format_ARGB32);
    // The fill overwrites all the random pixels. What the case tests is one flat colour with alpha
    // 90, in a picture of 50 x 77.
    translucent.fill(qRgba(200, 100, 50, 90));
    return {
        {"everyGrey", everyGrey},
        {"everyGreyTwiceAsLarge", everyGrey.scaled(96, 100)},
        {"onePixel", RandomImage(1, 1, 1)},
        {"small", RandomImage(7, 3, 2)},
        {"twiceTheSize", RandomImage(96, 100, 3)},
        {"wide", RandomImage(1000, 37, 4)},
        {"tall", RandomImage(37, 1000, 5)},
        {"odd", RandomImage(333, 517, 6)},
        {"palette", palette},
        {"translucent", translucent},
        {"grayscale8", everyGrey.convertToFormat(QImage::Format_Grayscale8)},
        {"rgb888", RandomImage(90, 90, 7).convertToFormat(QImage::Format_RGB888)},
    };
}

// The lambda replaces GoogleTest's running numbers with the case's own name, so a failure reads as
// DefaultConversion.GivesWhatImportPictureGives/palette rather than /8.
INSTANTIATE_TEST_SUITE_P(Pictures, DefaultConversion, testing::ValuesIn(DefaultCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Fit ---------------------------------------------------------------------

TEST(PlacePicture, KeepsTheAspectRoundingHalvesUpAndCentresRoundingDown)
{
    struct Case {
        QSize source;
        Choices::Fit fit;
        // The part of the source that is read, in source pixels. Only cover makes it smaller than
        // the whole source.
        QRect from;
        // The part of the 48 x 50 picture that is filled, in picture pixels. Only contain makes it
        // smaller than the whole picture.
        QRect to;
    };
    const QRect whole(0, 0, 48, 50);
    // For a sliver of 1 x 1000, contain works out 50 * 1 / 1000 = 0.05 columns, which rounds to 0
    // and is raised to 1; the left edge is then (48 - 1) / 2 = 23, rounded down. Cover works out
    // 50 / 48 = 1.04 rows, so one row is read, from (1000 - 1) / 2 = 499. Without the minimum of
    // one pixel the rectangle would be empty.
    const Case cases[] = {
        {{100, 50}, Choices::Fit::Stretch, {0, 0, 100, 50}, whole},
        // The picture's own aspect: contain and cover change nothing.
        {{96, 100}, Choices::Fit::Contain, {0, 0, 96, 100}, whole},
        {{96, 100}, Choices::Fit::Cover, {0, 0, 96, 100}, whole},
        // Wider: 48 x 24, 13 rows above and below; cover takes 48 of 100 columns.
        {{100, 50}, Choices::Fit::Contain, {0, 0, 100, 50}, {0, 13, 48, 24}},
        {{100, 50}, Choices::Fit::Cover, {26, 0, 48, 50}, whole},
        // Taller: 25 x 50, 11 columns to the left and 12 to the right; cover
        // takes 52.08 rows, rounded to 52, from row 24.
        {{50, 100}, Choices::Fit::Contain, {0, 0, 50, 100}, {11, 0, 25, 50}},
        {{50, 100}, Choices::Fit::Cover, {0, 24, 50, 52}, whole},
        // 48 * 33 / 96 = 16.5 rows, rounded up to 17.
        {{96, 33}, Choices::Fit::Contain, {0, 0, 96, 33}, {0, 16, 48, 17}},
        // A sliver keeps one pixel.
        {{1, 1000}, Choices::Fit::Contain, {0, 0, 1, 1000}, {23, 0, 1, 50}},
        {{1, 1000}, Choices::Fit::Cover, {0, 499, 1, 1}, whole},
        {{1000, 1}, Choices::Fit::Contain, {0, 0, 1000, 1}, {0, 24, 48, 1}},
        {{1000, 1}, Choices::Fit::Cover, {499, 0, 1, 1}, whole},
        {{1, 1}, Choices::Fit::Contain, {0, 0, 1, 1}, {0, 1, 48, 48}},
        {{1, 1}, Choices::Fit::Cover, {0, 0, 1, 1}, whole},
    };
    for (const Case& c : cases) {
        const Placement place = PlacePicture(c.source, c.fit);
        EXPECT_EQ(place.from, c.from)
            << c.source.width() << "x" << c.source.height() << " " << NameOf(c.fit).toStdString();
        EXPECT_EQ(place.to, c.to) << c.source.width() << "x" << c.source.height() << " "
                                  << NameOf(c.fit).toStdString();
    }
}

// ---- Scale -------------------------------------------------------------------

std::vector<int> AveragedRow(const QImage& image, int y)
{
    // The greys lie row after row, 48 to a row, so the pixel (x, y) is at 48 * y + x. Stretch
    // fills the whole picture, so no entry keeps the zero it starts with.
    PictureGreys greys{};
    AverageGreys(image, PlacePicture(image.size(), Choices::Fit::Stretch), greys);
    std::vector<int> row;
    for (int x = 0; x < kPictureWidth; ++x)
        row.push_back(greys[std::size_t(kPictureWidth * y + x)]);
    return row;
}

std::vector<int> AveragedColumn(const QImage& image, int x)
{
    PictureGreys greys{};
    AverageGreys(image, PlacePicture(image.size(), Choices::Fit::Stretch), greys);
    std::vector<int> column;
    for (int y = 0; y < kPictureHeight; ++y)
        column.push_back(greys[std::size_t(kPictureWidth * y + x)]);
    return column;
}

// When a source is enlarged, a target pixel may lie across the border of two source pixels, and
// then the two are mixed by the share each covers. The expected lists read the same backwards
// because the sources are symmetrical.
TEST(AverageGreys, PartlyCoveredPixelsCountByTheAreaCovered)
{
    // Five columns onto 48: target 9 covers 3/48 of column 0 and 2/48 of
    // column 1, (3 * 0 + 2 * 255) / 5 = 102.
    const QImage columns = GreyImage(5, 1, [](int x, int) { return x % 2 ? 255 : 0; });
    // In units of 1/48 of a column each target pixel is 5 wide. Target 19 spans 95 to 100 and
    // column 2 begins at 96, so one part of five is white: 255 / 5 = 51.
    const std::vector<int> row = {0,   0,   0,   0,   0,   0,   0,   0,   0,   102, 255, 255,
                                  255, 255, 255, 255, 255, 255, 255, 51,  0,   0,   0,   0,
                                  0,   0,   0,   0,   51,  255, 255, 255, 255, 255, 255, 255,
                                  255, 255, 102, 0,   0,   0,   0,   0,   0,   0,   0,   0};
    EXPECT_EQ(AveragedRow(columns, 0), row);
    // The source has a single row, so all target rows lie inside it, and the last has to equal the
    // first.
    EXPECT_EQ(AveragedRow(columns, 49), row);
    // Seven rows onto 50: target 7 covers 0.02 of row 0 and 0.12 of row 1,
    // 255 * 0.12 / 0.14 = 218.6.
    const QImage rows = GreyImage(1, 7, [](int, int y) { return y % 2 ? 255 : 0; });
    // In units of 1/50 of a row each target pixel is 7 high. Target 14 spans 98 to 105 and row 1
    // ends at 100, so 255 * 2 / 7 = 72.9 gives 73; target 21 spans 147 to 154 and row 3 begins at
    // 150, so 255 * 4 / 7 = 145.7 gives 146.
    const std::vector<int> column = {0,   0,   0,   0,   0, 0, 0, 219, 255, 255, 255, 255, 255,
                                     255, 73,  0,   0,   0, 0, 0, 0,   146, 255, 255, 255, 255,
                                     255, 255, 146, 0,   0, 0, 0, 0,   0,   73,  255, 255, 255,
                                     255, 255, 255, 219, 0, 0, 0, 0,   0,   0,   0};
    EXPECT_EQ(AveragedColumn(rows, 0), column);
    EXPECT_EQ(AveragedColumn(rows, 47), column);
}

TEST(AverageGreys, AMeanHalfwayBetweenTwoGreysGoesToTheEvenOne)
{
    // 2 x 2 blocks onto one pixel each, their greys in reading order.
    const std::vector<std::array<int, 4>> blocks = {
        {64, 64, 64, 66},     // 64.5 -> 64
        {64, 64, 65, 66},     // 64.75 -> 65
        {65, 65, 66, 66},     // 65.5 -> 66
        {160, 160, 161, 161}, // 160.5 -> 160
        {0, 255, 255, 0},     // 127.5 -> 128
        {0, 0, 0, 1},         // 0.25 -> 0
    };
    // The source is exactly twice the picture in both directions, so each target pixel covers one
    // whole 2 x 2 block and no pixel is shared between two targets.
    const QImage image = GreyImage(96, 100, [&](int x, int y) {
        // The column pair chooses the block, and the parities of y and x choose the place in it.
        // Target column 3 reads source columns 6 and 7, which is block 3 with 160 160 over 161
        // 161, a mean of 160.5.
        return blocks[std::size_t(x / 2) % blocks.size()][std::size_t(2 * (y % 2) + x % 2)];
    });
    const std::vector<int> row = AveragedRow(image, 10);
    // The six blocks repeat eight times across the 48 columns. The blocks do not depend on the row
    // pair, so any row would do in place of row 10.
    const std::array<int, 6> means = {64, 65, 66, 160, 128, 0};
    for (int x = 0; x < kPictureWidth; ++x)
        EXPECT_EQ(row[std::size_t(x)], means[std::size_t(x) % means.size()]) << x;
}

// The area-weighted mean worked out pixel by pixel, the slow way: target
// pixel (tx, ty) and source pixel (sx, sy) overlap by the product of their
// overlaps in x and in y, in units of 1/to.width() and 1/to.height() of a
// source pixel.
PictureGreys AverageOneByOne(const QImage& image, const Placement& place)
{
    const QRect& from = place.from;
    const QRect& to = place.to;
    // The length two ranges have in common. When they do not meet the difference is negative, and
    // the maximum turns it into a weight of 0.
    const auto overlap = [](qint64 a0, qint64 a1, qint64 b0, qint64 b1) {
        return std::max<qint64>(0, std::min(a1, b1) - std::max(a0, b0));
    };
    // Entries outside the placed rectangle stay 0. The test hands AverageGreys a zeroed array too,
    // so the comparison also shows that it writes nothing outside the rectangle.
    PictureGreys greys{};
    for (int ty = 0; ty < to.height(); ++ty)
        for (int tx = 0; tx < to.width(); ++tx) {
            qint64 total = 0;
            for (int sy = 0; sy < from.height(); ++sy)
                for (int sx = 0; sx < from.width(); ++sx) {
                    const QRgb p = image.pixel(from.left() + sx, from.top() + sy);
                    // Multiplying the source position by the target width, and the target position
                    // by the source width, puts both on one whole-number scale. With 5 columns
                    // onto 48, target 9 spans 45 to 50 while columns 0 and 1 span 0 to 48 and 48
                    // to 96: the weights are 3 and 2, with no rounding.
                    const qint64 wx =
                        overlap(qint64(sx) * to.width(), qint64(sx + 1) * to.width(),
                                qint64(tx) * from.width(), qint64(tx + 1) * from.width());
                    const qint64 wy =
                        overlap(qint64(sy) * to.height(), qint64(sy + 1) * to.height(),
                                qint64(ty) * from.height(), qint64(ty + 1) * from.height());
                    total += wx * wy * GreyOf(qRed(p), qGreen(p), qBlue(p));
                }
            // On that scale a target pixel is from.width() wide and from.height() high, so this
            // product is the sum of its weights and the divisor of the mean.
            const qint64 area = qint64(from.width()) * from.height();
            qint64 mean = total / area;
            // Twice the remainder is compared with the divisor, so the rounding needs no
            // fractions. A total of 258 over an area of 4 gives 64 with remainder 2; twice that
            // equals the area, and 64 is even, so it stays. With 262 the mean is 65, which is odd,
            // and becomes 66.
            const qint64 twice = 2 * (total % area);
            if (twice > area || (twice == area && mean % 2))
                ++mean;
            greys[std::size_t(kPictureWidth * (to.top() + ty) + to.left() + tx)] =
                std::uint8_t(mean);
        }
    return greys;
}

// Whatever the number of threads the rows are cut into bands for, also more
// threads than rows and bands that cut a target row in two.
TEST(AverageGreys, EqualsTheMeanWorkedOutPixelByPixel)
{
    int seed = 20;
    // The sizes include sources larger and smaller than the picture, long strips in both
    // directions, the exact size, one pixel more each way, and a single pixel. The seed moves on
    // with each size.
    for (const QSize size : {QSize(97, 131), QSize(13, 7), QSize(200, 3), QSize(3, 200),
                             QSize(48, 50), QSize(49, 51), QSize(1, 1)}) {
        const QImage image = RandomImage(size.width(), size.height(), unsigned(++seed));
        for (const Choices::Fit fit :
             {Choices::Fit::Stretch, Choices::Fit::Contain, Choices::Fit::Cover}) {
            const Placement place = PlacePicture(size, fit);
            // The slow mean does not depend on the number of threads, so it is worked out once for
            // each placement and compared with every thread count.
            const PictureGreys expected = AverageOneByOne(image, place);
            for (const int threads : {0, 1, 2, 3, 4, 7}) {
                // The array is zeroed anew for each count; a band left out by one run would
                // otherwise be hidden by the values of the run before.
                PictureGreys greys{};
                AverageGreys(image, place, greys, threads);
                EXPECT_EQ(greys, expected)
                    << size.width() << "x" << size.height() << " " << NameOf(fit).toStdString()
                    << ", " << threads << " threads";
            }
        }
    }
}

// ---- Tone --------------------------------------------------------------------

TEST(ToneTable, ContrastAboutTheMiddleThenBrightnessThenClampThenInvert)
{
    struct Case {
        // Both are percentages. Contrast 50 multiplies the distance from 128 by 1.5, and
        // brightness 10 adds a tenth of 255.
        int contrast, brightness;
        bool invert;
        // The table is indexed by grey, and its entries are in hundredths of a grey. The 25.5 that
        // brightness 10 adds is thus kept as 2550 and not rounded before the levels are chosen.
        int grey, hundredths;
    };
    // The order of the steps shows in some results. With brightness 100 and invert, grey 255 is
    // clamped to 255 and inverted to 0; inverting before brightening would give 0 and then 255.
    const Case cases[] = {
        {0, 0, false, 0, 0},          {0, 0, false, 77, 7700},
        {0, 0, false, 255, 25500},    {33, 0, false, 129, 12933}, // 128 + 1.33, exact
        {50, 0, false, 100, 8600},                                // 128 - 28 * 1.5
        {100, 0, false, 200, 25500},                              // 272, clamped
        {100, 0, false, 60, 0},                                   // -8, clamped
        {-100, 0, false, 3, 12800},                               // no contrast left: the middle
        {-50, 0, false, 0, 6400},     {0, 10, false, 0, 2550},    // + 25.5
        {0, -100, false, 255, 0},                                 // 255 - 255
        {0, 1, false, 254, 25500},                                // 256.55, clamped
        {0, 0, true, 0, 25500},                                   // 255 - 0
        {0, 0, true, 77, 17800},                                  // 255 - 77
        {0, 100, true, 255, 0},       // clamped to 255 first, then inverted
        {-30, -20, true, 40, 23960},  // 128 - 88 * 0.7 - 51 = 15.4, inverted
        {1000, 0, false, 129, 13000}, // outside the range: as 100
        {0, -1000, false, 255, 0},    // as -100
    };
    for (const Case& c : cases) {
        Choices choices;
        choices.contrast = c.contrast;
        choices.brightness = c.brightness;
        choices.invert = c.invert;
        EXPECT_EQ(ToneTable(choices)[std::size_t(c.grey)], c.hundredths)
            << c.contrast << " " << c.brightness << " " << c.invert << " " << c.grey;
    }
}

// ---- Levels ------------------------------------------------------------------

PictureValues Flat(int value)
{
    // The value is in hundredths of a grey, the same unit as the tone table, and may lie outside 0
    // to 25500.
    PictureValues values;
    values.fill(value);
    return values;
}

TEST(NearestLevels, HalfwayGoesToTheDarkerLevel)
{
    // The levels stand at 0, 12800, 19200 and 25500, so the halfway values are 6400, 16000 and
    // 22350. Each belongs to the level below, and one hundredth more reaches the level above.
    // Values below 0 or above 25500 take the end levels.
    const std::pair<int, int> cases[] = {
        {-5000, 0}, {0, 0},     {6400, 0},  {6401, 1},  {12800, 1}, {16000, 1},
        {16001, 2}, {22350, 2}, {22351, 3}, {25500, 3}, {40000, 3},
    };
    for (const auto& [value, level] : cases) {
        PackedPicture picture{};
        NearestLevels(Flat(value), QRect(0, 0, 48, 50), picture);
        // The first and the last pixel of the picture are read, which shows that the whole
        // rectangle was written and not just its start.
        EXPECT_EQ(LevelAt(picture, 0, 0), level) << value;
        EXPECT_EQ(LevelAt(picture, 47, 49), level) << value;
    }
}

TEST(OrderedLevels, HalfwayBetweenTwoLevelsTakesTheUpperAtTheLowerHalfOfTheMatrix)
{
    // Halfway from grey to silver: silver where the matrix holds 0..7.
    PackedPicture picture{};
    // 16000 is the middle between 12800 and 19200. The pattern is tied to the picture's corner,
    // where the first pixel takes the upper level.
    OrderedLevels(Flat(16000), QRect(0, 0, 48, 50), picture);
    const char* rows[] = {"2121", "1212", "2121", "1212"};
    for (int y = 0; y < kPictureHeight; ++y) {
        std::string expected;
        // Twelve copies of the four digits make up the 48 columns.
        while (expected.size() < kPictureWidth)
            expected += rows[y % 4];
        EXPECT_EQ(LevelRow(picture, y), expected) << y;
    }
}

TEST(OrderedLevels, KSixteenthsOfTheWayUpGiveKUpperPixelsInEveryFourByFour)
{
    // The four levels in hundredths. The gaps between them are 12800, 6400 and 6300, so they are
    // not evenly spaced and each is tested by itself.
    const std::array<int, 4> level = {0, 12800, 19200, 25500};
    for (int low = 0; low < 3; ++low) {
        const int gap = level[std::size_t(low) + 1] - level[std::size_t(low)];
        for (int k = 0; k <= 16; ++k) {
            // Rounded down where the gap is no multiple of 16 (silver to white).
            const int value = level[std::size_t(low)] + gap * k / 16;
            PackedPicture picture{};
            OrderedLevels(Flat(value), QRect(0, 0, 48, 50), picture);
            // The count has to hold wherever the window lies, since any 4 x 4 window meets each
            // cell of a repeating 4 x 4 matrix once. The one at (44, 46) begins in the middle of a
            // matrix row cycle and ends at the picture's last pixel.
            for (const QPoint corner : {QPoint(0, 0), QPoint(44, 46), QPoint(20, 12)}) {
                int upper = 0;
                for (int y = corner.y(); y < corner.y() + 4; ++y)
                    for (int x = corner.x(); x < corner.x() + 4; ++x) {
                        const int got = LevelAt(picture, x, y);
                        // Ordered dithering may choose only between the two levels around the
                        // value. The assertion stops the test at the first other level, as the
                        // count below would mean nothing then.
                        ASSERT_TRUE(got == low || got == low + 1) << value;
                        upper += got == low + 1 ? 1 : 0;
                    }
                EXPECT_EQ(upper, k) << "level " << low << ", " << k << "/16";
            }
        }
    }
}

TEST(DiffuseLevels, SpreadsTheErrorRightAndBelowInRowsFromTheTop)
{
    // Halfway from grey to silver: grey first (halfway goes darker), then the
    // error makes the next silver, and so on in a checkerboard.
    PackedPicture picture{};
    DiffuseLevels(Flat(16000), QRect(0, 0, 48, 50), picture);
    EXPECT_EQ(LevelRow(picture, 0).substr(0, 8), "12121212");
    EXPECT_EQ(LevelRow(picture, 1).substr(0, 8), "21212121");

    // A small ramp in a rectangle of its own, worked out from the rule apart
    // from this code: shares leaving the rectangle are dropped, and the pixels
    // around it are left as they were.
    const int ramp[3][6] = {{0, 5000, 9000, 12000, 15000, 20000},
                            {25500, 20000, 3000, 7000, 11000, 14000},
                            {6000, 6000, 6000, 6000, 6000, 6000}};
    PictureValues values = Flat(25500);
    // Columns 5 to 10 and rows 2 to 4 of the picture.
    const QRect to(5, 2, 6, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            values[std::size_t(48 * (to.top() + y) + to.left() + x)] = ramp[y][x];
    PackedPicture framed;
    framed.fill(0xFF);
    DiffuseLevels(values, to, framed);
    // Eight digits are read from column 4, one more on each side than the rectangle has, so the
    // first and last digit are neighbours that must still be white. The six between them are the
    // result of the ramp.
    EXPECT_EQ(LevelRow(framed, 2).substr(4, 8), "30011123");
    EXPECT_EQ(LevelRow(framed, 3).substr(4, 8), "33201113");
    EXPECT_EQ(LevelRow(framed, 4).substr(4, 8), "31010013");
    // The rows directly above and below the rectangle must be untouched, although diffusion passes
    // error downwards.
    EXPECT_EQ(LevelRow(framed, 1), std::string(48, '3'));
    EXPECT_EQ(LevelRow(framed, 5), std::string(48, '3'));
}

TEST(DiffuseLevels, AFlatGreyKeepsItsMeanAcrossThePicture)
{
    // Most of these values lie between two levels, so a flat result could not keep the mean:
    // nearest would turn 9999 into 12800, which is 2801 off and far beyond the 150 allowed here.
    for (const int value : {1000, 6400, 9999, 12801, 16000, 21000, 25000}) {
        PackedPicture picture{};
        DiffuseLevels(Flat(value), QRect(0, 0, 48, 50), picture);
        const std::array<int, 4> level = {0, 12800, 19200, 25500};
        double sum = 0;
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                sum += level[std::size_t(LevelAt(picture, x, y))];
        // Only what leaves at the right and bottom edges is lost.
        EXPECT_NEAR(sum / 2400, value, 150) << value;
    }
}

// ---- Whole conversions ---------------------------------------------------------

TEST(ConvertPicture, AOnePixelCheckerboardAveragesToGreyInsteadOfSamplingToBlack)
{
    // Sampling takes one pixel from each 2 x 2 block, at the same place each time, and here meets
    // black throughout. Averaging sees two black and two white pixels, 127.5, which rounds to 128.
    // That is exactly level 1, so no error is left to spread and the three ways of choosing levels
    // agree.
    const QImage checkerboard =
        GreyImage(96, 100, [](int x, int y) { return (x + y) % 2 ? 255 : 0; });
    const PackedPicture black = Filled(0x00);
    const PackedPicture grey = Filled(0x55);
    EXPECT_EQ(Converted(checkerboard, Choices{}), black);
    for (const Choices::Levels levels :
         {Choices::Levels::Nearest, Choices::Levels::Diffuse, Choices::Levels::Ordered})
        EXPECT_EQ(Converted(checkerboard, With(Choices::Scale::Average, levels)), grey)
            << NameOf(levels).toStdString();
}

// How far the mean of the levels in four columns lies from the mean grey of
// those columns in a left-to-right gradient, at most. Four columns hold a
// whole 4 x 4 ordered pattern.
double WorstFourColumns(const PackedPicture& picture)
{
    // Here the levels are in whole greys, not in hundredths as in the tests of the single steps.
    const std::array<int, 4> level = {0, 128, 192, 255};
    double worst = 0;
    for (int left = 0; left < kPictureWidth; left += 4) {
        double sum = 0;
        double wanted = 0;
        for (int x = left; x < left + 4; ++x) {
            for (int y = 0; y < kPictureHeight; ++y)
                sum += level[std::size_t(LevelAt(picture, x, y))];
            // The grey at the centre of column x, (x + 0.5) * 255 / 48, counted once for each of
            // the 50 rows. Both sums therefore cover the same 200 pixels, and the difference is
            // divided by 200 below.
            wanted += (x + 0.5) * 255 / kPictureWidth * kPictureHeight;
        }
        worst = std::max(worst, std::abs(sum - wanted) / (4 * kPictureHeight));
    }
    return worst;
}

TEST(ConvertPicture, AGradientIsDitheredNotBanded)
{
    // 0 to 255 from left to right, ten source columns to a target column.
    const QImage gradient = GreyImage(480, 500, [](int x, int) { return (2 * x + 1) * 255 / 960; });
    // Nearest gives four bands, a column's grey up to 64 off.
    const PackedPicture banded =
        Converted(gradient, With(Choices::Scale::Average, Choices::Levels::Nearest));
    // Columns 12 to 15 should average 14 * 255 / 48 = 74.4, but all of them lie above 64 and
    // become 128, which is 53.6 off.
    EXPECT_GT(WorstFourColumns(banded), 50);
    const PackedPicture diffused =
        Converted(gradient, With(Choices::Scale::Average, Choices::Levels::Diffuse));
    EXPECT_LE(WorstFourColumns(diffused), 10);
    const PackedPicture ordered =
        Converted(gradient, With(Choices::Scale::Average, Choices::Levels::Ordered));
    EXPECT_LE(WorstFourColumns(ordered), 10);
}

TEST(ConvertPicture, ContainLeavesWhiteAroundWhateverTheTone)
{
    // At 100 x 50 contain fills rows 13 to 36 and leaves 13 rows above and 13 below.
    const QImage black = GreyImage(100, 50, [](int, int) { return 0; });
    Choices choices =
        With(Choices::Scale::Average, Choices::Levels::Diffuse, Choices::Fit::Contain);
    const PackedPicture framed = Converted(black, choices);
    for (int y = 0; y < kPictureHeight; ++y)
        EXPECT_EQ(LevelRow(framed, y), std::string(48, y >= 13 && y < 37 ? '0' : '3')) << y;
    // Inverted, the black source turns white and can no longer be told from its surroundings. Had
    // the tone been applied to the surroundings too, they would be black now.
    choices.invert = true;
    EXPECT_EQ(Converted(black, choices), Filled(0xFF));
    // The same choices are used again, so the inversion has to be taken back before brightness is
    // tried alone.
    choices.invert = false;
    // Brightness -100 would take white down to 0. The source is black already and stays so through
    // the clamp, and the ordered pattern adds nothing to an exact level, so the result must equal
    // the first one.
    choices.brightness = -100;
    choices.levels = Choices::Levels::Ordered;
    EXPECT_EQ(Converted(black, choices), framed);
}

TEST(ConvertPicture, CoverCutsTheOverflowEquallyOnBothSides)
{
    // Thirds of black, grey and white: the middle 48 of 150 columns are grey.
    const QImage thirds = GreyImage(150, 50, [](int x, int) {
        return x < 50 ? 0 : x < 100 ? 128 : 255;
    });
    EXPECT_EQ(Converted(thirds, With(Choices::Scale::Sample, Choices::Levels::Nearest,
                                     Choices::Fit::Cover)),
              Filled(0x55));
    // 51 columns: one cut on the left and two on the right. Columns 1..48 are
    // kept, the last of them white.
    const QImage edges = GreyImage(51, 50, [](int x, int) {
        return x == 0 || x >= 49 ? 0 : x == 48 ? 255 : 128;
    });
    const PackedPicture cut = Converted(
        edges, With(Choices::Scale::Average, Choices::Levels::Nearest, Choices::Fit::Cover));
    EXPECT_EQ(LevelRow(cut, 0), std::string(47, '1') + "3");
}

// A flat grey that is exactly a level stays that level under every choice, in
// exactly the placed rectangle, with white around it: no choice reads or
// writes outside the source or the picture, whatever the source's shape.
TEST(ConvertPicture, EveryChoiceOnEveryShapePlacesAFlatGreyExactly)
{
    // Strips 5000 long and one pixel wide stand beside sizes just under and just over the
    // picture's own. Under contain the strips shrink to a line one pixel wide.
    for (const QSize size :
         {QSize(1, 1), QSize(1, 5000), QSize(5000, 1), QSize(47, 3), QSize(3, 47), QSize(49, 51)}) {
        const QImage flat = GreyImage(size.width(), size.height(), [](int, int) { return 128; });
        for (const Choices::Fit fit :
             {Choices::Fit::Stretch, Choices::Fit::Contain, Choices::Fit::Cover})
            for (const Choices::Scale scale : {Choices::Scale::Sample, Choices::Scale::Average})
                for (const Choices::Levels levels :
                     {Choices::Levels::Nearest, Choices::Levels::Diffuse,
                      Choices::Levels::Ordered}) {
                    const PackedPicture picture = Converted(flat, With(scale, levels, fit));
                    // The expected rectangle comes from PlacePicture, which has its own tests
                    // above. For stretch and cover it is the whole picture, so level 1 is expected
                    // everywhere; for contain the rest must be level 3.
                    const QRect to = PlacePicture(size, fit).to;
                    for (int y = 0; y < kPictureHeight; ++y)
                        for (int x = 0; x < kPictureWidth; ++x)
                            ASSERT_EQ(LevelAt(picture, x, y), to.contains(x, y) ? 1 : 3)
                                << size.width() << "x" << size.height() << " "
                                << NameOf(fit).toStdString() << " " << NameOf(scale).toStdString()
                                << " " << NameOf(levels).toStdString() << " at " << x << "," << y;
                }
    }
}

// A picture large enough that the machine's cores share the work on their
// own: one thread and four give the same picture under every choice.
TEST(ConvertPicture, OneThreadAndFourGiveTheSamePicture)
{
    const QImage image = RandomImage(1531, 1217, 5);
    for (const Choices::Fit fit :
         {Choices::Fit::Stretch, Choices::Fit::Contain, Choices::Fit::Cover})
        for (const Choices::Levels levels :
             {Choices::Levels::Nearest, Choices::Levels::Diffuse, Choices::Levels::Ordered}) {
            const Choices choices = With(Choices::Scale::Average, levels, fit);
            const std::optional<PackedPicture> alone = ConvertPicture(image, choices, 1);
            // Without this check two empty results would compare equal below, and the test would
            // pass without a picture.
            ASSERT_TRUE(alone.has_value());
            EXPECT_EQ(ConvertPicture(image, choices, 4), alone)
                << NameOf(fit).toStdString() << " " << NameOf(levels).toStdString();
            // The call without a thread count leaves the division of the work to ConvertPicture,
            // and the result may not depend on it.
            EXPECT_EQ(ConvertPicture(image, choices), alone)
                << NameOf(fit).toStdString() << " " << NameOf(levels).toStdString();
        }
}

TEST(ConvertPicture, AnEmptySourceGivesNothing)
{
    // A null QImage has no pixels to read. The answer is an empty optional, with the default
    // choices as with averaging, and not a blank picture.
    EXPECT_FALSE(ConvertPicture(QImage(), Choices{}));
    EXPECT_FALSE(ConvertPicture(QImage(), With(Choices::Scale::Average, Choices::Levels::Diffuse)));
}

// ---- ImportPicture with choices ------------------------------------------------

TEST(ImportPictureWithChoices, LeavesTheRecordAsALoadLeavesItAndTheIdAlone)
{
    const QImage image = RandomImage(130, 90, 40);
    Choices choices =
        With(Choices::Scale::Average, Choices::Levels::Diffuse, Choices::Fit::Contain);
    // With a tone set as well, the import has to hand on scale, levels, fit and contrast to give
    // the same bytes as ConvertPicture.
    choices.contrast = 20;
    TBitmap source(image);
    TQLRecord record;
    MakeBlankRecord(record);
    // Set after the record is blanked and before the import, so the check below shows that the
    // import does not write it.
    record.ID = 4321;
    ImportPicture(source, record, choices);

    EXPECT_EQ(record.ID, 4321);
    EXPECT_EQ(record.PicData, Converted(image, choices));
    // The result must differ from the plain import; otherwise an overload that ignored its choices
    // might go unnoticed.
    EXPECT_NE(record.PicData, Imported(image));
    EXPECT_EQ(record.PixelFormat(), TPixelFormat::pf4bit);
    // The size is asserted before the loops, since they read pixels up to column 47 and row 49.
    ASSERT_EQ(record.Width(), kPictureWidth);
    ASSERT_EQ(record.Height(), kPictureHeight);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            ASSERT_EQ(record.Pixel(x, y), GreyLevelColour(LevelAt(record.PicData, x, y)))
                << x << "," << y;
    EXPECT_EQ(source.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(source.Image().format(), QImage::Format_RGB32);
}

TEST(ImportPictureWithChoices, AnEmptySourceLeavesTheRecordAsItWas)
{
    TQLRecord record;
    record.PicData = RandomPicture(4);
    // The pixels are brought in line with PicData first, so the record starts with a real picture
    // in both forms and a change to either would show.
    UnpackPicture(record.PicData, record);
    const QImage before = record.Image();
    TBitmap empty;
    ImportPicture(empty, record, With(Choices::Scale::Average, Choices::Levels::Ordered));
    // RandomPicture gives the same picture for the same seed, so calling it again stands in for a
    // saved copy.
    EXPECT_EQ(record.PicData, RandomPicture(4));
    EXPECT_EQ(record.Image(), before);
}
