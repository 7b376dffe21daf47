// The grey of a colour must be the same on every build: the listed colours,
// and the whole table of 2^24 colours against the x87 extended arithmetic
// where this build has it, against the table's digest everywhere.
#include "greyweights.h"
#include "picturecodec.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define GLB_HAVE_X87 1
#endif

namespace {

// SHA-256 of the greys of all colours, one byte each, in TColor order.
constexpr char kGreyTableDigest[] =
    "6f89abeec3a3e0e322e1c9693a4be0d4170bf45b72f16a83e9a934de2c7c041a";

// Made once for the tests that compare with it: it takes a few seconds.
const std::vector<char>& GreyTable()
{
    static const std::vector<char> table = [] {
        std::vector<char> greys(std::size_t(1) << 24);
        for (std::uint32_t c = 0; c < greys.size(); ++c)
            greys[c] = char(GreyOf(int(c & 0xFF), int((c >> 8) & 0xFF), int(c >> 16)));
        return greys;
    }();
    return table;
}

} // namespace

TEST(Greys, ListedColours)
{
    struct Case {
        int r, g, b, grey;
    };
    const Case cases[] = {
        {255, 0, 0, 76},  // 76.5 exactly: tie to the even 76
        {0, 255, 0, 150}, //
        {0, 0, 255, 28},  //
        {0, 0, 50, 6},    // 5.5 exactly: tie to even
        {0, 0, 150, 16},  // 16.5 exactly: tie to even
        {0, 50, 0, 29},   // computed just below 29.5
        {16, 37, 17, 29}, // computed just above 28.5
        {0, 0, 0, 0},     //
        {255, 255, 255, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GreyOf(c.r, c.g, c.b), c.grey) << c.r << "," << c.g << "," << c.b;
    for (int g = 0; g < 256; ++g)
        EXPECT_EQ(GreyOf(g, g, g), g);
}

TEST(Greys, MakeGrayWritesTheGreyInEveryChannel)
{
    QImage image(48, 50, QImage::Format_RGB32);
    image.fill(qRgb(16, 37, 17));
    image.setPixel(47, 49, qRgb(0, 0, 150));
    TBitmap surface(image);
    MakeGray(surface);
    EXPECT_EQ(surface.Pixel(0, 0), 29u * 0x010101u);
    EXPECT_EQ(surface.Pixel(47, 49), 16u * 0x010101u);
}

TEST(Greys, AllColoursMatchTheReference)
{
    const std::vector<char>& table = GreyTable();
#ifdef GLB_HAVE_X87
    std::size_t mismatches = 0;
    for (std::uint32_t c = 0; c < table.size(); ++c) {
        const int r = int(c & 0xFF), g = int((c >> 8) & 0xFF), b = int(c >> 16);
        volatile long double s = ((r * 0.3L) + (g * 0.59L)) + (b * 0.11L);
        const int x87 = int(std::rint(static_cast<long double>(s)));
        if (x87 != static_cast<unsigned char>(table[c]) && ++mismatches <= 5)
            ADD_FAILURE() << "colour " << r << "," << g << "," << b << ": x87 " << x87
                          << ", computed " << int(static_cast<unsigned char>(table[c]));
    }
    EXPECT_EQ(mismatches, 0u);
#endif
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(table.data(), qsizetype(table.size())),
                                 QCryptographicHash::Sha256)
            .toHex();
    EXPECT_EQ(digest.toStdString(), kGreyTableDigest);
}

TEST(Greys, GreysOfGivesGreyOfForAllColoursWhateverTheAlpha)
{
    const std::vector<char>& table = GreyTable();
    // Every colour as a QRgb pixel, in TColor order, with alpha bits that vary;
    // rows of odd lengths so that every chunk boundary falls somewhere else.
    std::vector<std::uint32_t> pixels(table.size());
    for (std::uint32_t c = 0; c < pixels.size(); ++c)
        pixels[c] = (c * 2654435761u) << 24 | (c & 0xFF) << 16 | (c & 0xFF00) | c >> 16;
    std::vector<std::uint8_t> greys(pixels.size(), 0);
    for (std::size_t start = 0; start < pixels.size(); start += 4001)
        GreysOf(pixels.data() + start, std::min<std::size_t>(4001, pixels.size() - start),
                greys.data() + start);
    std::size_t mismatches = 0;
    for (std::uint32_t c = 0; c < pixels.size(); ++c)
        if (greys[c] != static_cast<std::uint8_t>(table[c]) && ++mismatches <= 5)
            ADD_FAILURE() << "colour " << (c & 0xFF) << "," << ((c >> 8) & 0xFF) << "," << (c >> 16)
                          << ": " << int(greys[c]) << ", GreyOf "
                          << int(static_cast<std::uint8_t>(table[c]));
    EXPECT_EQ(mismatches, 0u);
}
