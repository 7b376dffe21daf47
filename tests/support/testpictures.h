#pragma once

// Pictures the window tests draw with, and the levels read back from what a
// window shows.
#include "picturecodec.h"

#include <QImage>

#include <optional>

struct ConvertChoices;

// A face in the four levels with soft edges, as a picture a user draws.
PackedPicture Face();

// Every pixel differs from its four neighbours (level (x + 2y) % 4), so that
// a blend or a shift by a pixel anywhere shows, and every level occurs.
PackedPicture Pattern();

// A picture with detail every conversion choice changes: a gradient from
// left to right under a one-pixel checkerboard in the top half, wider than
// 48 x 50.
QImage Source();

// The picture image becomes with choices; an empty one when it cannot be
// converted.
PackedPicture Converted(const QImage& image, const ConvertChoices& choices);

// The levels an image shows, when every one of its pixels, scale x scale to
// a picture's pixel, is one of the four greys; nothing otherwise.
std::optional<PackedPicture> LevelsShown(const QImage& image, int scale);
