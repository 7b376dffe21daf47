// The picture editor's edits: each drawn on a small fixture of digit rows and
// compared with the whole expected picture, so that a pixel set anywhere else
// shows up too; points far outside the picture and at the ends of int.
#include "basebytes.h"
#include "pictureedits.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

// Multiplying by 0x55 repeats the two bits of a level in all four pixels of a byte: level 2 gives
// 0xAA. The level must be 0 to 3; 4 would overflow the byte and give 0x54.
PackedPicture Uniform(int level)
{
    PackedPicture picture;
    picture.fill(std::uint8_t(level * 0x55));
    return picture;
}

// base with the rows of digits drawn with their top-left at `at`.
PackedPicture Drawn(const std::vector<std::string>& rows, QPoint at = {0, 0},
                    PackedPicture base = Uniform(kLevelWhite))
{
    // The base was passed by value, so the caller's picture stays as it is. Rows may differ in
    // length, and pixels without a digit keep the base, but a '3' does write white. Nothing is
    // clipped here, so the digits have to fit inside the picture.
    for (int row = 0; row < int(rows.size()); ++row)
        for (int column = 0; column < int(rows[row].size()); ++column)
            SetLevel(base, at.x() + column, at.y() + row, rows[row][column] - '0');
    return base;
}

// The picture as 50 rows of 48 digits, so that a failure shows where it differs.
std::vector<std::string> Rows(const PackedPicture& picture)
{
    std::vector<std::string> rows;
    for (int y = 0; y < kPictureHeight; ++y) {
        std::string row;
        for (int x = 0; x < kPictureWidth; ++x)
            row += char('0' + LevelAt(picture, x, y));
        rows.push_back(row);
    }
    return rows;
}

// The diagonal ends at (47, 47), where the columns run out; rows 48 and 49 stay white.
PackedPicture Diagonal(int level)
{
    PackedPicture picture = Uniform(kLevelWhite);
    for (int k = 0; k < kPictureWidth; ++k)
        SetLevel(picture, k, k, level);
    return picture;
}

// One edit with its input and its whole result. Since the edit is a std::function, plain functions
// such as FlipHorizontally and lambdas that carry their own points and levels can stand in the
// same table.
struct EditCase {
    const char* name;
    std::function<PackedPicture(const PackedPicture&)> edit;
    PackedPicture start;
    PackedPicture expected;
};

// The edit gets the start picture and returns a new one. Both sides are turned into digit rows
// before they are compared, and the trace adds the case's name to a failure.
void Check(const std::vector<EditCase>& cases)
{
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rows(c.edit(c.start)), Rows(c.expected));
    }
}

// The ends of int on both axes. Adding to one or subtracting one from the other leaves the range
// of int, which is undefined behaviour in C++, so edits have to check or widen before they
// calculate.
constexpr QPoint kFarLeftTop(INT_MIN, INT_MIN);
constexpr QPoint kFarRightBottom(INT_MAX, INT_MAX);
const PackedPicture kWhite = Uniform(kLevelWhite);

} // namespace

TEST(PaintPixel, SetsOnlyAPixelInsideThePicture)
{
    // The inner lambda copies the point and the level. It is called later from Check, when the
    // parameters of this call no longer exist, so capturing them by reference would leave it
    // dangling.
    auto pixel = [](QPoint at, int level) {
        return [=](const PackedPicture& p) { return PaintPixel(p, at, level); };
    };
    // The points outside miss the picture by a single pixel on each side, where a wrong comparison
    // shows: column 47 is drawn and 48 is not, row 49 is drawn and 50 is not. A point outside
    // gives back the picture unchanged.
    Check({
        {"top-left", pixel({0, 0}, 0), kWhite, Drawn({"0"})},
        {"bottom-right in grey", pixel({47, 49}, 1), kWhite, Drawn({"1"}, {47, 49})},
        {"silver onto black", pixel({2, 1}, 2), Uniform(0),
         Drawn({"000", "002"}, {0, 0}, Uniform(0))},
        {"left of the picture", pixel({-1, 0}, 0), kWhite, kWhite},
        {"right of the picture", pixel({48, 0}, 0), kWhite, kWhite},
        {"above the picture", pixel({0, -1}, 0), kWhite, kWhite},
        {"below the picture", pixel({0, 50}, 0), kWhite, kWhite},
        {"smallest int", pixel(kFarLeftTop, 0), kWhite, kWhite},
        {"largest int", pixel(kFarRightBottom, 0), kWhite, kWhite},
    });
}

