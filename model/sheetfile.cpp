#include "sheetfile.h"

#include "displaytext.h"
#include "picturefile.h"

#include <QFile>
#include <QImageReader>

#include <limits>
#include <new>

namespace {

bool Fail(QString* reason, const QString& why)
{
    if (reason)
        *reason = why;
    return false;
}

// The size declared, positive (Qt's bitmap reader gives a top-down
// bitmap's height as negative); invalid when the header gives none.
QSize DeclaredSize(const QImageReader& reader)
{
    QSize size = reader.size();
    if (size.height() < 0 && size.height() > std::numeric_limits<int>::min())
        size.setHeight(-size.height());
    return size;
}

// Reads the header, held to the limit, and the text chunks in front of the
// pixels.
std::optional<SheetInfo> ReadInfo(QImageReader& reader, QString* reason)
{
    const QSize size = DeclaredSize(reader);
    if (!size.isValid()) {
        Fail(reason,
             QStringLiteral("it is not a picture that can be read (%1)").arg(reader.errorString()));
        return std::nullopt;
    }
    if (!WithinPictureLimit(size)) {
        Fail(reason, QStringLiteral("the sheet is too large (%1 x %2 pixels)")
                         .arg(Grouped(size.width()), Grouped(size.height())));
        return std::nullopt;
    }
    SheetInfo info;
    info.size = size;
    info.labels = ReadSheetLabels([&reader](const QString& key) { return reader.text(key); },
                                  &info.labelsProblem);
    return info;
}

// The pixels, read into an image zeroed beforehand: readers that write into
// an image of the right size and format reuse it, so rows a truncated file
// leaves unwritten are zero instead of whatever the allocation held.
std::optional<QImage> ReadPixels(QImageReader& reader, QSize size, QString* reason)
{
    QImage image;
    if (reader.imageFormat() != QImage::Format_Invalid) {
        image = QImage(size, reader.imageFormat());
        if (image.isNull()) {
            Fail(reason, QStringLiteral("there is not enough memory for the sheet"));
            return std::nullopt;
        }
        image.fill(0);
    }
    if (!reader.read(&image) || image.isNull() || image.size() != size) {
        Fail(reason,
             QStringLiteral("it is not a picture that can be read (%1)").arg(reader.errorString()));
        return std::nullopt;
    }
    return image;
}

bool OpenFile(QFile& file, QString* reason)
{
    if (file.open(QIODevice::ReadOnly))
        return true;
    return Fail(reason, QStringLiteral("it cannot be opened (%1)").arg(file.errorString()));
}

} // namespace

std::optional<SheetInfo> ReadSheetInfo(QIODevice& device, QString* reason)
{
    QImageReader reader(&device);
    return ReadInfo(reader, reason);
}

std::optional<SheetInfo> ReadSheetInfoFile(const QString& path, QString* reason)
{
    QFile file(path);
    if (!OpenFile(file, reason))
        return std::nullopt;
    return ReadSheetInfo(file, reason);
}

std::optional<Sheet> ReadSheet(QIODevice& device, QString* reason)
{
    QImageReader reader(&device);
    std::optional<SheetInfo> info = ReadInfo(reader, reason);
    if (!info)
        return std::nullopt;
    try {
        std::optional<QImage> image = ReadPixels(reader, info->size, reason);
        if (!image)
            return std::nullopt;
        return Sheet{std::move(*image), std::move(*info)};
    } catch (const std::bad_alloc&) {
        Fail(reason, QStringLiteral("there is not enough memory for the sheet"));
        return std::nullopt;
    }
}

std::optional<Sheet> ReadSheetFile(const QString& path, QString* reason)
{
    QFile file(path);
    if (!OpenFile(file, reason))
        return std::nullopt;
    return ReadSheet(file, reason);
}
