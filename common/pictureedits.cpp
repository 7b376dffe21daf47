#include "pictureedits.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Sets pixel (x, y) when it lies inside; 64-bit so that positions computed
// along a line from far outside are compared before anything is narrowed.
void PaintClipped(PackedPicture& picture, std::int64_t x, std::int64_t y, int level)
{
    if (x >= 0 && x < kPictureWidth && y >= 0 && y < kPictureHeight)
        SetLevel(picture, int(x), int(y), level);
}

// How far the line has moved along its shorter axis after step of steps, for
// a total move of run: step * run / steps to the nearest whole, a half down.
// Both ends are ints, so run <= steps < 2^32 and step * run stays below 2^64.
std::int64_t MinorOffset(std::uint64_t step, std::uint64_t run, std::uint64_t steps)
{
    const std::uint64_t product = step * run;
    const std::uint64_t whole = product / steps;
    const std::uint64_t rest = product % steps;
    return std::int64_t(whole + (2 * rest > steps ? 1 : 0));
}

// The steps 0..steps whose position start + step along an axis of length
// size lies inside it; empty when first > last.
struct StepRange {
    std::int64_t first;
    std::int64_t last;
};
StepRange StepsInside(std::int64_t start, std::int64_t steps, int size)
{
    return {std::max<std::int64_t>(0, -start), std::min<std::int64_t>(steps, size - 1 - start)};
}

// A picture built pixel by pixel from the pixels of source that source(x, y)
// names.
template <typename SourceOf> PackedPicture Remapped(const PackedPicture& picture, SourceOf sourceOf)
{
    PackedPicture result{};
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            const QPoint source = sourceOf(x, y);
            SetLevel(result, x, y, LevelAt(picture, source.x(), source.y()));
        }
    return result;
}

} // namespace

bool InPicture(QPoint point)
{
    return point.x() >= 0 && point.x() < kPictureWidth && point.y() >= 0 &&
           point.y() < kPictureHeight;
}

PackedPicture PaintPixel(PackedPicture picture, QPoint point, int level)
{
    PaintClipped(picture, point.x(), point.y(), level);
    return picture;
}

PackedPicture PaintLine(PackedPicture picture, QPoint from, QPoint to, int level)
{
    const bool alongX =
        std::abs(std::int64_t(to.x()) - from.x()) >= std::abs(std::int64_t(to.y()) - from.y());
    // Walk the longer axis upwards, so that both directions give one line.
    if ((alongX ? to.x() < from.x() : to.y() < from.y()))
        std::swap(from, to);
    const std::int64_t major = alongX ? from.x() : from.y();
    const std::int64_t minor = alongX ? from.y() : from.x();
    const std::int64_t steps = alongX ? std::int64_t(to.x()) - major : std::int64_t(to.y()) - major;
    const std::int64_t minorMove =
        alongX ? std::int64_t(to.y()) - minor : std::int64_t(to.x()) - minor;
    if (steps == 0)
        return PaintPixel(picture, from, level);
    const std::int64_t sign = minorMove < 0 ? -1 : 1;
    const auto run = std::uint64_t(minorMove < 0 ? -minorMove : minorMove);
    // Only the steps whose long-axis position lies inside: at most 50, however
    // far the ends lie.
    const StepRange inside = StepsInside(major, steps, alongX ? kPictureWidth : kPictureHeight);
    for (std::int64_t step = inside.first; step <= inside.last; ++step) {
        const std::int64_t across =
            minor + sign * MinorOffset(std::uint64_t(step), run, std::uint64_t(steps));
        if (alongX)
            PaintClipped(picture, major + step, across, level);
        else
            PaintClipped(picture, across, major + step, level);
    }
    return picture;
}

PackedPicture PaintRectangle(PackedPicture picture, QPoint corner, QPoint opposite, int level)
{
    const int left = std::min(corner.x(), opposite.x());
    const int right = std::max(corner.x(), opposite.x());
    const int top = std::min(corner.y(), opposite.y());
    const int bottom = std::max(corner.y(), opposite.y());
    // Each side is walked only where it can meet the picture.
    for (int x = std::max(left, 0); x <= std::min(right, kPictureWidth - 1); ++x) {
        PaintClipped(picture, x, top, level);
        PaintClipped(picture, x, bottom, level);
    }
    for (int y = std::max(top, 0); y <= std::min(bottom, kPictureHeight - 1); ++y) {
        PaintClipped(picture, left, y, level);
        PaintClipped(picture, right, y, level);
    }
    return picture;
}

