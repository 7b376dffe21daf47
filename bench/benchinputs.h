#pragma once

#include "picturecodec.h"
#include "recordlist.h"

#include <QImage>
#include <QString>

#include <benchmark/benchmark.h>

#include <vector>

// Inputs the benchmarks make for themselves, the same on every run.

// Pictures that compress very differently, from flat areas to plain noise,
// so that their blocks range from a few bytes to more than the 600 they pack.
std::vector<PackedPicture> VariedPictures(int count);

// Records holding pictures, IDs counting from 1, each with its bitmap drawn
// by UnpackPicture.
void AddRecords(const std::vector<PackedPicture>& pictures, RecordList& records);

// The leading pictures whose records all fit under the size limit of a base.
std::vector<PackedPicture> PicturesThatFit(const std::vector<PackedPicture>& pictures);

// A base of count records that all hold the same flat picture; 4,367 is the
// most that fit under the size limit. Saved with the product's writer.
inline constexpr int kMostUniformRecords = 4367;
void WriteUniformBase(const QString& path, int count);

// A base holding the records of pictures, saved with the product's writer.
void WriteBase(const QString& path, const std::vector<PackedPicture>& pictures);

// The users' bases the window, start-up and memory figures open.
//
// Records whose pictures all differ: a flat picture with three pixels of
// other levels, where they stand telling each record from every other. Their blocks are small (some
// 20 bytes), so a base of 4,367 holds more than fit under the size limit; the rest are the rows a
// save leaves out, drawn hatched at the end of the list, as after records are
// added to a full base.
std::vector<PackedPicture> DifferentPictures(int count);

// Photo-like pictures (soft gradients, round shapes and grain) as Change
// picture makes them with scale "average" and levels "diffuse", as many as
// fit under the size limit (about a hundred).
inline constexpr int kPhotoLikeCandidates = 160;
std::vector<PackedPicture> PhotoLikePictures();

// A base file holding the records of pictures, all of them, IDs counting from
// 1, each block compressed as the product's writer compresses it; unlike the
// writer it leaves no record out, so a base can hold rows past the limit as
// the list does once records are added.
void WriteWholeBase(const QString& path, const std::vector<PackedPicture>& pictures);

// A 24-bit uncompressed BMP of width x height with a colourful pattern.
void WriteBmp24(const QString& path, int width, int height);

// The same pattern as a 32-bit image, as Qt's readers give a 24-bit picture.
QImage ColourfulImage(int width, int height);

// The floor of importing a picture file: Qt's reader alone reading the file
// at path, once an iteration.
void ReadWithQt(benchmark::State& state, const QString& path);
