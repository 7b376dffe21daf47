/*
 * Paints the icons of the tools and the shift commands as vector shapes. ToolIcon and ShiftIcon
 * each hand DrawnIcon a function that paints one shape; DrawnIcon runs it once for each screen
 * scale, before it returns, and gathers the pixmaps in one QIcon. Each run gets a fresh painter,
 * so a shape sets the pen and brush it needs itself and nothing carries over from one scale to the
 * next.
 */
#include "pictureicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

// The side of an icon in logical pixels. The shapes' coordinates are written out for 24 and do not
// follow a change here.
constexpr int kSize = 24;
const QColor kInk(40, 40, 40);
const QColor kPaint(128, 128, 128);

void DrawPencil(QPainter& painter)
{
    painter.setPen(QPen(kInk, 1.5));
    painter.setBrush(QColor(240, 200, 80));
    // The barrel. Its edge from (6, 15) to (9, 18) is also the base of the tip drawn next, so the
    // two polygons must change together.
    painter.drawPolygon(QPolygonF({{6, 15}, {15, 6}, {18, 9}, {9, 18}}));
    painter.setBrush(kInk);
    painter.drawPolygon(QPolygonF({{6, 15}, {9, 18}, {4, 20}}));
}

void DrawLine(QPainter& painter)
{
    painter.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4, 19), QPointF(20, 5));
}

void DrawRectangle(QPainter& painter, bool filled)
{
    painter.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(filled ? QBrush(kPaint) : QBrush(Qt::NoBrush));
    // The pen straddles the edge: with its width of 2, the 16 x 12 rectangle inks the area from
    // (3, 5) to (21, 19).
    painter.drawRect(QRectF(4, 6, 16, 12));
}

void DrawFill(QPainter& painter)
{
    // A tipped bucket and the drop running from it.
    painter.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(kPaint);
    painter.drawPolygon(QPolygonF({{9, 4}, {17, 12}, {11, 18}, {3, 10}}));
    QPainterPath drop;
    drop.moveTo(19, 11);
    // Down one side from the point at (19, 11), then back up the other to close the drop; the
    // bucket's brush, still set, fills it.
    drop.cubicTo(17, 16, 17, 19, 19, 19);
    drop.cubicTo(21, 19, 21, 16, 19, 11);
    painter.drawPath(drop);
}

void DrawPicker(QPainter& painter)
{
    painter.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(5, 19), QPointF(14, 10));
    // Without a pen the bulb keeps its radius of 4; the stroke's pen, 3 wide, would swell it to
    // 5.5.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    painter.drawEllipse(QPointF(16.5, 7.5), 4, 4);
}

void DrawSelect(QPainter& painter)
{
    // The dashed outline the canvas draws round a selection.
    painter.setPen(QPen(kInk, 1.5, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(4, 5, 16, 14));
}

// The icon drawn by draw on 24 x 24 logical pixels, once for each common
// screen scale, so that it is sharp on every screen.
QIcon DrawnIcon(const std::function<void(QPainter&)>& draw)
{
    QIcon icon;
    for (const int scale : {1, 2, 3}) {
        QPixmap pixmap(kSize * scale, kSize * scale);
        // Set before the painter opens, so that it scales the drawing: at scale 2 the pixmap has
        // 48 x 48 real pixels, yet draw still works on 24 x 24.
        pixmap.setDevicePixelRatio(scale);
        // A new pixmap's pixels are undefined until filled.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon ToolIcon(PictureTool tool)
{
    return DrawnIcon([tool](QPainter& painter) {
        // Without a default the compiler can warn of a tool that has no case; such a tool would
        // get an empty, transparent icon.
        switch (tool) {
        case PictureTool::Pencil:
            DrawPencil(painter);
            break;
        case PictureTool::Line:
            DrawLine(painter);
            break;
        case PictureTool::Rectangle:
            DrawRectangle(painter, false);
            break;
        case PictureTool::FilledRectangle:
            DrawRectangle(painter, true);
            break;
        case PictureTool::Fill:
            DrawFill(painter);
            break;
        case PictureTool::Picker:
            DrawPicker(painter);
            break;
        case PictureTool::Select:
            DrawSelect(painter);
            break;
        }
    });
}

QIcon ShiftIcon(ShiftDirection direction)
{
    // Drawn pointing right, then turned.
    int angle = 0;
    switch (direction) {
    case ShiftDirection::Right:
        angle = 0;
        break;
    case ShiftDirection::Down:
        angle = 90;
        break;
    case ShiftDirection::Left:
        angle = 180;
        break;
    case ShiftDirection::Up:
        angle = 270;
        break;
    }
    return DrawnIcon([angle](QPainter& painter) {
        // The origin goes to the centre first, so that the arrow turns about the middle of the
        // icon. As y runs downwards, positive angles turn clockwise: 90 takes the tip from (9, 0)
        // to (0, 9), which is (12, 21) on the icon.
        painter.translate(kSize / 2.0, kSize / 2.0);
        painter.rotate(angle);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kInk);
        painter.drawPolygon(
            QPolygonF({{-8, -2}, {1, -2}, {1, -7}, {9, 0}, {1, 7}, {1, 2}, {-8, 2}}));
    });
}
