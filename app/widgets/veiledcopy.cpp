#include "veiledcopy.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace {

long long gCopiesMade = 0;

// The hatching as a brush of a ready-made tile of whole repeats of its 8 x 8
// pattern: the same pixels, laid from the same origin, as the pattern brush,
// which the painter would colour into a tile anew for every fill, the
// costliest part of drawing a row left out.
const QBrush& HatchBrush()
{
    static const QBrush brush = [] {
        QColor hatch = LimitColour();
        hatch.setAlpha(150);
        QImage tile(256, 64, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        QPainter painter(&tile);
        painter.fillRect(tile.rect(), QBrush(hatch, Qt::BDiagPattern));
        painter.end();
        return QBrush(tile);
    }();
    return brush;
}

// The format of the device painter draws on: a copy drawn in it blends
// and antialiases text as the device itself does.
QImage::Format DeviceFormat(const QPainter& painter)
{
    const QPaintDevice* device =
        painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
    if (device && device->devType() == QInternal::Image)
        return static_cast<const QImage*>(device)->format();
    return QImage::Format_RGB32;
}

} // namespace

QColor LimitColour()
{
    return {176, 32, 32};
}

void VeilAndHatch(QPainter& painter, const QRect& rect)
{
    painter.fillRect(rect, QColor(255, 255, 255, 110));
    painter.fillRect(rect, HatchBrush());
}

std::optional<VeilPlace> PlaceOf(const QPainter& painter, const QRect& rect)
{
    const QTransform toDevice = painter.deviceTransform();
    const qreal scale = toDevice.m11();
    if (toDevice.type() > QTransform::TxScale || scale != toDevice.m22() || scale < 1 ||
        scale != std::floor(scale) || !painter.brushOrigin().isNull())
        return std::nullopt;
    // The hatching repeats every 8 logical pixels from the viewport's origin.
    const auto phase = [](int at) { return ((at % 8) + 8) % 8; };
    return VeilPlace{phase(rect.left()), phase(rect.top()), int(scale)};
}

QImage VeiledCopy(const QPainter& painter, const QRect& rect, int scale,
                  const std::function<void(QPainter&)>& draw)
{
    QImage copy(rect.size() * scale, DeviceFormat(painter));
    copy.setDevicePixelRatio(scale);
    copy.fill(Qt::transparent);
    QPainter veiled(&copy);
    veiled.setRenderHints(painter.renderHints());
    veiled.translate(-rect.topLeft());
    draw(veiled);
    VeilAndHatch(veiled, rect);
    ++gCopiesMade;
    return copy;
}

long long VeiledCopiesMade()
{
    return gCopiesMade;
}