TEST(PaintLine, DrawsTheNearestPixelOfEachStepAndClipsPixelByPixel)
{
    auto line = [](QPoint from, QPoint to) {
        return [=](const PackedPicture& p) { return PaintLine(p, from, to, kLevelBlack); };
    };
    // From (0, 0) to (4, 2) the line passes y = 0.5 at x = 1 and y = 1.5 at x = 3. Both ties go to
    // the row nearer the left end, 0 and 1. Drawing from the other end must give the same pixels,
    // so the tie may not depend on which point comes first.
    const PackedPicture shallow = Drawn({"00333", "33003", "33330"});
    // Here the left end is the lower one, so the ties at x = 1 and x = 3 go down, from 3.5 to row
    // 4 and from 2.5 to row 3. The rule follows the left end and not a fixed rounding direction.
    const PackedPicture rising = Drawn({"33330", "33003", "00333"}, {0, 2});
    const PackedPicture row3 = Drawn({std::string(48, '0')}, {0, 3});
    // From (INT_MIN, 0) to (INT_MAX, 49) the exact middle lies at x = -0.5 with y = 24.5. Column 0
    // is just past it, so the nearest row is 25 for all visible columns. The excess is about
    // 0.000000006 of a row, too little for single precision to hold.
    const PackedPicture row25 = Drawn({std::string(48, '0')}, {0, 25});
    const PackedPicture column3 = Drawn(std::vector<std::string>(50, "0"), {3, 0});
    // Clipping must not bend a line: the pixels inside are those the full line would have. The
    // line from (-2, 2) to (2, -2) touches the picture only at (0, 0). Over the whole int range
    // the ends lie 4294967295 apart, more than an int holds, so the distance needs a wider type.
    Check({
        {"shallow, ties to the left", line({0, 0}, {4, 2}), kWhite, shallow},
        {"the same line drawn backwards", line({4, 2}, {0, 0}), kWhite, shallow},
        {"rising", line({0, 4}, {4, 2}), kWhite, rising},
        {"rising backwards", line({4, 2}, {0, 4}), kWhite, rising},
        {"steep, ties to the top", line({0, 0}, {1, 4}), kWhite,
         Drawn({"03", "03", "03", "30", "30"})},
        {"steep backwards", line({1, 4}, {0, 0}), kWhite, Drawn({"03", "03", "03", "30", "30"})},
        {"both ends one point", line({5, 5}, {5, 5}), kWhite, Drawn({"0"}, {5, 5})},
        {"a point outside", line({-3, 5}, {-3, 5}), kWhite, kWhite},
        {"a row from a billion to each side", line({-1000000000, 3}, {1000000000, 3}), kWhite,
         row3},
        {"a column from a million below to a million above", line({3, 1000000}, {3, -1000000}),
         kWhite, column3},
        {"the whole int range diagonally", line(kFarLeftTop, kFarRightBottom), kWhite, Diagonal(0)},
        {"the whole int range across, rounded at the middle", line({INT_MIN, 0}, {INT_MAX, 49}),
         kWhite, row25},
        {"through the corner from outside", line({-2, 2}, {2, -2}), kWhite, Drawn({"0"})},
        {"left of the picture", line({-10, -10}, {-1, 60}), kWhite, kWhite},
        {"just above the picture", line({0, -1}, {47, -1}), kWhite, kWhite},
        {"just below the picture", line({INT_MIN, 50}, {INT_MAX, 50}), kWhite, kWhite},
    });
}

