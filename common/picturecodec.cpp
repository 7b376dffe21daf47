#include "picturecodec.h"

#include "greyweights.h"

#include <cstring>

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
            table[byte][n] = kLevelPaletteIndex[(byte >> (6 - 2 * n)) & 3];
    return table;
}
constexpr std::array<FourIndices, 256> kUnpackTable = MakeUnpackTable();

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
    // The rows lie one behind the other; asking for each row on its own would
    // make the image check its sharing fifty times.
    uchar* const firstRow = bitmap.IndexRow(0);
    const qsizetype stride = bitmap.Image().bytesPerLine();
    constexpr int bytesPerRow = kPictureWidth / 4;
    for (int y = 0; y < kPictureHeight; ++y) {
        uchar* row = firstRow + stride * y;
        const std::uint8_t* source = packed.data() + bytesPerRow * y;
        for (int k = 0; k < bytesPerRow; ++k)
            std::memcpy(row + 4 * k, kUnpackTable[source[k]].data(), 4);
    }
}

void PackPicture(const TBitmap& bitmap, PackedPicture& packed)
{
    packed.fill(0);
    const int bytesPerRow = kPictureWidth / 4;
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int k = 0; k < bytesPerRow; ++k) {
            for (int n = 3; n >= 0; --n) {
                const int x = 4 * k + 3 - n;
                const int level = LevelOfRed(int(bitmap.Pixel(x, y) & 0xFF));
                packed[bytesPerRow * y + k] |= std::uint8_t(level << (2 * n));
            }
        }
    }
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
