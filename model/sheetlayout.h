#pragma once

#include "picturecodec.h"

#include <QRect>
#include <QSize>

// Where the cells of a picture sheet lie: one image holding many records'
// pictures in a grid, as Export sheet... and glbtool sheet write it and as
// Import sheet... and glbtool unsheet read it back.

inline constexpr int kMaxSheetScale = 8;

// In which order cells follow each other: by rows, left to right and then
// top to bottom, or by columns, top to bottom and then left to right.
enum class CellOrder { ByRows, ByColumns };

// How an export lays its cells out, and what its text chunks record. Every
// picture pixel is a scale x scale square; spacing is the gap between two
// cells and margin the border round them all, in sheet pixels.
struct SheetLayout {
    int columns = 1;
    int scale = 1;   // 1..kMaxSheetScale
    int spacing = 1; // 0 or more
    int margin = 1;  // 0 or more
    CellOrder order = CellOrder::ByRows;

    bool operator==(const SheetLayout&) const = default;
};

// The grid an import reads a sheet by: the fields of its dialog. Cells may be
// of any size; the export's are 48 x 50 times its scale. Width holds the
// horizontal part of margin and spacing, height the vertical.
struct SheetGrid {
    QSize cell{kPictureWidth, kPictureHeight};
    QSize margin{1, 1};
    QSize spacing{1, 1};
    CellOrder order = CellOrder::ByRows;

    bool operator==(const SheetGrid&) const = default;
};

// The grid of an export's layout.
SheetGrid GridOf(const SheetLayout& layout);

// Whether cells have a size and margins and gaps are not negative; a grid
// that is not valid finds no cells.
bool GridValid(const SheetGrid& grid);
// Whether the scale is 1 to kMaxSheetScale and margin and gaps are not
// negative; an export refuses any other layout.
bool LayoutValid(const SheetLayout& layout);

// How many whole cells a grid finds in a sheet of a size. Even when it finds
// at least one and the sheet ends right behind its last whole cells and the
// margin; otherwise the part behind the last whole cells is not read.
struct GridFit {
    int columns = 0;
    int rows = 0;
    bool even = true;

    // Every cell of the grid, never more than fits an int.
    int Cells() const;
};
GridFit FitGrid(QSize sheet, const SheetGrid& grid);

// Where cell index (from 0, in the grid's order) lies in the sheet; index
// must be below fit.Cells().
QRect CellRect(const SheetGrid& grid, const GridFit& fit, int index);

// The layout of count cells (at least 1) as an export lays them out: the
// columns asked for, but no more than the cells fill, nor in column order
// more than the rows need.
SheetLayout TrimmedLayout(SheetLayout layout, int count);

// The grid an export of count cells (at least 1) in layout fills, its layout
// trimmed: how many columns and rows, and so the sheet's size.
GridFit ExportFit(const SheetLayout& layout, int count);
// The sheet's size in pixels; invalid when it is beyond what an int holds.
QSize SheetSize(const SheetLayout& layout, int count);

// The columns that make a sheet of count cells nearest to square (the
// longer side the fewest times the shorter), fewer columns on a tie; 1 for
// count 0.
int SquarestColumns(int count, int scale, int spacing, int margin);
