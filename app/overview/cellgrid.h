#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <utility>
#include <vector>

// Where the overview's cells lie. They are all alike: as many across as fit
// the width, widened to share out the room left, line after line, each with
// a little space round it. A cell's place follows from its row alone, so
// nothing is laid out ahead however many cells there are. Places are among
// all the cells, the first line's top at 0.
class CellGrid {
public:
    static constexpr int kSpacing = 2; // round each cell

    // Fits cells of their own size to the width.
    void Fit(QSize cell, int width);

    int Columns() const { return mColumns; }
    // A cell and the space round it.
    QSize Pitch() const { return mPitch; }
    // A cell as wide as the grid makes it.
    int CellWidth() const { return mPitch.width() - 2 * kSpacing; }

    QRect Place(int row) const;
    // How far down count cells reach.
    int Height(int count) const;
    // The top of the line of row's cell.
    int LineTop(int row) const { return Line(row) * mPitch.height(); }

    // The row of the cell at a point, -1 between cells or past the count.
    int RowAt(QPoint at, int count) const;
    // The rows whose cells (not the space round them) the area crosses: a
    // first and last row for each line it crosses.
    std::vector<std::pair<int, int>> Crossing(const QRect& area, int count) const;
    // The first and last row of the lines from the height top to bottom;
    // the last may be past the count.
    std::pair<int, int> RowsBetween(int top, int bottom) const;

    // The row lines below row's, in its column: on a shorter last line, its
    // last cell; never past the last line.
    int Below(int row, int lines, int count) const;
    // The row lines above row's, in its column; never above the first line.
    int Above(int row, int lines) const;

private:
    int Line(int row) const { return row / mColumns; }

    int mColumns = 1;
    QSize mPitch{1 + 2 * kSpacing, 1 + 2 * kSpacing};
};
