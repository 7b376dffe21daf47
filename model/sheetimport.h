#pragma once

#include "qlrecord.h"
#include "recordlist.h"
#include "sheetcells.h"
#include "sheetexport.h"
#include "sheetlabels.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// A picture sheet taken back in, two ways: its cells added as new records,
// or given as new pictures to the records they came from. Import sheet...
// and glbtool unsheet run these on the cells of a sheet read with
// model/sheetfile.h, gridded with the dialog's fields (sheetlayout.h; a sheet
// the export wrote fills them from its labels: GridOf(labels->layout)).
//
// A sheet with labels (sheetlabels.h) takes as many cells as it lists (the
// export lists every cell it filled), each with the row and ID of its
// record; one without takes every cell its grid finds.

// At most this many cells are taken from one sheet (as many as there are
// IDs); a grid of tiny cells over a large image finds millions.
inline constexpr int kMaxSheetCells = 65536;

struct SheetImportChoices {
    SheetGrid grid;
    ConvertChoices convert; // for the cells that are not the four exact greys
    bool skipEmpty = false; // leave out cells all transparent or all one colour
    // Adding: the new records' IDs count up from firstID (reduced to 16 bits)
    // when it is given, else they are the sheet's labels' IDs, else 0.
    std::optional<std::uint16_t> firstID;
    // Replacing by a sheet without labels: the row (from 0) whose record the
    // first cell gives its picture, the next cell the next row's, and so on.
    int firstRow = 0;
};

// How many cells an import takes from a sheet gridded as fit finds it:
// what its labels list (or the grid finds, without them), as far as the grid
// reaches, at most kMaxSheetCells. What the dialog shows as the cells found
// before a pixel is read (FitGrid of ReadSheetInfo's size); fit.even says
// whether the sheet divides evenly.
int SheetCellCount(const GridFit& fit, const std::optional<SheetLabels>& labels);

// What both ways tell besides what they made.
struct SheetTaken {
    int cells = 0;        // cells looked at
    int emptySkipped = 0; // empty cells left out with skipEmpty
    int leftOutCells = 0; // cells left out for a reason, as leftOut names them
    // One line for every cell left out for a reason, naming the cell (from
    // 1), its row (from 1) and ID where known and why: "cell 4 (row 12, ID
    // 042): the record in row 12 has ID 043 now".
    QStringList leftOut;
};

struct SheetAdditions : SheetTaken {
    std::vector<RecordContent> records; // in the cells' order
};

// The records the cells make, in the cells' order. Nothing when progress
// cancels or memory runs out; reason (when given) then says "cancelled" or
// why.
[[nodiscard]] std::optional<SheetAdditions> AddFromSheet(const SheetCells& cells,
                                                         const std::optional<SheetLabels>& labels,
                                                         const SheetImportChoices& choices,
                                                         QString* reason = nullptr,
                                                         const SheetProgress& progress = {});

// Replacing pictures: IDs and order stay, only pictures change. With labels
// each cell goes to the record in its labelled row, and only while that
// record still has the labelled ID: a record that has since moved, been
// deleted or renumbered is not looked for elsewhere (IDs may repeat), its
// cell is left out and named. Without labels the cells go to the records from
// choices.firstRow on, in order. A cell left out for a row past the base's
// end, or for a row an earlier cell gives a picture already, is named too.
struct SheetReplacements : SheetTaken {
    struct Change {
        int row = 0; // from 0
        PackedPicture picture{};
    };
    std::vector<Change> changes; // pictures that differ from the record's, in the cells' order
    int unchanged = 0;           // cells whose picture is the record's already
};

[[nodiscard]] std::optional<SheetReplacements>
ReplaceFromSheet(const SheetCells& cells, const std::optional<SheetLabels>& labels,
                 const RecordSource& base, const SheetImportChoices& choices,
                 QString* reason = nullptr, const SheetProgress& progress = {});
