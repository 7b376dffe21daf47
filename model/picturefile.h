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
