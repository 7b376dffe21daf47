#include "picturefile.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Qt's bitmap reader reports the height of a picture stored from the top row
// down as negative, as its header has it; the image it reads has that height
// positive, and only an image of exactly the read size is reused.
QSize ReadableSize(QSize declared)
{
    if (declared.height() < 0 && declared.height() > std::numeric_limits<int>::min())
        declared.setHeight(-declared.height());
    return declared;
}

// An image of size and format with every pixel zero (black), for a reader to
// read into: readers that write into an image of the right size and format
// reuse it, so rows a truncated file leaves unwritten are black instead of
// whatever the allocation held. The bytes come zeroed from calloc, which for
// a large picture hands out pages the system has zeroed already: no pass
// over a hundred megabytes before the reader writes them. A null image where
// either is unknown, or where there is no memory for it.
QImage ZeroedImage(QSize size, QImage::Format format)
{
    if (!size.isValid() || size.isEmpty() || format == QImage::Format_Invalid)
        return {};
    // Rows of whole 32-bit words, as QImage lays out its own.
    const qsizetype bitsPerLine =
        qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = (bitsPerLine + 31) / 32 * 4;
    void* bits = std::calloc(std::size_t(bytesPerLine) * std::size_t(size.height()), 1);
    if (!bits)
        return {};
    return {static_cast<uchar*>(bits),           size.width(), size.height(), bytesPerLine, format,
            [](void* held) { std::free(held); }, bits};
}

// Reads the whole picture the reader is at, its declared size already held
// to the limit (or unknown).
std::optional<QImage> ReadWhole(QImageReader& reader, QSize declared)
{
    QImage image = ZeroedImage(declared, reader.imageFormat());
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    return image;
}

// The declared size, or nothing when it is beyond the limit; a size the
// header does not give comes back invalid, for Qt's own limit to guard.
std::optional<QSize> DeclaredWithinLimit(QImageReader& reader)
{
    const QSize size = ReadableSize(reader.size());
    if (size.isValid() && !WithinPictureLimit(size))
        return std::nullopt;
    return size;
}

} // namespace

std::optional<TBitmap> ReadPicture(QIODevice& device, QString* reason)
{
    QImageReader reader(&device);
    const std::optional<QSize> size = DeclaredWithinLimit(reader);
    if (!size) {
        if (reason)
            *reason = QStringLiteral("the picture is too large (%1 x %2 pixels)")
                          .arg(reader.size().width())
                          .arg(qAbs(reader.size().height()));
        return std::nullopt;
    }
    std::optional<QImage> image = ReadWhole(reader, *size);
    if (!image) {
        if (reason)
            *reason = QStringLiteral("it is not a picture that can be read (%1)")
                          .arg(reader.errorString());
        return std::nullopt;
    }
    return TBitmap(std::move(*image));
}

std::optional<TBitmap> ReadPictureFile(const QString& path, QString* reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = QStringLiteral("it cannot be opened (%1)").arg(file.errorString());
        return std::nullopt;
    }
    return ReadPicture(file, reason);
}

std::optional<PicturePreview> ReadPicturePreview(QIODevice& device, QSize box)
{
    QImageReader reader(&device);
    const std::optional<QSize> size = DeclaredWithinLimit(reader);
    if (!size)
        return std::nullopt;
    const QSize shown = PreviewSize(*size, box);
    if (!size->isValid() || shown == *size || !DecodesScaled(reader.format())) {
        // Read whole, then scaled: what a scaled read of these costs anyway.
        std::optional<QImage> whole = ReadWhole(reader, *size);
        if (!whole)
            return std::nullopt;
        return PicturePreview{PreviewOf(*whole, box), whole->size()};
    }
    reader.setScaledSize(shown);
    QImage image = ZeroedImage(shown, reader.imageFormat());
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    return PicturePreview{std::move(image), *size};
}

QSize PreviewSize(QSize size, QSize box)
{
    if (!size.isValid() || (size.width() <= box.width() && size.height() <= box.height()))
        return size;
    const QSize scaled = size.scaled(box, Qt::KeepAspectRatio);
    return {std::max(1, scaled.width()), std::max(1, scaled.height())};
}

QImage PreviewOf(const QImage& picture, QSize box)
{
    const QSize shown = PreviewSize(picture.size(), box);
    if (shown == picture.size())
        return picture;
    // Smooth scaling weighs every source pixel, which for a picture of many
    // million pixels costs a tenth of reading it; four samples a preview
    // pixel each way first look the same and cost next to nothing.
    const QSize sampled = shown * 4;
    const QImage few = picture.width() > sampled.width() && picture.height() > sampled.height()
                           ? picture.scaled(sampled, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                           : picture;
    return few.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool DecodesScaled(const QByteArray& format)
{
    // libjpeg decodes at a half, a quarter or an eighth of the size straight
    // from the compressed blocks. Qt's PNG reader decodes every pixel but
    // scales the rows as they come into the small picture: the whole picture
    // is never held, and for a large one filling that memory (hundreds of
    // megabytes) takes as long as the decoding itself. Qt's other readers,
    // BMP among them, decode the whole picture and scale it afterwards.
    return format == "jpeg" || format == "jpg" || format == "png";
}

std::optional<TBitmap> PictureFromImage(QImage image)
{
    if (image.isNull() || !WithinPictureLimit(image.size()))
        return std::nullopt;
    return TBitmap(std::move(image));
}

bool WithinPictureLimit(QSize size)
{
    return size.isValid() && QImageReader::allocationLimit() > 0 &&
           qint64(size.width()) * size.height() * 4 <= qint64(QImageReader::allocationLimit())
                                                           << 20;
}
