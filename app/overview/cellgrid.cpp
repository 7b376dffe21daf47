/*
 * Converts between row numbers and places by arithmetic on two values, the column count and the
 * pitch. Fit sets both, so it has to run again when the width or the cell size changes, before
 * places are asked for. The space belongs to the pitch on both sides of a cell, so neighbours lie
 * twice kSpacing apart.
 */
#include "cellgrid.h"

#include <algorithm>

namespace {

// The first of the cells pitch apart whose cell, not the space after it,
// reaches from onwards.
int FirstReaching(int from, int pitch)
{
    const int at = std::max(from, 0);
    const int cell = at / pitch;
    // At pitch 100 a cell covers 2 to 97, so 97 still reaches cell 0 and 98 starts with cell 1.
    return at - cell * pitch >= pitch - CellGrid::kSpacing ? cell + 1 : cell;
}

// The last of the cells pitch apart whose cell, not the space before it,
// reaches to; -1 for none.
int LastReaching(int to, int pitch)
{
    if (to < 0)
        return -1;
    const int cell = to / pitch;
    // At pitch 100, 101 lies in the space before cell 1 and gives 0; 1 gives -1.
    return to - cell * pitch < CellGrid::kSpacing ? cell - 1 : cell;
}

} // namespace

void CellGrid::Fit(QSize cell, int width)
{
    const QSize pitch = cell + QSize(2 * kSpacing, 2 * kSpacing);
    // Cells 96 wide in a width of 350 have pitch 100, so 3 columns, widened to 116 with 2 pixels
    // left over. A width below one pitch still gets one column, which then overhangs.
    mColumns = std::max(1, width / pitch.width());
    mPitch = QSize(std::max(pitch.width(), width / mColumns), pitch.height());
}

QRect CellGrid::Place(int row) const
{
    const QPoint corner((row % mColumns) * mPitch.width(), Line(row) * mPitch.height());
    return {corner + QPoint(kSpacing, kSpacing), mPitch - QSize(2 * kSpacing, 2 * kSpacing)};
}

int CellGrid::Height(int count) const
{
    // Rounds up to whole lines: 7 cells in 3 columns take 3, none take 0.
    return (count + mColumns - 1) / mColumns * mPitch.height();
}

int CellGrid::RowAt(QPoint at, int count) const
{
    // Without the column test, a point in the leftover strip at the right would count as a cell of
    // the next line.
    if (at.x() < 0 || at.y() < 0 || at.x() / mPitch.width() >= mColumns)
        return -1;
    // Computed in 64 bits, since a point far below the cells could overflow an int.
    const qint64 row = qint64(at.y() / mPitch.height()) * mColumns + at.x() / mPitch.width();
    return row < count && Place(int(row)).contains(at) ? int(row) : -1;
}

std::vector<std::pair<int, int>> CellGrid::Crossing(const QRect& area, int count) const
{
    std::vector<std::pair<int, int>> rows;
    const int firstColumn = FirstReaching(area.left(), mPitch.width());
    const int lastColumn = std::min(LastReaching(area.right(), mPitch.width()), mColumns - 1);
    const int lastLine = std::min(LastReaching(area.bottom(), mPitch.height()), Line(count - 1));
    if (count == 0 || firstColumn > lastColumn)
        return rows;
    for (int line = FirstReaching(area.top(), mPitch.height()); line <= lastLine; ++line) {
        const int first = line * mColumns + firstColumn;
        const int last = std::min(line * mColumns + lastColumn, count - 1);
        if (first <= last)
            rows.emplace_back(first, last);
    }
    return rows;
}

std::pair<int, int> CellGrid::RowsBetween(int top, int bottom) const
{
    const int firstLine = std::max(top, 0) / mPitch.height();
    const int lastLine = std::max(bottom, 0) / mPitch.height();
    return {firstLine * mColumns, (lastLine + 1) * mColumns - 1};
}

int CellGrid::Below(int row, int lines, int count) const
{
    const int line = std::min(Line(row) + lines, Line(count - 1));
    // From row 5 of 7 in 3 columns, one line down would be row 8, so it stops at 6.
    return std::min(line * mColumns + row % mColumns, count - 1);
}

int CellGrid::Above(int row, int lines) const
{
    return std::max(Line(row) - lines, 0) * mColumns + row % mColumns;
}
