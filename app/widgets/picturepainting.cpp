#include "picturepainting.h"

#include <QPainter>

QRect DevicePixels(const QPainter& painter, const QRect& target)
{
    const QRectF mapped = painter.deviceTransform().mapRect(QRectF(target));
    const QPoint topLeft(qRound(mapped.left()), qRound(mapped.top()));
    const QPoint end(qRound(mapped.right()), qRound(mapped.bottom()));
    return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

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
    const QImage scaled =
        device.size() == picture.size()
            ? picture
            : picture.scaled(device.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    painter.drawImage(device.topLeft(), scaled);
    painter.restore();
}
