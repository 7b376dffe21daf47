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

// A 24-bit uncompressed BMP of width x height with a colourful pattern.
void WriteBmp24(const QString& path, int width, int height);

// The same pattern as a 32-bit image, as Qt's readers give a 24-bit picture.
QImage ColourfulImage(int width, int height);

// The floor of importing a picture file: Qt's reader alone reading the file
// at path, once an iteration.
void ReadWithQt(benchmark::State& state, const QString& path);
