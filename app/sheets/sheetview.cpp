/*
 * Draws a sheet image enlarged by whole device pixels in a scroll area, with the grid's cells
 * outlined and the unread rest hatched. The view holds the image, the grid, the fit worked out
 * from both and the zoom; its canvas only reads them when it paints. So a new image or grid has to
 * be fitted again before the repaint, while a new zoom only resizes the canvas. Painting counts in
 * device pixels and widget sizes in logical ones, with devicePixelRatioF() between them.
 */
#include "sheetview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The grid's lines, and the veil over what is not read.
const QColor kGridColour(0, 110, 255, 170);
const QColor kUnreadColour(220, 0, 0, 90);
constexpr int kCheckSize = 8; // device pixels

} // namespace

class SheetView::Canvas final : public QWidget {
public:
    explicit Canvas(SheetView& view) : QWidget(&view), mView(view)
    {
        // Qt no longer clears the background first, so paintEvent() must cover the whole exposed
        // area itself; the checkerboard does.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SheetView& mView;
};

void SheetView::Canvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const int zoom = mView.mZoom;
    // From here on in device pixels, so that every sheet pixel is a whole
    // square of them.
    painter.scale(1 / ratio, 1 / ratio);
    const QRectF logical = event->rect();
    // Rounded outwards, since on a fractional screen scale an exposed logical pixel can cover
    // parts of device pixels, which would otherwise keep their old contents.
    const QRect device(
        QPoint(int(std::floor(logical.left() * ratio)), int(std::floor(logical.top() * ratio))),
        QPoint(int(std::ceil(logical.right() * ratio + ratio)),
               int(std::ceil(logical.bottom() * ratio + ratio))));
    // A checkerboard under the sheet, so that transparent pixels show.
    for (int y = device.top() / kCheckSize * kCheckSize; y <= device.bottom(); y += kCheckSize)
        for (int x = device.left() / kCheckSize * kCheckSize; x <= device.right(); x += kCheckSize)
            painter.fillRect(x, y, kCheckSize, kCheckSize,
                             ((x + y) / kCheckSize) % 2 ? QColor(204, 204, 204) : Qt::white);
    const QImage& sheet = mView.mSheet;
    if (sheet.isNull())
        return;
    // Whole sheet pixels only: at zoom 4 an area starting at device pixel 10 starts with sheet
    // pixel 2, drawn from 8, so a partial repaint lines up with what is already there.
    const QRect sheetPixels = QRect(QPoint(device.left() / zoom, device.top() / zoom),
                                    QPoint(device.right() / zoom, device.bottom() / zoom))
                                  .intersected(sheet.rect());
    if (sheetPixels.isEmpty())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(sheetPixels.topLeft() * zoom, sheetPixels.size() * zoom), sheet,
                      sheetPixels);

    // The cells found, outlined; what lies behind the last whole ones veiled.
    const SheetGrid& grid = mView.mGrid;
    const GridFit& fit = mView.mFit;
    const int cells = fit.Cells();
    if (cells > 0) {
        const QRect last = CellRect(grid, fit, cells - 1);
        const QRect first = CellRect(grid, fit, 0);
        const QRect read(first.topLeft(), QPoint(std::max(first.right(), last.right()),
                                                 std::max(first.bottom(), last.bottom())));
        const QSize step(grid.cell.width() + grid.spacing.width(),
                         grid.cell.height() + grid.spacing.height());
        // Only the cells in view.
        const int fromColumn = std::max(0, (sheetPixels.left() - read.left()) / step.width() - 1);
        const int toColumn =
            std::min(fit.columns - 1, (sheetPixels.right() - read.left()) / step.width() + 1);
        const int fromRow = std::max(0, (sheetPixels.top() - read.top()) / step.height() - 1);
        const int toRow =
            std::min(fit.rows - 1, (sheetPixels.bottom() - read.top()) / step.height() + 1);
        painter.setPen(QPen(kGridColour, 0));
        painter.setBrush(Qt::NoBrush);
        for (int row = fromRow; row <= toRow; ++row)
            for (int column = fromColumn; column <= toColumn; ++column) {
                const QRect cell(read.left() + column * step.width(),
                                 read.top() + row * step.height(), grid.cell.width(),
                                 grid.cell.height());
                // A pen outlines one pixel beyond a rectangle's width and height; one less keeps
                // the line inside the cell, so that neighbours without spacing do not draw over
                // each other.
                painter.drawRect(
                    QRect(cell.topLeft() * zoom, cell.size() * zoom).adjusted(0, 0, -1, -1));
            }
        const QRect readArea(QPoint(0, 0), (read.bottomRight() + QPoint(1, 1)) * zoom);
        const QRect whole(QPoint(0, 0), sheet.size() * zoom);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(kUnreadColour, Qt::BDiagPattern));
        if (readArea.right() < whole.right())
            painter.drawRect(QRect(QPoint(readArea.right() + 1, 0), whole.bottomRight()));
        // The strip on the right already takes the full height, so this one ends at the read
        // area's right edge: overlapping, the translucent hatching would show darker in the
        // corner.
        if (readArea.bottom() < whole.bottom())
            painter.drawRect(
                QRect(QPoint(0, readArea.bottom() + 1),
                      QPoint(std::min(readArea.right(), whole.right()), whole.bottom())));
    } else {
        painter.fillRect(QRect(QPoint(0, 0), sheet.size() * zoom),
                         QBrush(kUnreadColour, Qt::BDiagPattern));
    }
}

