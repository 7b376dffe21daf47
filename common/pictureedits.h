#pragma once

// The edits the picture editor makes to a 48 x 50 picture, each a function
// that takes a picture and gives the edited one. A point may lie anywhere,
// also far outside the picture (a drag that leaves the canvas, the largest
// int): only the pixels inside the picture are drawn, pixel by pixel, so that
// what lies inside looks exactly as it would on a larger picture. A level is
// 0 black, 1 grey, 2 silver or 3 white; only its low two bits count, as in
// SetLevel.
#include "picturecodec.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

inline constexpr int kLevelBlack = 0;
inline constexpr int kLevelGrey = 1;
inline constexpr int kLevelSilver = 2;
inline constexpr int kLevelWhite = 3;

bool InPicture(QPoint point);

// Pixel point set to level; a point outside changes nothing.
[[nodiscard]] PackedPicture PaintPixel(PackedPicture picture, QPoint point, int level);

// The straight line from one end to the other, both ends included: one pixel
// for every column (or every row, whichever the line spans more of), the one
// nearest the ideal line. A tie goes to the pixel nearer the end with the
// smaller coordinate along that axis, so that the two ends can be swapped.
[[nodiscard]] PackedPicture PaintLine(PackedPicture picture, QPoint from, QPoint to, int level);

// The rectangle with the two corners given in any order, both included: its
// one-pixel outline, or the outline and everything inside.
[[nodiscard]] PackedPicture PaintRectangle(PackedPicture picture, QPoint corner, QPoint opposite,
                                           int level);
[[nodiscard]] PackedPicture PaintFilledRectangle(PackedPicture picture, QPoint corner,
                                                 QPoint opposite, int level);

// The area of seed's level that seed lies in, its pixels joined through their
// four sides, set to level.
[[nodiscard]] PackedPicture FloodFill(PackedPicture picture, QPoint seed, int level);

[[nodiscard]] PackedPicture FlipHorizontally(const PackedPicture& picture);
[[nodiscard]] PackedPicture FlipVertically(const PackedPicture& picture);

enum class ShiftDirection { Left, Right, Up, Down };
// Every pixel moved one step; the column or row pushed out comes in again at
// the opposite side.
[[nodiscard]] PackedPicture ShiftWrapping(const PackedPicture& picture, ShiftDirection direction);

// Every level turned to 3 - level: black and white swap, as do grey and silver.
[[nodiscard]] PackedPicture InvertLevels(const PackedPicture& picture);

[[nodiscard]] PackedPicture WhitePicture();

// ---- Regions ---------------------------------------------------------------
// A rectangle of pixels taken out of a picture, to be copied, moved or pasted:
// width x height levels (each 0..3), row by row from the top-left. A region
// holds at least one pixel and is never larger than the picture.
struct PictureRegion {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> levels;

    QSize Size() const { return {width, height}; }
    int LevelAt(int x, int y) const
    {
        return levels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
    bool operator==(const PictureRegion&) const = default;
};

// The whole picture, 0, 0 to 47, 49.
QRect PictureRect();

// The pixels of rect, clipped to the picture; an empty region (0 x 0) when
// rect does not meet it.
[[nodiscard]] PictureRegion RegionOf(const PackedPicture& picture, const QRect& rect);

// picture with region's pixels drawn with its top-left pixel at `at`; the
// pixels that fall outside the picture are left out.
[[nodiscard]] PackedPicture Placed(PackedPicture picture, const PictureRegion& region, QPoint at);

// The whole-picture edits above for a region: the same rules within its own
// width and height.
[[nodiscard]] PictureRegion FlipRegionHorizontally(const PictureRegion& region);
[[nodiscard]] PictureRegion FlipRegionVertically(const PictureRegion& region);
[[nodiscard]] PictureRegion ShiftRegionWrapping(const PictureRegion& region,
                                                ShiftDirection direction);
[[nodiscard]] PictureRegion InvertRegion(PictureRegion region);
[[nodiscard]] PictureRegion WhiteRegion(QSize size);
