#include "picturecanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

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

} // namespace

PictureCanvas::PictureCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    SetPicture(PackedPicture{});
}

void PictureCanvas::SetPicture(const PackedPicture& picture)
{
    UnpackPicture(picture, mBitmap);
    Rescale();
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
    return {kPictureWidth * mZoom, kPictureHeight * mZoom};
}

void PictureCanvas::Rescale()
{
    mEnlarged = mBitmap.Image().scaled(sizeHint(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    setFixedSize(sizeHint());
    update();
}

void PictureCanvas::MoveCursor(QPoint cell)
{
    cell.setX(std::clamp(cell.x(), 0, kPictureWidth - 1));
    cell.setY(std::clamp(cell.y(), 0, kPictureHeight - 1));
    if (cell == mCursor)
        return;
    update(CellRect(mCursor).adjusted(-2, -2, 2, 2));
    mCursor = cell;
    update(CellRect(mCursor).adjusted(-2, -2, 2, 2));
    emit CursorMoved(mCursor);
}

void PictureCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), mEnlarged);
    if (mGridShown)
        PaintGrid(painter);
    PaintCursor(painter);
}

void PictureCanvas::PaintGrid(QPainter& painter) const
{
    painter.setPen(kGridColour);
    for (int x = 1; x < kPictureWidth; ++x)
        painter.drawLine(x * mZoom, 0, x * mZoom, height() - 1);
    for (int y = 1; y < kPictureHeight; ++y)
        painter.drawLine(0, y * mZoom, width() - 1, y * mZoom);
}

void PictureCanvas::PaintCursor(QPainter& painter) const
{
    // Solid while the keys reach the canvas, dashed while they do not.
    QPen pen(kCursorColour, 2, hasFocus() ? Qt::SolidLine : Qt::DashLine);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(CellRect(mCursor)).adjusted(1, 1, -1, -1));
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
        MoveCursor(mCursor - QPoint(1, 0));
        break;
    case Qt::Key_Right:
        MoveCursor(mCursor + QPoint(1, 0));
        break;
    case Qt::Key_Up:
        MoveCursor(mCursor - QPoint(0, 1));
        break;
    case Qt::Key_Down:
        MoveCursor(mCursor + QPoint(0, 1));
        break;
    case Qt::Key_Space:
        emit CursorPaintRequested();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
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
    update(CellRect(mCursor).adjusted(-2, -2, 2, 2));
    QWidget::focusInEvent(event);
}

void PictureCanvas::focusOutEvent(QFocusEvent* event)
{
    update(CellRect(mCursor).adjusted(-2, -2, 2, 2));
    QWidget::focusOutEvent(event);
}
