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
