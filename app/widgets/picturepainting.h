#pragma once

#include <QImage>
#include <QRect>

class QPainter;

// Draws picture stretched over target (logical coordinates of painter) by
// whole device pixels: every device pixel takes the colour of exactly one
// picture pixel, never a blend of several, on any screen scale. Where the
// scale is not a whole number the picture's pixels come out one device pixel
// wider or narrower than their neighbours, which keeps the four greys of a
// record's picture exact. Widgets paint with smoothing on by default on a
// scaled screen; this is the one place that draws pictures without it.
void DrawPicture(QPainter& painter, const QRect& target, const QImage& picture);

// The device pixels that DrawPicture fills for target: those whose centres
// lie inside it, in the coordinates of the device (the window's pixels, not
// scaled and not moved). A picture of exactly that size is drawn one to one.
// Only for a painter that is not rotated or sheared.
QRect DevicePixels(const QPainter& painter, const QRect& target);