TEST(PaintRectangle, OutlineAndFilledTakeCornersInAnyOrderAndClip)
{
    auto outline = [](QPoint a, QPoint b) {
        return [=](const PackedPicture& p) { return PaintRectangle(p, a, b, kLevelBlack); };
    };
    auto filled = [](QPoint a, QPoint b) {
        return [=](const PackedPicture& p) { return PaintFilledRectangle(p, a, b, kLevelBlack); };
    };
    // Both corners belong to the rectangle: (1, 1) to (4, 3) covers columns 1 to 4 and rows 1 to
    // 3. The outline leaves only the two pixels in the middle.
    const PackedPicture box = Drawn({"33333", "30000", "30330", "30000"});
    const PackedPicture block = Drawn({"33333", "30000", "30000", "30000"});
    // The first and last row are black throughout, and the 48 rows between have a black pixel at
    // each end.
    std::vector<std::string> border(50, "0" + std::string(46, '3') + "0");
    border.front() = border.back() = std::string(48, '0');
    // Sides outside the picture are dropped and not moved to its edge. The outline from (-5, -5)
    // to (2, 2) shows only its right side in column 2 and its bottom in row 2. An outline one
    // pixel larger than the picture on all sides therefore shows nothing, while the filled
    // rectangle of the same corners covers everything.
    Check({
        {"outline", outline({1, 1}, {4, 3}), kWhite, box},
        {"outline from the bottom-right", outline({4, 3}, {1, 1}), kWhite, box},
        {"outline from the bottom-left", outline({1, 3}, {4, 1}), kWhite, box},
        {"outline from the top-right", outline({4, 1}, {1, 3}), kWhite, box},
        {"filled", filled({1, 1}, {4, 3}), kWhite, block},
        {"filled from the bottom-right", filled({4, 3}, {1, 1}), kWhite, block},
        {"filled from the bottom-left", filled({1, 3}, {4, 1}), kWhite, block},
        {"outline of one pixel", outline({2, 2}, {2, 2}), kWhite, Drawn({"0"}, {2, 2})},
        {"filled of one pixel", filled({2, 2}, {2, 2}), kWhite, Drawn({"0"}, {2, 2})},
        {"outline clipped at the top-left", outline({-5, -5}, {2, 2}), kWhite,
         Drawn({"330", "330", "000"})},
        {"filled clipped at the top-left", filled({-5, -5}, {2, 2}), kWhite,
         Drawn({"000", "000", "000"})},
        {"outline clipped at the bottom-right", outline({46, 48}, {100, 100}), kWhite,
         Drawn({"00", "03"}, {46, 48})},
        {"outline on the picture's border", outline({0, 0}, {47, 49}), kWhite, Drawn(border)},
        {"outline just around the picture", outline({-1, -1}, {48, 50}), kWhite, kWhite},
        {"filled just around the picture", filled({-1, -1}, {48, 50}), kWhite, Uniform(0)},
        {"outline over the whole int range", outline(kFarLeftTop, kFarRightBottom), kWhite, kWhite},
        {"filled over the whole int range", filled(kFarRightBottom, kFarLeftTop), kWhite,
         Uniform(0)},
        {"filled right of the picture", filled({48, 0}, {INT_MAX, 49}), kWhite, kWhite},
    });
}

