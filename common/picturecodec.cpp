#include "picturecodec.h"

#include "greyweights.h"

#include <cstring>
#include <new>

namespace {

// Palette entries of the four grey levels.
constexpr std::array<uchar, 4> kLevelPaletteIndex = {0, 7, 8, 15};

// The palette indices of the four pixels a packed byte holds, leftmost first,
// for every byte value: one look-up a byte instead of shifts a pixel.
using FourIndices = std::array<uchar, 4>;
constexpr std::array<FourIndices, 256> MakeUnpackTable()
{
    std::array<FourIndices, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        for (int n = 0; n < 4; ++n)
            table[byte][n] = kLevelPaletteIndex[(byte >> PackedShift(n)) & 3];
    return table;
}
constexpr std::array<FourIndices, 256> kUnpackTable = MakeUnpackTable();

// Unpacks count packed bytes into the palette indices of their 4 * count
// pixels, a table look-up a byte.
void UnpackRun(const std::uint8_t* packed, int count, uchar* indices)
{
    for (int k = 0; k < count; ++k)
        std::memcpy(indices + 4 * k, kUnpackTable[packed[k]].data(), 4);
}

int LevelOfRed(int red)
{
    switch (red) {
    case 128:
        return 1;
    case 192:
        return 2;
    case 255:
        return 3;
    default:
        return 0;
    }
}

} // namespace

TColor GreyLevelColour(int level)
{
    static constexpr std::array<TColor, 4> colours = {clBlack, clGray, clSilver, clWhite};
    return colours[level & 3];
}

void UnpackPicture(const PackedPicture& packed, TBitmap& bitmap)
{
    // Writing palette indices directly gives the same pixels as writing the
    // level colours and reducing to the palette afterwards, without the search.
    // Every pixel is written below, so the bitmap is neither cleared nor
    // converted first.
    bitmap.SetIndexedSizeForOverwrite(kPictureWidth, kPictureHeight);
    uchar* const firstRow = bitmap.IndexRow(0);
    if (!firstRow) // never with the bitmap just sized
        throw std::bad_alloc();
    const qsizetype stride = bitmap.Image().bytesPerLine();
    constexpr int bytesPerRow = kPictureWidth / 4;
    for (int y = 0; y < kPictureHeight; ++y)
        UnpackRun(packed.data() + bytesPerRow * y, bytesPerRow, firstRow + stride * y);
}

void PackPicture(const TBitmap& bitmap, PackedPicture& packed)
{
    packed.fill(0);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            SetLevel(packed, x, y, LevelOfRed(int(bitmap.Pixel(x, y) & 0xFF)));
}

void DrawGreyed(const TBitmap& source, TBitmap& bitmap, PackedPicture& packed)
{
    // Every pixel is worked out before bitmap and packed are written, so that
    // memory running out for the bitmap leaves both as they were.
    std::array<uchar, kPictureWidth * kPictureHeight> indices;
    PackedPicture levels{};
    const QList<QRgb>& palette = SixteenColourPalette();
    const qint64 sourceWidth = source.Width();
    const qint64 sourceHeight = source.Height();
    for (int y = 0; y < kPictureHeight; ++y) {
        const int sy = int(y * sourceHeight / kPictureHeight);
        for (int x = 0; x < kPictureWidth; ++x) {
            const TColor c = source.Pixel(int(x * sourceWidth / kPictureWidth), sy);
            const int g = GreyOf(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
            const int index = NearestPaletteIndex(g, g, g);
            indices[PixelIndex(x, y)] = uchar(index);
            SetLevel(levels, x, y, LevelOfRed(qRed(palette[index])));
        }
    }
    bitmap.SetIndexedSizeForOverwrite(kPictureWidth, kPictureHeight);
    for (int y = 0; y < kPictureHeight; ++y) {
        uchar* const row = bitmap.IndexRow(y);
        if (!row) // never with the bitmap just sized
            throw std::bad_alloc();
        std::memcpy(row, indices.data() + kPictureWidth * y, kPictureWidth);
    }
    packed = levels;
}

void MakeGray(TBitmap& surface)
{
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            const TColor c = surface.Pixel(x, y);
            const int g = GreyOf(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
            surface.SetPixel(x, y, TColor(g) * 0x010101);
        }
    }
}
