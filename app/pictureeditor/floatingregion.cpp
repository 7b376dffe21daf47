#include "floatingregion.h"

#include <algorithm>

void FloatingRegion::MoveTo(QPoint to)
{
    at = {std::clamp(to.x(), 1 - region.width, kPictureWidth - 1),
          std::clamp(to.y(), 1 - region.height, kPictureHeight - 1)};
}