TEST(FloodFill, FillsTheAreaJoinedThroughSidesOnly)
{
    auto fill = [](QPoint seed, int level) {
        return [=](const PackedPicture& p) { return FloodFill(p, seed, level); };
    };
    // A black ring whose bottom-right corner is white: the inside touches that
    // corner, and so the outside, only across a diagonal.
    const PackedPicture ring = Drawn({"00000", "03330", "03330", "03330", "00003"});
    // The same ring with a gap in its right side.
    const PackedPicture open = Drawn({"00000", "03330", "03333", "03330", "00000"});
    // Black starts in column 0 on even rows and in column 1 on odd ones, so squares of one colour
    // meet only at their corners, and a fill through sides cannot leave the first square.
    PackedPicture checkers = kWhite;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = (y % 2); x < kPictureWidth; x += 2)
            SetLevel(checkers, x, y, kLevelBlack);
    // The fill takes the level found at the seed and spreads to side neighbours of that level.
    // Filling with the level already there must return at once or track what it has visited,
    // because painting would not mark a pixel as done. A seed outside the picture changes nothing.
    Check({
        {"inside a ring stays inside", fill({2, 2}, 1), ring,
         Drawn({"00000", "01110", "01110", "01110", "00003"})},
        {"through a gap fills outside too", fill({2, 2}, 1), open,
         Drawn({"00000", "01110", "01111", "01110", "00000"}, {0, 0}, Uniform(1))},
        {"the ring itself, round its corners", fill({0, 0}, 2), ring,
         Drawn({"22222", "23332", "23332", "23332", "22223"})},
        {"one square of a checkerboard", fill({0, 0}, 1), checkers,
         PaintPixel(checkers, {0, 0}, 1)},
        {"the whole picture from its last pixel", fill({47, 49}, 0), kWhite, Uniform(0)},
        {"the level already there", fill({2, 2}, 3), ring, ring},
        {"a seed outside", fill({-1, 0}, 0), kWhite, kWhite},
        {"a seed at the largest int", fill(kFarRightBottom, 0), kWhite, kWhite},
    });
}

TEST(WholePictureEdits, MoveEveryPixelAsNamed)
{
    // Three pixels near the top-left corner, so that each move shows.
    const PackedPicture corner = Drawn({"01", "2"});
    auto shift = [](ShiftDirection direction) {
        return [=](const PackedPicture& p) { return ShiftWrapping(p, direction); };
    };
    // Where pixels end up in two places, the expected picture is drawn in two steps: the inner
    // Drawn supplies the base for the outer one. Inverting replaces a level by 3 minus itself, so
    // the white around the pixels turns black and the base is Uniform(0).
    Check({
        {"flip horizontally", FlipHorizontally, corner, Drawn({"310", "332"}, {45, 0})},
        {"flip vertically", FlipVertically, corner, Drawn({"23", "01"}, {0, 48})},
        {"shift left, the first column wrapping", shift(ShiftDirection::Left), corner,
         Drawn({"0", "2"}, {47, 0}, Drawn({"1"}))},
        {"shift right", shift(ShiftDirection::Right), corner, Drawn({"301", "32"})},
        {"shift up, the first row wrapping", shift(ShiftDirection::Up), corner,
         Drawn({"01"}, {0, 49}, Drawn({"2"}))},
        {"shift down", shift(ShiftDirection::Down), corner, Drawn({"33", "01", "2"})},
        {"shift right, the last column wrapping", shift(ShiftDirection::Right),
         Drawn({"0"}, {47, 49}), Drawn({"0"}, {0, 49})},
        {"shift down, the last row wrapping", shift(ShiftDirection::Down), Drawn({"0"}, {47, 49}),
         Drawn({"0"}, {47, 0})},
        {"invert", InvertLevels, corner, Drawn({"32", "1"}, {0, 0}, Uniform(0))},
        {"invert all four levels", InvertLevels, Drawn({"0123"}),
         Drawn({"3210"}, {0, 0}, Uniform(0))},
        {"clear to white", [](const PackedPicture&) { return WhitePicture(); }, RandomPicture(4),
         kWhite},
    });
}

