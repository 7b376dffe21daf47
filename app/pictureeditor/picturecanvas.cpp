#include "picturecanvas.h"

#include "levelswatch.h"
#include "picturepainting.h"
#include "tbitmap.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

namespace {

// Division that rounds towards minus infinity, so that the half cell left of
// or above the canvas is cell -1, not cell 0.
int FloorDiv(int value, int divisor)
{
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// One notch of a common mouse wheel.
constexpr int kNotch = 120;

const QColor kGridColour(70, 110, 170, 150);
const QColor kCursorColour(255, 140, 0);
// A selection's dashes over a white line, seen on every level; a floating
// one's in blue, as it is no part of the picture yet.
const QColor kSelectionColour(0, 0, 0);
const QColor kFloatingColour(0, 80, 220);

// The first of size device pixels that shows picture pixel `pixel` of
// `pixels`, where each device pixel shows the picture pixel its left (or top)
// edge lies in.
int DeviceStart(int pixel, int pixels, int size)
{
    return (pixel * size + pixels - 1) / pixels;
}

// picture over size device pixels, each showing exactly one picture pixel.
QImage Enlarged(const QImage& picture, QSize size)
{
    QImage enlarged(size, QImage::Format_RGB32);
    std::vector<int> columns(std::size_t(size.width()));
    for (int x = 0; x < size.width(); ++x)
        columns[std::size_t(x)] = x * picture.width() / size.width();
    for (int y = 0; y < size.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(
            picture.constScanLine(y * picture.height() / size.height()));
        auto* to = reinterpret_cast<QRgb*>(enlarged.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            to[x] = from[columns[std::size_t(x)]];
    }
    return enlarged;
}

// While it lives, painter draws in the device's own pixels.
class InDevicePixels {
public:
    explicit InDevicePixels(QPainter& painter) : mPainter(painter)
    {
        mPainter.save();
        mPainter.setWorldTransform(mPainter.deviceTransform().inverted() *
                                   mPainter.worldTransform());
    }
    ~InDevicePixels() { mPainter.restore(); }
    InDevicePixels(const InDevicePixels&) = delete;
    InDevicePixels& operator=(const InDevicePixels&) = delete;

private:
    QPainter& mPainter;
};

} // namespace

PictureCanvas::PictureCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setAccessibleDescription(tr("The picture, 48 by 50 pixels. The arrow keys move the cursor, "
                                "Space paints the cursor pixel with the left level."));
    SetPicture(PackedPicture{});
    Rescale();
}

void PictureCanvas::SetPicture(const PackedPicture& picture)
{
    mPicture = picture;
    TBitmap bitmap;
    UnpackPicture(picture, bitmap);
    mImage = bitmap.Image().convertToFormat(QImage::Format_RGB32);
    mEnlarged = QImage();
    update();
    UpdateAccessibleName();
}

void PictureCanvas::SetZoom(int zoom)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (zoom == mZoom)
        return;
    mZoom = zoom;
    Rescale();
}

void PictureCanvas::SetGridShown(bool shown)
{
    mGridShown = shown;
    update();
}

void PictureCanvas::SetSelection(const std::optional<QRect>& cells, bool floating)
{
    if (cells == mSelection && floating == mFloating)
        return;
    mSelection = cells;
    mFloating = floating && cells.has_value();
    update();
    UpdateAccessibleName();
}

QPoint PictureCanvas::CellAt(QPoint position) const
{
    return {FloorDiv(position.x(), mZoom), FloorDiv(position.y(), mZoom)};
}

QRect PictureCanvas::CellRect(QPoint cell) const
{
    return {cell.x() * mZoom, cell.y() * mZoom, mZoom, mZoom};
}

QSize PictureCanvas::sizeHint() const
{
    return CanvasSize();
}

QSize PictureCanvas::CanvasSize() const
{
    return {kPictureWidth * mZoom, kPictureHeight * mZoom};
}

void PictureCanvas::Rescale()
{
    mEnlarged = QImage();
    setFixedSize(CanvasSize());
    update();
}

void PictureCanvas::MoveCursor(QPoint cell)
{
    cell.setX(std::clamp(cell.x(), 0, kPictureWidth - 1));
    cell.setY(std::clamp(cell.y(), 0, kPictureHeight - 1));
    if (cell == mCursor)
        return;
    UpdateCursorCell();
    mCursor = cell;
    UpdateCursorCell();
    UpdateAccessibleName();
    emit CursorMoved(mCursor);
}

void PictureCanvas::UpdateCursorCell()
{
    update(CellRect(mCursor).adjusted(-2, -2, 2, 2));
}

void PictureCanvas::UpdateAccessibleName()
{
    // Qt tells screen readers of the change (QAccessible::NameChanged).
    // Counted from 1, as every row and record the program names.
    const int level = LevelAt(mPicture, mCursor.x(), mCursor.y());
    QString name =
        tr("Cursor %1, %2: %3").arg(mCursor.x() + 1).arg(mCursor.y() + 1).arg(LevelName(level));
    if (mSelection) {
        const QString corners = QStringLiteral("%1, %2 to %3, %4")
                                    .arg(mSelection->left() + 1)
                                    .arg(mSelection->top() + 1)
                                    .arg(mSelection->right() + 1)
                                    .arg(mSelection->bottom() + 1);
        name += mFloating ? tr("; floating %1").arg(corners) : tr("; selection %1").arg(corners);
    }
    setAccessibleName(name);
}

void PictureCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The enlarged picture is made for the device pixels the canvas covers,
    // again only when they change, and drawn one to one.
    const QRect device = DevicePixels(painter, rect());
    if (mEnlarged.size() != device.size())
        mEnlarged = Enlarged(mImage, device.size());
    DrawPicture(painter, rect(), mEnlarged);
    const InDevicePixels inDevicePixels(painter);
    if (mGridShown)
        PaintGrid(painter, device);
    PaintSelection(painter, device);
    PaintCursor(painter, device);
}

void PictureCanvas::PaintGrid(QPainter& painter, const QRect& device) const
{
    // One logical pixel wide in whole device pixels, covering the first
    // device pixels of the cell right of or below it; one device pixel where
    // the cells are small, so that the grid does not hide them.
    const bool small = device.width() < 12 * kPictureWidth;
    const int width = small ? 1 : std::max(1, int(painter.device()->devicePixelRatio()));
    for (int x = 1; x < kPictureWidth; ++x)
        painter.fillRect(device.left() + DeviceStart(x, kPictureWidth, device.width()),
                         device.top(), width, device.height(), kGridColour);
    for (int y = 1; y < kPictureHeight; ++y)
        painter.fillRect(device.left(),
                         device.top() + DeviceStart(y, kPictureHeight, device.height()),
                         device.width(), width, kGridColour);
}

QRect PictureCanvas::DeviceCells(const QRect& cells, const QRect& device) const
{
    const QPoint topLeft(DeviceStart(cells.left(), kPictureWidth, device.width()),
                         DeviceStart(cells.top(), kPictureHeight, device.height()));
    const QPoint end(DeviceStart(cells.right() + 1, kPictureWidth, device.width()),
                     DeviceStart(cells.bottom() + 1, kPictureHeight, device.height()));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()))
        .translated(device.topLeft());
}

void PictureCanvas::PaintSelection(QPainter& painter, const QRect& device) const
{
    if (!mSelection)
        return;
    // Inside the selected cells, so that a selection of the whole picture is
    // seen too: a white line one logical pixel wide in whole device pixels,
    // and dashes over it.
    const int width = std::max(1, qRound(painter.device()->devicePixelRatio()));
    const qreal inset = width / 2.0;
    const QRectF outline =
        QRectF(DeviceCells(*mSelection, device)).adjusted(inset, inset, -inset, -inset);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawRect(outline);
    QPen dashes(mFloating ? kFloatingColour : kSelectionColour, width, Qt::CustomDashLine,
                Qt::FlatCap, Qt::MiterJoin);
    dashes.setDashPattern({4, 4});
    painter.setPen(dashes);
    painter.drawRect(outline);
}

void PictureCanvas::PaintCursor(QPainter& painter, const QRect& device) const
{
    const QRect cell = DeviceCells(QRect(mCursor, QSize(1, 1)), device);
    // Inside the cell, in whole device pixels: two logical pixels wide, one
    // on a small cell, whose level stays seen inside; solid while the keys
    // reach the canvas, dashed while they do not.
    const int logical = mZoom >= 10 ? 2 : 1;
    const int width = std::max(1, qRound(logical * painter.device()->devicePixelRatio()));
    QPen pen(kCursorColour, width, hasFocus() ? Qt::SolidLine : Qt::DashLine, Qt::FlatCap,
             Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal inset = width / 2.0;
    painter.drawRect(QRectF(cell).adjusted(inset, inset, -inset, -inset));
}

void PictureCanvas::mousePressEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    // A stroke whose button is no longer held lost its release (to a menu or
    // another window, say): the editor ends it when the next one starts.
    const bool stroking = event->buttons() & mStrokeButton;
    if (stroking || (button != Qt::LeftButton && button != Qt::RightButton))
        return;
    mStrokeButton = button;
    const QPoint cell = CellAt(event->position().toPoint());
    MoveCursor(cell);
    emit StrokeStarted(cell, button);
}

void PictureCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & mStrokeButton)
        emit StrokeMoved(CellAt(event->position().toPoint()));
}

void PictureCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != mStrokeButton)
        return;
    mStrokeButton = Qt::NoButton;
    emit StrokeEnded(CellAt(event->position().toPoint()));
}

void PictureCanvas::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        Step({-1, 0});
        break;
    case Qt::Key_Right:
        Step({1, 0});
        break;
    case Qt::Key_Up:
        Step({0, -1});
        break;
    case Qt::Key_Down:
        Step({0, 1});
        break;
    case Qt::Key_Space:
        emit CursorPaintRequested();
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The records' keys (the editor's actions): where there is no record
        // that way they do nothing, rather than scroll the view.
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PictureCanvas::Step(QPoint by)
{
    if (mFloating)
        emit FloatingMoveRequested(by);
    else
        MoveCursor(mCursor + by);
}

void PictureCanvas::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore(); // the scroll area scrolls
        return;
    }
    // Held to ten notches a turn, so that no turn, however large, overflows.
    mWheelAngle += std::clamp(event->angleDelta().y(), -10 * kNotch, 10 * kNotch);
    const int notches = mWheelAngle / kNotch;
    mWheelAngle -= notches * kNotch;
    if (notches != 0)
        emit ZoomRequested(mZoom + notches * kZoomStep, event->position().toPoint());
    event->accept();
}

void PictureCanvas::focusInEvent(QFocusEvent* event)
{
    UpdateCursorCell();
    QWidget::focusInEvent(event);
}

void PictureCanvas::focusOutEvent(QFocusEvent* event)
{
    UpdateCursorCell();
    QWidget::focusOutEvent(event);
}
