/*
 * Takes the cells of a gridded sheet back in, either as new records or as new pictures for
 * existing ones. AddFromSheet and ReplaceFromSheet share the same course: CellsTaken settles how
 * many cells to look at and names the surplus, then EveryCell runs a callback over them, reporting
 * progress and catching exhausted memory. The replacing callback also asks TargetOf which record a
 * cell belongs to. Neither way alters the base; the results are lists for the caller to apply, and
 * a cancelled or failed run returns none of them.
 */
#include "sheetimport.h"

#include "displaytext.h"

#include <algorithm>
#include <limits>
#include <new>
#include <unordered_map>

namespace {

constexpr int kProgressStep = 64;

// Names cells from first to last (from 0) as left out for why.
void LeaveOut(int first, int last, const QString& why, SheetTaken& taken)
{
    // Cells count from 0 here and from 1 in the text: 4 to 4 reads "cell 5", 4 to 6 reads "cells 5
    // to 7". A range adds one line to leftOut but its full length, here 3, to leftOutCells.
    const QString which = first == last
                              ? QStringLiteral("cell ") + Grouped(qint64(first) + 1)
                              : QStringLiteral("cells %1 to %2")
                                    .arg(Grouped(qint64(first) + 1), Grouped(qint64(last) + 1));
    taken.leftOut << which + QStringLiteral(": ") + why;
    taken.leftOutCells += last - first + 1;
}

// The cells taken: as many as the labels list (or the grid finds, without
// them), as far as the grid reaches and at most kMaxSheetCells; the others
// are named as left out.
int CellsTaken(const SheetCells& cells, const std::optional<SheetLabels>& labels, SheetTaken& taken)
{
    // With 70,000 cells listed, a grid of 66,000 and the limit of 65,536, the first test names
    // cells 66,001 to 70,000 and the second 65,537 to 66,000. The two ranges never overlap, so no
    // cell is counted twice.
    const int inGrid = cells.Count();
    const int listed = labels ? int(labels->cells.size()) : inGrid;
    if (listed > inGrid)
        LeaveOut(inGrid, listed - 1,
                 QStringLiteral("listed in the sheet's text, but beyond its last whole cell"),
                 taken);
    const int found = std::min(listed, inGrid);
    if (found > kMaxSheetCells)
        LeaveOut(
            kMaxSheetCells, found - 1,
            QStringLiteral("more than the %1 cells one sheet gives").arg(Grouped(kMaxSheetCells)),
            taken);
    return SheetCellCount(cells.Fit(), labels);
}

// "cell 4 (row 12, ID 042)", or "cell 4 (row 12)" without an ID to name.
QString CellName(int cell, int row, std::optional<std::uint16_t> id)
{
    const QString where = QStringLiteral("row %1").arg(Grouped(qint64(row) + 1));
    return QStringLiteral("cell %1 (%2)")
        .arg(Grouped(qint64(cell) + 1), id ? where + QStringLiteral(", ID ") + IdText(*id) : where);
}

// Skip leaves an empty cell's picture unworked, which is harmless here because both callbacks
// return before using it under the same skipEmpty choice.
SheetCells::EmptyCells EmptyCellsFor(const SheetImportChoices& choices)
{
    return choices.skipEmpty ? SheetCells::EmptyCells::Skip : SheetCells::EmptyCells::Convert;
}

bool Fail(QString* reason, const QString& why)
{
    if (reason)
        *reason = why;
    return false;
}

// Runs take(cell) for every cell, telling progress; false when cancelled
// or memory ran out, with the reason.
template <typename Take>
bool EveryCell(int count, const SheetProgress& progress, QString* reason, const Take& take)
{
    // Covers the conversion of a cell as well as the growth of the caller's lists inside take.
    // Those lists may be half filled when this returns false, so the callers drop them.
    try {
        for (int cell = 0; cell < count; ++cell) {
            if (progress && cell % kProgressStep == 0 && !progress(cell, count))
                return Fail(reason, QStringLiteral("cancelled"));
            take(cell);
        }
    } catch (const std::bad_alloc&) {
        return Fail(reason, QStringLiteral("there is not enough memory for the sheet's cells"));
    }
    if (progress && !progress(count, count))
        return Fail(reason, QStringLiteral("cancelled"));
    return true;
}

// Where a cell goes when replacing, or why it goes nowhere.
struct Target {
    // Can lie outside the base while leftOut is set; use it as an index only when leftOut is
    // empty.
    int row = 0;
    std::optional<std::uint16_t> id; // the ID the labels expect
    QString leftOut;                 // empty when it goes to row
};

// given is shared by all cells of one run and remembers which cell claimed each row, so the first
// claim wins.
Target TargetOf(int cell, const std::optional<SheetLabels>& labels, const RecordSource& base,
                const SheetImportChoices& choices, std::unordered_map<int, int>& given)
{
    Target target;
    if (labels) {
        target.row = labels->cells[std::size_t(cell)].row;
        target.id = labels->cells[std::size_t(cell)].id;
    } else {
        // Added in 64 bits and capped, since firstRow plus cell could overflow an int. A capped
        // row is past the base's end and is left out by the first test below.
        target.row =
            int(std::min<qint64>(qint64(choices.firstRow) + cell, std::numeric_limits<int>::max()));
    }
    const QString name = CellName(cell, target.row, target.id);
    // The order of the tests matters: the range is checked before Record(row) is called, and the
    // row is claimed last, so a cell refused for its row or ID does not block a later one.
    if (target.row < 0 || target.row >= base.Count())
        target.leftOut = QStringLiteral("%1: the base has %2")
                             .arg(name, Counted(base.Count(), "record", "records"));
    else if (target.id && base.Record(target.row).ID != *target.id)
        target.leftOut =
            QStringLiteral("%1: the record in row %2 has ID %3 now")
                .arg(name, Grouped(qint64(target.row) + 1), IdText(base.Record(target.row).ID));
    else if (const auto [earlier, added] = given.try_emplace(target.row, cell); !added)
        target.leftOut = QStringLiteral("%1: cell %2 gives that record its picture already")
                             .arg(name, Grouped(qint64(earlier->second) + 1));
    return target;
}

} // namespace

