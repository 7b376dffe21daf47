#include "picturecodec.h"

#include "greyweights.h"

namespace {

// Palette entries of the four grey levels.
constexpr std::array<uchar, 4> kLevelPaletteIndex = {0, 7, 8, 15};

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
    bitmap.SetPixelFormat(TPixelFormat::pf4bit);
    bitmap.SetHeight(kPictureHeight);
    bitmap.SetWidth(kPictureWidth);
    for (int y = 0; y < kPictureHeight; ++y) {
        uchar* row = bitmap.IndexRow(y);
        for (int x = 0; x < kPictureWidth; ++x) {
            const int p = kPictureWidth * y + x;
            const int level = (packed[p / 4] >> (6 - 2 * (p % 4))) & 3;
            row[x] = kLevelPaletteIndex[level];
        }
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
