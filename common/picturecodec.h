#pragma once

#include "tbitmap.h"

#include <array>
#include <cstdint>

inline constexpr int kPictureWidth = 48;
inline constexpr int kPictureHeight = 50;
inline constexpr int kPackedSize = kPictureWidth * kPictureHeight / 4; // 600

// A picture packed two bits a pixel, four pixels a byte, the leftmost pixel in
// the two most significant bits, rows from the top.
using PackedPicture = std::array<std::uint8_t, kPackedSize>;

// The colour of grey level 0..3: black, grey, silver, white.
TColor GreyLevelColour(int level);

// Sizes bitmap to 48 x 50 and draws the packed picture into it, each pixel
// exactly its level's colour, held with the 16-colour palette.
void UnpackPicture(const PackedPicture& packed, TBitmap& bitmap);

// Packs the 48 x 50 bitmap's pixels; only the red component counts.
void PackPicture(const TBitmap& bitmap, PackedPicture& packed);

// Turns the top-left 48 x 50 pixels of surface to grey in place.
void MakeGray(TBitmap& surface);
