/*
 * Works out the geometry of a picture sheet in both directions: how many cells a sheet of a given
 * size holds, and how large a sheet a given number of cells needs. Reading goes through FitGrid,
 * whose GridFit CellRect then needs to place a cell by its index. Writing trims the layout first
 * and takes columns, rows and size from the trimmed one. Lengths are summed in 64 bits, as margins
 * and gaps may be as large as an int holds.
 */
#include "sheetlayout.h"

#include <algorithm>
#include <limits>

namespace {

// Whole cells of length cell, gap apart, in length less both margins.
int WholeCells(qint64 length, int margin, int cell, int gap)
{
    const qint64 room = length - 2 * qint64(margin);
    // Keeps out a zero divisor and the negative room that wide margins leave: room -200 with cell
    // 48 and gap 1 would count -4 cells.
    if (cell <= 0 || room < cell)
        return 0;
    // The last cell has no gap behind it, so one gap is added to the room to make all cells equal:
    // length 344, margin 1, cell 48 and gap 1 give (342 + 1) / 49 = 7.
    const qint64 cells = (room + gap) / (qint64(cell) + gap);
    return int(std::min<qint64>(cells, std::numeric_limits<int>::max()));
}

// The length that count cells take with both margins.
qint64 SpanOf(int count, int margin, int cell, int gap)
{
    return 2 * qint64(margin) + qint64(count) * cell + qint64(std::max(count - 1, 0)) * gap;
}

// Rounds up, for a of 0 or more and b of at least 1: 10 cells in 4 columns give 13 / 4 = 3 rows.
int CeilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

} // namespace

SheetGrid GridOf(const SheetLayout& layout)
{
    return {QSize(kPictureWidth, kPictureHeight) * layout.scale,
            QSize(layout.margin, layout.margin), QSize(layout.spacing, layout.spacing),
            layout.order};
}

int GridFit::Cells() const
{
    return int(std::min<qint64>(qint64(columns) * rows, std::numeric_limits<int>::max()));
}

bool GridValid(const SheetGrid& grid)
{
    return grid.cell.width() > 0 && grid.cell.height() > 0 && grid.margin.width() >= 0 &&
           grid.margin.height() >= 0 && grid.spacing.width() >= 0 && grid.spacing.height() >= 0;
}

bool LayoutValid(const SheetLayout& layout)
{
    return layout.scale >= 1 && layout.scale <= kMaxSheetScale && layout.spacing >= 0 &&
           layout.margin >= 0;
}

GridFit FitGrid(QSize sheet, const SheetGrid& grid)
{
    GridFit fit;
    if (!GridValid(grid))
        return {0, 0, false};
    fit.columns =
        WholeCells(sheet.width(), grid.margin.width(), grid.cell.width(), grid.spacing.width());
    fit.rows =
        WholeCells(sheet.height(), grid.margin.height(), grid.cell.height(), grid.spacing.height());
    // Measures the cells found back into a length: 7 columns of 48 with gap and margin 1 span 344,
    // so a sheet 345 wide still has 7 columns but is not even.
    fit.even = fit.columns > 0 && fit.rows > 0 &&
               SpanOf(fit.columns, grid.margin.width(), grid.cell.width(), grid.spacing.width()) ==
                   sheet.width() &&
               SpanOf(fit.rows, grid.margin.height(), grid.cell.height(), grid.spacing.height()) ==
                   sheet.height();
    return fit;
}

QRect CellRect(const SheetGrid& grid, const GridFit& fit, int index)
{
    const bool byRows = grid.order == CellOrder::ByRows;
    // Divides by the fit's columns or rows, so a fit without cells must not get here. With 7
    // columns by rows, index 9 is column 2, row 1; at cell 48 x 50, gap and margin 1, it starts at
    // (99, 52).
    const int column = byRows ? index % fit.columns : index / fit.rows;
    const int row = byRows ? index / fit.columns : index % fit.rows;
    // Reckoned wide: a gap may be as large as an int holds.
    const qint64 left =
        grid.margin.width() + qint64(column) * (qint64(grid.cell.width()) + grid.spacing.width());
    const qint64 top =
        grid.margin.height() + qint64(row) * (qint64(grid.cell.height()) + grid.spacing.height());
    return {int(left), int(top), grid.cell.width(), grid.cell.height()};
}

SheetLayout TrimmedLayout(SheetLayout layout, int count)
{
    count = std::max(count, 1);
    layout.columns = std::clamp(layout.columns, 1, count);
    // Filling by columns can leave whole columns empty: 10 cells in 6 columns need 2 rows, and 2
    // rows fill just 5 columns. By rows the clamp is enough, as the first row is then full.
    if (layout.order == CellOrder::ByColumns)
        layout.columns = CeilDiv(count, CeilDiv(count, layout.columns));
    return layout;
}

GridFit ExportFit(const SheetLayout& layout, int count)
{
    const SheetLayout trimmed = TrimmedLayout(layout, count);
    return {trimmed.columns, CeilDiv(std::max(count, 1), trimmed.columns), true};
}

QSize SheetSize(const SheetLayout& layout, int count)
{
    const GridFit fit = ExportFit(layout, count);
    const qint64 width =
        SpanOf(fit.columns, layout.margin, kPictureWidth * layout.scale, layout.spacing);
    const qint64 height =
        SpanOf(fit.rows, layout.margin, kPictureHeight * layout.scale, layout.spacing);
    constexpr qint64 most = std::numeric_limits<int>::max();
    if (width > most || height > most)
        return {};
    return {int(width), int(height)};
}

int SquarestColumns(int count, int scale, int spacing, int margin)
{
    int best = 1;
    double bestRatio = std::numeric_limits<double>::infinity();
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = CeilDiv(count, columns);
        const auto width = double(SpanOf(columns, margin, kPictureWidth * scale, spacing));
        const auto height = double(SpanOf(rows, margin, kPictureHeight * scale, spacing));
        const double ratio = std::max(width, height) / std::min(width, height);
        // Strictly less, so that a tie keeps the fewer columns found earlier. For 4 cells at
        // scale, spacing and margin 1, 2 columns win with 99 x 103.
        if (ratio < bestRatio) {
            bestRatio = ratio;
            best = columns;
        }
    }
    return best;
}
