#pragma once

#include "tbitmap.h"

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int kPictureWidth = 48;
inline constexpr int kPictureHeight = 50;
inline constexpr int kPackedSize = kPictureWidth * kPictureHeight / 4; // 600

// A picture packed two bits a pixel, four pixels a byte, the leftmost pixel in
// the two most significant bits, rows from the top.
using PackedPicture = std::array<std::uint8_t, kPackedSize>;

// The one home of the packed layout: pixel (x, y), x in 0..47 and y in 0..49,
// is pixel p = 48 * y + x; it lives in byte p / 4, in bits 7-6 for p % 4 == 0
// down to bits 1-0 for p % 4 == 3.
inline constexpr int PackedShift(int x)
{
    // A row is 12 whole bytes, so x % 4 is p % 4.
    return 6 - 2 * (x % 4);
}

// Pixel (x, y)'s place p in an array of one entry a pixel, reckoned in
// std::size_t.
inline constexpr std::size_t PixelIndex(int x, int y)
{
    return std::size_t(y) * kPictureWidth + std::size_t(x);
}

inline std::size_t PackedByte(int x, int y)
{
    return std::size_t((kPictureWidth * y + x) / 4);
}

// The grey level 0..3 of pixel (x, y).
inline int LevelAt(const PackedPicture& picture, int x, int y)
{
    return (picture[PackedByte(x, y)] >> PackedShift(x)) & 3;
}

// Sets pixel (x, y) to level (its low two bits), leaving the other pixels alone.
inline void SetLevel(PackedPicture& picture, int x, int y, int level)
{
    std::uint8_t& byte = picture[PackedByte(x, y)];
    const int shift = PackedShift(x);
    byte = std::uint8_t((byte & ~(3 << shift)) | ((level & 3) << shift));
}

// The colour of grey level 0..3: black, grey, silver, white.
TColor GreyLevelColour(int level);

// Sizes bitmap to 48 x 50 and draws the packed picture into it, each pixel
// exactly its level's colour, held with the 16-colour palette.
void UnpackPicture(const PackedPicture& packed, TBitmap& bitmap);

// Packs the 48 x 50 bitmap's pixels; only the red component counts.
void PackPicture(const TBitmap& bitmap, PackedPicture& packed);

// Draws source into bitmap and packs it into packed, as StretchDraw onto a
// 48 x 50 bitmap, MakeGray, the change to pf4bit and PackPicture one after
// the other would, in one pass over the 2,400 pixels: each takes one source
// pixel by whole pixels, its grey, and the palette entry nearest to that grey.
// bitmap becomes a 48 x 50 pf4bit bitmap.
void DrawGreyed(const TBitmap& source, TBitmap& bitmap, PackedPicture& packed);

// Turns the top-left 48 x 50 pixels of surface to grey in place.
void MakeGray(TBitmap& surface);
