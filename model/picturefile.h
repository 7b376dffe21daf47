#pragma once

#include "tbitmap.h"

#include <QIODevice>
#include <QString>

#include <optional>

// Reads an outside picture for Change picture with Qt's image readers (BMP,
// PNG, GIF, JPEG and whatever else Qt reads, told apart by content). Nothing
// for a file that cannot be opened, is no readable picture, or declares a size
// beyond Qt's allocation limit. Every pixel of a picture that is returned is
// defined, also where a truncated file left rows unread.
[[nodiscard]] std::optional<TBitmap> ReadPicture(QIODevice& device);
[[nodiscard]] std::optional<TBitmap> ReadPictureFile(const QString& path);

// A picture some other code already decoded (the platform's clipboard, for
// one), held to the limit ReadPicture holds a file's declared size to, so
// that converting it costs no more than a picture read from a file could.
// Nothing for a null image or one beyond the limit.
[[nodiscard]] std::optional<TBitmap> PictureFromImage(QImage image);

// True when a picture of size, four bytes a pixel, lies within Qt's image
// allocation limit (and that limit is set).
[[nodiscard]] bool WithinPictureLimit(QSize size);