int SheetCellCount(const GridFit& fit, const std::optional<SheetLabels>& labels)
{
    const int listed = labels ? int(labels->cells.size()) : fit.Cells();
    return std::min({listed, fit.Cells(), kMaxSheetCells});
}

std::optional<SheetAdditions> AddFromSheet(const SheetCells& cells,
                                           const std::optional<SheetLabels>& labels,
                                           const SheetImportChoices& choices, QString* reason,
                                           const SheetProgress& progress)
{
    SheetAdditions added;
    added.cells = CellsTaken(cells, labels, added);
    added.records.reserve(std::size_t(added.cells));
    // Sixteen bits wide, so the ID after 65535 is 0.
    std::uint16_t nextID = choices.firstID.value_or(0);
    const bool ok = EveryCell(added.cells, progress, reason, [&](int cell) {
        const CellPicture picture = cells.Cell(cell, EmptyCellsFor(choices));
        // Returning before an ID is drawn keeps the numbering without holes: with firstID 10 and
        // the second of three cells empty, the records get 10 and 11.
        if (picture.empty && choices.skipEmpty) {
            ++added.emptySkipped;
            return;
        }
        std::uint16_t id = 0;
        // A given firstID takes precedence over the labels' IDs.
        if (choices.firstID)
            id = nextID++;
        else if (labels)
            id = labels->cells[std::size_t(cell)].id;
        added.records.push_back({id, picture.picture});
    });
    if (!ok)
        return std::nullopt;
    return added;
}

std::optional<SheetReplacements> ReplaceFromSheet(const SheetCells& cells,
                                                  const std::optional<SheetLabels>& labels,
                                                  const RecordSource& base,
                                                  const SheetImportChoices& choices,
                                                  QString* reason, const SheetProgress& progress)
{
    SheetReplacements replaced;
    replaced.cells = CellsTaken(cells, labels, replaced);
    std::unordered_map<int, int> given; // row, the cell that gives it its picture
    const bool ok = EveryCell(replaced.cells, progress, reason, [&](int cell) {
        // Skipped cells leave before TargetOf, so they claim no row and a later cell labelled with
        // the same row can still fill it. Without labels they still use up their place: from
        // firstRow 10, cell 2 goes to row 12 even if cell 1 was skipped.
        const CellPicture picture = cells.Cell(cell, EmptyCellsFor(choices));
        if (picture.empty && choices.skipEmpty) {
            ++replaced.emptySkipped;
            return;
        }
        const Target target = TargetOf(cell, labels, base, choices, given);
        // A cell whose picture equals the record's counts as unchanged but has claimed its row all
        // the same, so a later cell for that row is left out.
        if (!target.leftOut.isEmpty()) {
            replaced.leftOut << target.leftOut;
            ++replaced.leftOutCells;
        } else if (base.Record(target.row).PicData == picture.picture)
            ++replaced.unchanged;
        else
            replaced.changes.push_back({target.row, picture.picture});
    });
    if (!ok)
        return std::nullopt;
    return replaced;
}
