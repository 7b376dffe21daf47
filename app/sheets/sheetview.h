#pragma once

#include "sheetlayout.h"

#include <QImage>
#include <QScrollArea>

// The sheet as Import sheet's dialog shows it: the image enlarged by whole
// device pixels (every device pixel one sheet pixel's colour, on any screen
// scale), the cells the grid finds outlined over it, and the part behind the
// last whole cells, which is not read, veiled. Ctrl+wheel zooms by whole
// device pixels, keeping the sheet pixel under the pointer in its place;
// transparent pixels show on a checkerboard.
class SheetView final : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 16;

    explicit SheetView(QWidget* parent = nullptr);

    // A new sheet, shown at the largest zoom at which it fits the view
    // (at least 1), and its grid.
    void SetSheet(const QImage& sheet);
    void SetGrid(const SheetGrid& grid);

    // Device pixels a sheet pixel takes.
    int Zoom() const { return mZoom; }
    void SetZoom(int zoom);
    // The largest zoom at which the sheet fits the view, at least 1.
    int FittingZoom() const;

    const QImage& Sheet() const { return mSheet; }
    const SheetGrid& Grid() const { return mGrid; }
    const GridFit& Fit() const { return mFit; }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    class Canvas;
    void Resize();

    QImage mSheet;
    SheetGrid mGrid;
    GridFit mFit;
    int mZoom = 1;
    Canvas* mCanvas = nullptr;
};
