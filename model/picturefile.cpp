#include "picturefile.h"

#include <QFile>
#include <QImageReader>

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

} // namespace

std::optional<TBitmap> ReadPicture(QIODevice& device)
{
    QImageReader reader(&device);
    const QSize size = ReadableSize(reader.size());
    const QImage::Format format = reader.imageFormat();
    QImage image;
    // Readers that write into an image of the right size and format reuse it;
    // zeroing it first means rows a truncated file leaves unwritten are black
    // instead of whatever the allocation held. The header's size is checked
    // against the allocation limit before anything is allocated.
    if (size.isValid() && format != QImage::Format_Invalid && WithinPictureLimit(size)) {
        image = QImage(size, format);
        if (!image.isNull())
            image.fill(0);
    }
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    return TBitmap(std::move(image));
}

std::optional<TBitmap> ReadPictureFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ReadPicture(file);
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
