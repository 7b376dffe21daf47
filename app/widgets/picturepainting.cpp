#include "picturepainting.h"

#include <QPainter>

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
    // The device pixels whose centres lie inside the target, and the picture
    // scaled to exactly them by nearest pixels, drawn one to one.
    const QRectF mapped = toDevice.mapRect(QRectF(target));
    const QPoint topLeft(qRound(mapped.left()), qRound(mapped.top()));
    const QSize size(qRound(mapped.right()) - topLeft.x(), qRound(mapped.bottom()) - topLeft.y());
    if (size.isEmpty()) {
        painter.restore();
        return;
    }
    const QImage scaled = size == picture.size()
                              ? picture
                              : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    painter.drawImage(topLeft, scaled);
    painter.restore();
}
