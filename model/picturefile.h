#pragma once

#include "tbitmap.h"

#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// Reads an outside picture for Change picture with Qt's image readers (BMP,
// PNG, GIF, JPEG and whatever else Qt reads, told apart by content). Nothing
// for a file that cannot be opened, is no readable picture, or declares a size
// beyond Qt's allocation limit; such a size is refused from the header alone,
// before a pixel is decoded, whatever the depth Qt would decode it at. Every
// pixel of a picture that is returned is defined, also where a truncated file
// left rows unread.
// reason, when given, says in words why a picture was refused.
[[nodiscard]] std::optional<TBitmap> ReadPicture(QIODevice& device, QString* reason = nullptr);
[[nodiscard]] std::optional<TBitmap> ReadPictureFile(const QString& path,
                                                     QString* reason = nullptr);

// The same picture read only as large as a preview shows it: scaled to fit
// within box with its aspect kept (never enlarged), through the reader's own
// scaled decoding where the format has one (JPEG decodes at an eighth of the
// size for a fraction of the time, PNG scales its rows as they are decoded). Refused exactly where
// ReadPicture refuses (the full declared size is held to the limit), so a preview never shows a
// picture Change picture would not take. Every pixel is defined.
struct PicturePreview {
    QImage image; // fits in the box
    QSize size;   // of the whole picture
};
[[nodiscard]] std::optional<PicturePreview> ReadPicturePreview(QIODevice& device, QSize box);

// The size a picture of size takes in a preview box: size itself when it
// fits, else scaled down to fit with its aspect kept, at least 1 x 1.
[[nodiscard]] QSize PreviewSize(QSize size, QSize box);
// A picture already read, scaled down for a preview box as the readers scale
// (smoothly), at a small cost for a large picture.
[[nodiscard]] QImage PreviewOf(const QImage& picture, QSize box);

// True when the format Qt's reader names (QImageReader::format()) reads a
// picture scaled down for much less than the whole picture costs (JPEG
// decodes less, PNG holds no whole picture); for the others a scaled read
// costs a whole read, and a picture that is read whole anyway gives its
// preview for nothing.
[[nodiscard]] bool DecodesScaled(const QByteArray& format);

// A picture some other code already decoded (the platform's clipboard, for
// one), held to the limit ReadPicture holds a file's declared size to, so
// that converting it costs no more than a picture read from a file could.
// Nothing for a null image or one beyond the limit.
[[nodiscard]] std::optional<TBitmap> PictureFromImage(QImage image);

// True when a picture of size, four bytes a pixel, lies within Qt's image
// allocation limit (and that limit is set).
[[nodiscard]] bool WithinPictureLimit(QSize size);