TEST(WholePictureEdits, UndoEachOtherOnAnyPicture)
{
    // The picture is taken by value because each round overwrites it with the shifted one.
    auto repeated = [](int times, ShiftDirection direction) {
        return [=](PackedPicture p) {
            for (int k = 0; k < times; ++k)
                p = ShiftWrapping(p, direction);
            return p;
        };
    };
    for (unsigned seed : {1u, 2u, 3u}) {
        const PackedPicture picture = RandomPicture(seed);
        SCOPED_TRACE(seed);
        EXPECT_EQ(FlipHorizontally(FlipHorizontally(picture)), picture);
        EXPECT_EQ(FlipVertically(FlipVertically(picture)), picture);
        EXPECT_EQ(InvertLevels(InvertLevels(picture)), picture);
        EXPECT_EQ(
            ShiftWrapping(ShiftWrapping(picture, ShiftDirection::Left), ShiftDirection::Right),
            picture);
        EXPECT_EQ(ShiftWrapping(ShiftWrapping(picture, ShiftDirection::Down), ShiftDirection::Up),
                  picture);
        // Shifting as many times as there are columns, 48, or rows, 50, brings each pixel back to
        // its place. This fails if a shift loses a pixel or wraps at the wrong width.
        EXPECT_EQ(repeated(kPictureWidth, ShiftDirection::Left)(picture), picture);
        EXPECT_EQ(repeated(kPictureHeight, ShiftDirection::Down)(picture), picture);
        // 47 shifts to the right equal one shift to the left, which must change a random picture.
        // Without this check a shift that did nothing would pass all the lines above.
        EXPECT_NE(repeated(kPictureWidth - 1, ShiftDirection::Right)(picture), picture);
    }
}