SheetView::SheetView(QWidget* parent) : QScrollArea(parent), mCanvas(new Canvas(*this))
{
    setObjectName(QStringLiteral("SheetView"));
    setAccessibleName(tr("Sheet"));
    setWidget(mCanvas);
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::StrongFocus);
}

void SheetView::SetSheet(const QImage& sheet)
{
    mSheet = sheet;
    mFit = FitGrid(mSheet.size(), mGrid);
    // Set directly, not through SetZoom(), which returns early at an unchanged zoom and would
    // leave the canvas at the old image's size.
    mZoom = FittingZoom();
    Resize();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void SheetView::SetGrid(const SheetGrid& grid)
{
    mGrid = grid;
    mFit = FitGrid(mSheet.size(), mGrid);
    mCanvas->update();
}

// Measures the viewport as it is without scroll bars, in device pixels, and takes the tighter
// direction: room for 600 x 400 and a sheet of 192 x 100 give min(3, 4) = 3. A sheet larger than
// the room gives 0, raised to kMinZoom.
int SheetView::FittingZoom() const
{
    if (mSheet.isNull())
        return kMinZoom;
    const qreal ratio = devicePixelRatioF();
    const QSize room = maximumViewportSize() * ratio;
    const int zoom =
        std::min(room.width() / mSheet.width(), room.height() / std::max(1, mSheet.height()));
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

void SheetView::SetZoom(int zoom)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (zoom == mZoom)
        return;
    mZoom = zoom;
    Resize();
}

void SheetView::Resize()
{
    const qreal ratio = devicePixelRatioF();
    mCanvas->resize(int(std::ceil(mSheet.width() * mZoom / ratio)),
                    int(std::ceil(mSheet.height() * mZoom / ratio)));
    // Needed even after resize(), which does nothing when the size stays the same although the
    // image may be another.
    mCanvas->update();
}

void SheetView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QScrollArea::wheelEvent(event);
        return;
    }
    // A wheel notch is 120. Smaller deltas give 0 and are accepted without zooming or scrolling;
    // larger ones still change the zoom by one.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        event->accept();
        return;
    }
    // The sheet pixel under the pointer stays under it.
    const QPointF at = event->position();
    // Taken before SetZoom(), which resizes the canvas and so moves what lies under the pointer.
    const QPointF onCanvas = mCanvas->mapFrom(viewport(), at.toPoint());
    const int before = mZoom;
    SetZoom(mZoom + (steps > 0 ? 1 : -1));
    if (mZoom != before) {
        const qreal grow = qreal(mZoom) / before;
        // The point's new place on the canvas less its place in the viewport: canvas x 300 under
        // viewport x 100, zoomed from 2 to 3, moves to 450, so the bar goes to 350. The scroll bar
        // itself limits values beyond its range.
        horizontalScrollBar()->setValue(int(std::lround(onCanvas.x() * grow - at.x())));
        verticalScrollBar()->setValue(int(std::lround(onCanvas.y() * grow - at.y())));
    }
    event->accept();
}
