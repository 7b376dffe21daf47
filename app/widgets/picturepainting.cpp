#include "picturepainting.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

QRect DevicePixels(const QPainter& painter, const QRect& target)
{
    const QRectF mapped = painter.deviceTransform().mapRect(QRectF(target));
    const QPoint topLeft(qRound(mapped.left()), qRound(mapped.top()));
    const QPoint end(qRound(mapped.right()), qRound(mapped.bottom()));
    return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

namespace {

// picture enlarged by whole pixels, factor times each way, in 32-bit RGB:
// the pixels QImage::scaled gives with FastTransformation for a whole
// factor, made in one pass over the rows without Qt's general transform
// (which hands a picture of a few thousand pixels to a pool of threads) and
// ready to be laid on the device as they are. Nothing where the picture is
// neither an opaque indexed picture nor 32-bit RGB.
std::optional<QImage> Enlarged(const QImage& picture, QSize factor)
{
    const bool indexed = picture.format() == QImage::Format_Indexed8;
    if ((!indexed && picture.format() != QImage::Format_RGB32) || picture.hasAlphaChannel())
        return std::nullopt;
    std::array<QRgb, 256> colours{};
    const QList<QRgb> table = picture.colorTable();
    std::copy_n(table.begin(), std::min<qsizetype>(table.size(), 256), colours.begin());
    const int width = picture.width();
    const int height = picture.height();
    QImage enlarged(width * factor.width(), height * factor.height(), QImage::Format_RGB32);
    if (enlarged.isNull())
        return std::nullopt;
    uchar* const bits = enlarged.bits();
    const qsizetype stride = enlarged.bytesPerLine();
    for (int y = 0; y < height; ++y) {
        // The first of the factor rows a picture row becomes, then copies.
        uchar* const first = bits + stride * y * factor.height();
        auto* to = reinterpret_cast<QRgb*>(first);
        const uchar* from = picture.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const QRgb colour = indexed ? colours[from[x]] : reinterpret_cast<const QRgb*>(from)[x];
            to = std::fill_n(to, factor.width(), colour);
        }
        for (int copy = 1; copy < factor.height(); ++copy)
            std::memcpy(first + stride * copy, first, std::size_t(stride));
    }
    return enlarged;
}

// The picture at exactly size, by nearest pixels.
QImage ScaledTo(const QImage& picture, QSize size)
{
    if (size == picture.size())
        return picture;
    const bool whole = size.width() % picture.width() == 0 && size.height() % picture.height() == 0;
    if (whole)
        if (std::optional<QImage> enlarged = Enlarged(
                picture, {size.width() / picture.width(), size.height() / picture.height()}))
            return *enlarged;
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

void DrawPicture(QPainter& painter, const QRect& target, const QImage& picture)
{
    if (picture.isNull() || target.isEmpty())
        return;
    const QTransform toDevice = painter.deviceTransform();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (toDevice.type() > QTransform::TxScale) {
        // Rotated or sheared: nothing in the editor paints so, but the
        // picture is still drawn without smoothing.
        painter.drawImage(QRectF(target), picture);
        painter.restore();
        return;
    }
    // The picture scaled to exactly the device pixels by nearest pixels,
    // drawn one to one.
    const QRect device = DevicePixels(painter, target);
    if (device.isEmpty()) {
        painter.restore();
        return;
    }
    const QImage scaled = ScaledTo(picture, device.size());
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    painter.drawImage(device.topLeft(), scaled);
    painter.restore();
}