PackedPicture PaintFilledRectangle(PackedPicture picture, QPoint corner, QPoint opposite, int level)
{
    const int left = std::max(std::min(corner.x(), opposite.x()), 0);
    const int right = std::min(std::max(corner.x(), opposite.x()), kPictureWidth - 1);
    const int top = std::max(std::min(corner.y(), opposite.y()), 0);
    const int bottom = std::min(std::max(corner.y(), opposite.y()), kPictureHeight - 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            SetLevel(picture, x, y, level);
    return picture;
}

PackedPicture FloodFill(PackedPicture picture, QPoint seed, int level)
{
    if (!InPicture(seed))
        return picture;
    const int target = LevelAt(picture, seed.x(), seed.y());
    if (target == (level & 3))
        return picture;
    // A pixel is set as it is stacked, so none is stacked twice: at most the
    // 2,400 pixels of the picture wait at once, and no recursion goes deep.
    std::vector<QPoint> waiting{seed};
    SetLevel(picture, seed.x(), seed.y(), level);
    while (!waiting.empty()) {
        const QPoint at = waiting.back();
        waiting.pop_back();
        for (const QPoint next :
             {at + QPoint(1, 0), at - QPoint(1, 0), at + QPoint(0, 1), at - QPoint(0, 1)}) {
            if (InPicture(next) && LevelAt(picture, next.x(), next.y()) == target) {
                SetLevel(picture, next.x(), next.y(), level);
                waiting.push_back(next);
            }
        }
    }
    return picture;
}

PackedPicture FlipHorizontally(const PackedPicture& picture)
{
    return Remapped(picture, [](int x, int y) { return QPoint(kPictureWidth - 1 - x, y); });
}

PackedPicture FlipVertically(const PackedPicture& picture)
{
    return Remapped(picture, [](int x, int y) { return QPoint(x, kPictureHeight - 1 - y); });
}

PackedPicture ShiftWrapping(const PackedPicture& picture, ShiftDirection direction)
{
    // Where each pixel's new level comes from: the neighbour on the side the
    // picture moves away from.
    QPoint from;
    switch (direction) {
    case ShiftDirection::Left:
        from = {1, 0};
        break;
    case ShiftDirection::Right:
        from = {kPictureWidth - 1, 0};
        break;
    case ShiftDirection::Up:
        from = {0, 1};
        break;
    case ShiftDirection::Down:
        from = {0, kPictureHeight - 1};
        break;
    }
    return Remapped(picture, [from](int x, int y) {
        return QPoint((x + from.x()) % kPictureWidth, (y + from.y()) % kPictureHeight);
    });
}

PackedPicture InvertLevels(const PackedPicture& picture)
{
    // 3 - level is level with both bits flipped, so whole bytes flip at once.
    PackedPicture result;
    std::transform(picture.begin(), picture.end(), result.begin(),
                   [](std::uint8_t byte) { return std::uint8_t(~byte); });
    return result;
}

PackedPicture WhitePicture()
{
    PackedPicture picture;
    picture.fill(0xFF); // level 3 in all four pixels of every byte
    return picture;
}

// ---- Regions ---------------------------------------------------------------

namespace {

// A region of the same size built pixel by pixel from the pixels of region
// that sourceOf(x, y) names.
template <typename SourceOf>
PictureRegion RemappedRegion(const PictureRegion& region, SourceOf sourceOf)
{
    PictureRegion result = region;
    for (int y = 0; y < region.height; ++y)
        for (int x = 0; x < region.width; ++x) {
            const QPoint source = sourceOf(x, y);
            result.levels[std::size_t(y) * std::size_t(region.width) + std::size_t(x)] =
                std::uint8_t(region.LevelAt(source.x(), source.y()));
        }
    return result;
}

} // namespace

QRect PictureRect()
{
    return {0, 0, kPictureWidth, kPictureHeight};
}

PictureRegion RegionOf(const PackedPicture& picture, const QRect& rect)
{
    const QRect inside = rect.normalized().intersected(PictureRect());
    if (inside.isEmpty())
        return {};
    PictureRegion region{inside.width(), inside.height(), {}};
    region.levels.reserve(std::size_t(inside.width()) * std::size_t(inside.height()));
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            region.levels.push_back(std::uint8_t(LevelAt(picture, x, y)));
    return region;
}

PackedPicture Placed(PackedPicture picture, const PictureRegion& region, QPoint at)
{
    // Only the rows and columns that land inside are walked, in 64 bits, so
    // that a region placed as far out as an int reaches costs nothing.
    const StepRange columns = StepsInside(at.x(), std::int64_t(region.width) - 1, kPictureWidth);
    const StepRange rows = StepsInside(at.y(), std::int64_t(region.height) - 1, kPictureHeight);
    for (std::int64_t y = rows.first; y <= rows.last; ++y)
        for (std::int64_t x = columns.first; x <= columns.last; ++x)
            SetLevel(picture, int(at.x() + x), int(at.y() + y), region.LevelAt(int(x), int(y)));
    return picture;
}

PictureRegion FlipRegionHorizontally(const PictureRegion& region)
{
    return RemappedRegion(region,
                          [&region](int x, int y) { return QPoint(region.width - 1 - x, y); });
}

PictureRegion FlipRegionVertically(const PictureRegion& region)
{
    return RemappedRegion(region,
                          [&region](int x, int y) { return QPoint(x, region.height - 1 - y); });
}

PictureRegion ShiftRegionWrapping(const PictureRegion& region, ShiftDirection direction)
{
    // As for the whole picture: each pixel takes its neighbour's level on the
    // side the region moves away from, going round at the region's edges.
    const int w = region.width;
    const int h = region.height;
    QPoint from;
    switch (direction) {
    case ShiftDirection::Left:
        from = {1, 0};
        break;
    case ShiftDirection::Right:
        from = {w - 1, 0};
        break;
    case ShiftDirection::Up:
        from = {0, 1};
        break;
    case ShiftDirection::Down:
        from = {0, h - 1};
        break;
    }
    return RemappedRegion(region, [from, w, h](int x, int y) {
        return QPoint((x + from.x()) % w, (y + from.y()) % h);
    });
}

PictureRegion InvertRegion(PictureRegion region)
{
    for (std::uint8_t& level : region.levels)
        level = std::uint8_t(3 - (level & 3));
    return region;
}

PictureRegion WhiteRegion(QSize size)
{
    const int width = std::clamp(size.width(), 0, kPictureWidth);
    const int height = std::clamp(size.height(), 0, kPictureHeight);
    if (width == 0 || height == 0)
        return {};
    return {width, height,
            std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height), kLevelWhite)};
}
