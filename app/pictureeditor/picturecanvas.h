#pragma once

#include "picturecodec.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <optional>

// The picture editor's canvas: the 48 x 50 picture enlarged Zoom() times,
// with a grid between the pixels that can be turned off, the keyboard cursor
// cell framed and the selection outlined with dashes (in another colour while
// it floats). The canvas only shows the picture and reports what the
// user does on it; the editor decides what a stroke or a key changes.
//
// It draws by whole device pixels (picturepainting.h), also the grid and the
// frame, so that on any screen scale every pixel of the screen inside a cell
// shows exactly that pixel's grey. For screen readers its accessible name is
// the cursor cell and its level, counted from 1 as everything the program
// shows ("Cursor 5, 7: Silver" for the cell at x 4, y 6), and the selection,
// kept up to date.
//
// A stroke runs from a press of the left or right button to its release; the
// other button does nothing meanwhile. While the button is held every move is
// reported, also when the mouse has left the canvas, with the cell under it:
// such a cell lies outside the picture, as far outside as the mouse is.
class PictureCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 4;
    static constexpr int kMaxZoom = 24;
    static constexpr int kZoomStep = 2;
    static constexpr int kDefaultZoom = 12;

    explicit PictureCanvas(QWidget* parent);

    void SetPicture(const PackedPicture& picture);

    int Zoom() const { return mZoom; }
    // Sets the zoom, held to kMinZoom..kMaxZoom, and resizes the canvas.
    void SetZoom(int zoom);

    bool GridShown() const { return mGridShown; }
    void SetGridShown(bool shown);

    // The selection to outline, in cells, maybe reaching past the picture
    // while it floats; the arrow keys move a floating one instead of the
    // cursor.
    void SetSelection(const std::optional<QRect>& cells, bool floating);

    // The keyboard cursor, always a pixel of the picture; it starts at the
    // top-left pixel and moves with the arrow keys and with each press.
    QPoint CursorCell() const { return mCursor; }

    // The cell under a point of the canvas, rounded down, also outside.
    QPoint CellAt(QPoint position) const;
    // The cell's square on the canvas.
    QRect CellRect(QPoint cell) const;

    QSize sizeHint() const override;

signals:
    void StrokeStarted(QPoint cell, Qt::MouseButton button);
    void StrokeMoved(QPoint cell);
    void StrokeEnded(QPoint cell);
    void CursorMoved(QPoint cell);
    // Space: paint the cursor cell.
    void CursorPaintRequested();
    // An arrow key while the selection floats: move it by a cell.
    void FloatingMoveRequested(QPoint by);
    // Ctrl and the wheel: the zoom the user asks for, and the canvas point
    // under the mouse, which should stay under it.
    void ZoomRequested(int zoom, QPoint anchor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The canvas at the zoom: the picture's pixels enlarged.
    QSize CanvasSize() const;
    void Rescale();
    void MoveCursor(QPoint cell);
    void UpdateCursorCell();
    void UpdateAccessibleName();
    void PaintGrid(QPainter& painter, const QRect& device) const;
    void PaintCursor(QPainter& painter, const QRect& device) const;
    void PaintSelection(QPainter& painter, const QRect& device) const;
    // The device pixels that show cells (maybe past the picture), from the
    // top-left pixel of the first to the bottom-right of the last.
    QRect DeviceCells(const QRect& cells, const QRect& device) const;
    // An arrow key's step: the cursor's, or the floating selection's.
    void Step(QPoint by);

    PackedPicture mPicture{};
    QImage mImage;    // the picture, one pixel a pixel
    QImage mEnlarged; // mImage over the canvas's device pixels, as last painted
    int mZoom = kDefaultZoom;
    bool mGridShown = true;
    QPoint mCursor{0, 0};
    std::optional<QRect> mSelection;
    bool mFloating = false;
    Qt::MouseButton mStrokeButton = Qt::NoButton;
    int mWheelAngle = 0; // wheel turns below one notch, kept for the next
};
