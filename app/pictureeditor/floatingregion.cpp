/*
 * Keeps a floating region's position, and the offsets added to it, within bounds.
 */
#include "floatingregion.h"

#include <algorithm>

void FloatingRegion::MoveTo(QPoint to)
{
    // A region 5 pixels wide stops at x = -4, its last column on column 0.
    at = {std::clamp(to.x(), 1 - region.width, kPictureWidth - 1),
          std::clamp(to.y(), 1 - region.height, kPictureHeight - 1)};
}

void FloatingRegion::MoveBy(QPoint by)
{
    MoveTo(at + HeldCell(by));
}

QPoint HeldCell(QPoint cell)
{
    return {std::clamp(cell.x(), -2 * kPictureWidth, 2 * kPictureWidth),
            std::clamp(cell.y(), -2 * kPictureHeight, 2 * kPictureHeight)};
}
