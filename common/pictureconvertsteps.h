#pragma once

// The steps of ConvertPicture one by one, so that each rule can be checked on
// its own; pictureconvert.cpp says exactly what each one does.
#include "pictureconvert.h"

#include <QRect>

#include <array>
#include <cstdint>

// Which rectangle of the source goes onto which rectangle of the picture.
struct Placement {
    QRect from;
    QRect to;
};

Placement PlacePicture(QSize source, ConvertChoices::Fit fit);

// A value for every pixel of the picture, at 48 * y + x; only those of a
// placement's target rectangle are set and used.
using PictureGreys = std::array<std::uint8_t, kPictureWidth * kPictureHeight>; // 0..255
using PictureValues = std::array<int, kPictureWidth * kPictureHeight>; // hundredths of a grey

// The whole grey of every pixel of place.to, from image (Format_RGB32).
// Averaging a large picture spreads its rows over threads threads (0: as
// many as the machine has cores, one for a small picture); the greys are the
// same whatever their number.
void SampleGreys(const QImage& image, const Placement& place, PictureGreys& greys);
void AverageGreys(const QImage& image, const Placement& place, PictureGreys& greys,
                  int threads = 0);

// The value in hundredths of a grey level that contrast, brightness and
// invert give every grey 0..255.
std::array<int, 256> ToneTable(const ConvertChoices& choices);

// Sets the levels of the pixels of to from their values; the others are left.
void NearestLevels(const PictureValues& values, const QRect& to, PackedPicture& picture);
void DiffuseLevels(const PictureValues& values, const QRect& to, PackedPicture& picture);
void OrderedLevels(const PictureValues& values, const QRect& to, PackedPicture& picture);
