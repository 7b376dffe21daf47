#pragma once

#include "picturecodec.h"

#include <QImage>
#include <QString>

#include <cstdint>

// Pictures written out as image files, by the editor's Export picture... and
// Export all pictures... and by glbtool export alike.

inline constexpr int kMaxExportScale = 64;

// The name the record in row (from 0, as the list's rows are held) gets when
// records up to lastRow (from 0 as well) are exported into one folder:
// NNN_IDDDDD.png, the row as a person counts it (from 1) and the ID (five
// digits). The row is padded with zeros to the width of the largest row
// number exported, at least three digits, so that the names sort in row
// order: of 999 records the first is 001_ID00007.png, of 1,000 it is
// 0001_ID00007.png.
QString ExportName(int row, std::uint16_t id, int lastRow);

// The picture with each pixel a scale x scale square (scale 1 to
// kMaxExportScale) in its level's exact grey: an 8-bit image whose palette is
// black, grey, silver and white, the level being the index.
QImage PictureImage(const PackedPicture& picture, int scale);

// Writes image to path in format ("png" or "bmp") through a temporary that
// replaces path only once the whole file is written, so a failed export
// leaves what was there. False with the reason in error when it fails.
[[nodiscard]] bool WriteImageFile(const QImage& image, const QString& path, const char* format,
                                  QString* error = nullptr);