namespace {

// The width comes from the first row, so there has to be at least one, and all rows must be
// equally long: the levels are stored one row after another, and a shorter row would displace
// those after it.
PictureRegion Region(const std::vector<std::string>& rows)
{
    PictureRegion region{int(rows.front().size()), int(rows.size()), {}};
    for (const std::string& row : rows)
        for (const char digit : row)
            region.levels.push_back(std::uint8_t(digit - '0'));
    return region;
}

// A region with rows but no columns would give empty strings here and not an empty list. Where a
// test expects an empty list, the height has to be 0 too, even if only the width was empty.
std::vector<std::string> Rows(const PictureRegion& region)
{
    std::vector<std::string> rows;
    for (int y = 0; y < region.height; ++y) {
        std::string row;
        for (int x = 0; x < region.width; ++x)
            row += char('0' + region.LevelAt(x, y));
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(Regions, TakenOutOfThePictureClippedToIt)
{
    // Six pixels at the top-left and four at the bottom-right differ from the white between them,
    // so that clipping can be checked at two opposite corners.
    const PackedPicture picture = Drawn({"012", "123"}, {0, 0}, Drawn({"01", "23"}, {46, 48}));
    const struct {
        const char* name;
        QRect rect;
        std::vector<std::string> expected; // empty: an empty region
    } cases[] = {
        {"inside", {0, 0, 3, 2}, {"012", "123"}},
        {"one pixel", {2, 1, 1, 1}, {"3"}},
        {"reaching out at the top-left", {-5, -3, 7, 5}, {"01", "12"}},
        {"reaching out at the bottom-right", {46, 48, 100, 100}, {"01", "23"}},
        {"the whole picture and far round it", {-1000000, -1000000, 2000000, 2000000}, {}},
        {"left of the picture", {-3, 0, 3, 5}, {}},
        {"below the picture", {0, 50, 48, 1}, {}},
        {"an empty rectangle inside", {5, 5, 0, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureRegion region = RegionOf(picture, c.rect);
        // This case is recognised by its name, so the two texts must be changed together. Its
        // empty expected list is not used: the region is placed on a black picture instead and has
        // to give back the original.
        if (std::string(c.name) == "the whole picture and far round it") {
            EXPECT_EQ(region.Size(), QSize(48, 50));
            EXPECT_EQ(Placed(Uniform(0), region, {0, 0}), picture);
            continue;
        }
        EXPECT_EQ(Rows(region), c.expected);
        // LevelAt relies on width * height levels being stored, and for an empty region that means
        // none.
        EXPECT_EQ(region.levels.size(), std::size_t(region.width) * std::size_t(region.height));
    }
}

TEST(Regions, PlacedPixelByPixelAsFarOutAsAnIntReaches)
{
    // Three columns by two rows, so positions with x = -3 or y = -2 are the first at which nothing
    // is left to see.
    const PictureRegion region = Region({"012", "123"});
    auto placed = [&region](QPoint at) {
        return [=](const PackedPicture& p) { return Placed(p, region, at); };
    };
    std::vector<std::string> whole(50, std::string(48, '1'));
    // The part of the region inside the picture is drawn and the rest dropped. At (-2, 0) only its
    // last column shows, in column 0. At INT_MAX the second column would already lie past the end
    // of int, so the position of a pixel must not be added up in int without a check, even where
    // its row is inside.
    Check({
        {"at the top-left", placed({0, 0}), kWhite, Drawn({"012", "123"})},
        {"inside", placed({10, 20}), Uniform(0), Drawn({"012", "123"}, {10, 20}, Uniform(0))},
        {"cut at the left", placed({-2, 0}), kWhite, Drawn({"2", "3"})},
        {"cut at the top", placed({5, -1}), kWhite, Drawn({"123"}, {5, 0})},
        {"cut at the bottom-right", placed({46, 49}), kWhite, Drawn({"01"}, {46, 49})},
        {"just past the right edge", placed({48, 0}), kWhite, kWhite},
        {"just past the bottom edge", placed({0, 50}), kWhite, kWhite},
        {"just past the top-left", placed({-3, -2}), kWhite, kWhite},
        {"at the largest int", placed(kFarRightBottom), kWhite, kWhite},
        {"at the smallest int", placed(kFarLeftTop), kWhite, kWhite},
        {"the largest int across, inside down", placed({INT_MAX, 5}), kWhite, kWhite},
        {"a whole picture's region",
         [](const PackedPicture& p) {
             return Placed(p, RegionOf(Uniform(1), {0, 0, 48, 50}), {0, 0});
         },
         kWhite, Drawn(whole)},
    });
}

TEST(Regions, EditedWithinTheirOwnSize)
{
    // In two rows, shifting up, shifting down and flipping vertically all give the same result.
    // That is why the shift down below uses a region of three rows.
    const PictureRegion block = Region({"012", "123"});
    const struct {
        const char* name;
        // The edits run while the table is built; the loop below only compares the finished
        // regions.
        PictureRegion edited;
        std::vector<std::string> expected;
    } cases[] = {
        {"flip horizontally", FlipRegionHorizontally(block), {"210", "321"}},
        {"flip vertically", FlipRegionVertically(block), {"123", "012"}},
        {"shift left, wrapping", ShiftRegionWrapping(block, ShiftDirection::Left), {"120", "231"}},
        {"shift right, wrapping",
         ShiftRegionWrapping(block, ShiftDirection::Right),
         {"201", "312"}},
        {"shift up, wrapping", ShiftRegionWrapping(block, ShiftDirection::Up), {"123", "012"}},
        {"shift down, wrapping",
         ShiftRegionWrapping(Region({"0", "1", "2"}), ShiftDirection::Down),
         {"2", "0", "1"}},
        {"invert", InvertRegion(block), {"321", "210"}},
        {"white", WhiteRegion(block.Size()), {"333", "333"}},
        {"a column shifted across stays",
         ShiftRegionWrapping(Region({"0", "1"}), ShiftDirection::Left),
         {"0", "1"}},
        {"one pixel flipped stays", FlipRegionVertically(Region({"2"})), {"2"}},
        {"white larger than the picture: the picture's size",
         WhiteRegion({100, 2}),
         {std::string(48, '3'), std::string(48, '3')}},
        {"white of no size", WhiteRegion({0, 5}), {}},
        {"white of a negative size", WhiteRegion({-4, -4}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rows(c.edited), c.expected);
    }
}
