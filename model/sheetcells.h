#pragma once

#include "pictureconvert.h"
#include "sheetlayout.h"

#include <QImage>

#include <array>

// The cells of a sheet's pixels, one at a time, as pictures.
//
// A cell of 48 x 50 times a whole scale s whose every s x s square is one of
// the four exact greys (black 0,0,0, grey 128,128,128, silver 192,192,192,
// white 255,255,255), fully opaque, is taken as those levels exactly, so a
// sheet the export wrote comes back byte for byte. Any other cell (other
// colours, transparency, another size) is a picture like any other: laid
// over white where it is not opaque and converted with the conversion
// choices, as Change picture converts a picture file. A cell all
// transparent or all one colour is empty, which an import may skip.

struct CellPicture {
    enum class Kind {
        Exact,     // the four greys at the cell's scale, taken as they are
        Converted, // converted with the choices
    };
    Kind kind = Kind::Exact;
    bool empty = false; // all transparent or all one colour
    PackedPicture picture{};
};

class SheetCells {
public:
    // The sheet is shared, not copied (an image that is not 8-bit or 32-bit
    // is converted once, to 32 bits).
    SheetCells(const QImage& sheet, const SheetGrid& grid, const ConvertChoices& choices);

    const SheetGrid& Grid() const { return mGrid; }
    const GridFit& Fit() const { return mFit; }
    int Count() const { return mFit.Cells(); }

    // What to do with an empty cell that is not exact: convert it (into a
    // white picture when it is all transparent), or leave its picture
    // unworked, for a caller that skips empty cells.
    enum class EmptyCells { Convert, Skip };

    // Cell index, from 0 in the grid's order; index must be below Count().
    // Throws std::bad_alloc where memory runs out converting it.
    [[nodiscard]] CellPicture Cell(int index, EmptyCells empty = EmptyCells::Convert) const;

private:
    // Whether the cell is exact at scale, its levels into picture, and
    // whether it is empty; for the sheet's 8-bit and 32-bit pixels alike.
    template <typename Pixels>
    bool ReadExact(const Pixels& pixels, QPoint at, int scale, CellPicture& cell) const;
    // The same for an 8-bit sheet by its indices, a table look-up a pixel and
    // whole rows compared; false also where two palette entries hold one grey,
    // which ReadExact then sorts out.
    bool ReadExactIndexed(QPoint at, int scale, CellPicture& cell) const;
    template <typename Pixels> bool IsEmpty(const Pixels& pixels, const QRect& rect) const;
    PackedPicture Converted(const QRect& rect) const;

    QImage mSheet; // Format_Indexed8 or Format_ARGB32
    SheetGrid mGrid;
    GridFit mFit;
    ConvertChoices mChoices;
    int mScale = 0; // of exact cells; 0 when the cells are no 48 x 50 times a scale
    // For an 8-bit sheet, each palette index's level when it is an exact
    // grey, fully opaque, else -1; and the first index of the same colour
    // (all transparent indices count as one), so that equal indices mean
    // equal colours.
    std::array<signed char, 256> mIndexLevel{};
    std::array<uchar, 256> mIndexCode{}; // the level, or kNotExact
    static constexpr uchar kNotExact = 0x80;
    std::array<uchar, 256> mSameColour{};
};
