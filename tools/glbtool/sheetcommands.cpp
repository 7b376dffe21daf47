// sheet and unsheet: a base's pictures as the cells of one PNG, and back.
#include "commands.h"

#include "basesave.h"
#include "console.h"
#include "displaytext.h"
#include "sheetexport.h"
#include "sheetfile.h"
#include "sheetimport.h"

#include <QFileInfo>

#include <numeric>

namespace {

// Turns the command's options into an export layout, with 1 standing in for a scale, spacing or
// margin not given. The count serves only to choose a default number of columns.
SheetLayout LayoutAsked(const Invocation& call, int count)
{
    SheetLayout layout;
    layout.scale = call.Number("scale").value_or(1);
    layout.spacing = call.Number("spacing").value_or(1);
    layout.margin = call.Number("margin").value_or(1);
    layout.order = call.Flag("by-columns") ? CellOrder::ByColumns : CellOrder::ByRows;
    // Scale, spacing and margin must already be set, since the default column count is worked out
    // from them. The argument of value_or is evaluated either way, so SquarestColumns also runs
    // when columns are given.
    layout.columns = call.Number("columns").value_or(
        SquarestColumns(count, layout.scale, layout.spacing, layout.margin));
    return layout;
}

// The grid: the sheet's own layout where its labels give one, the export's
// defaults where not, and whatever the options say over either.
SheetGrid GridAsked(const Invocation& call, const std::optional<SheetLabels>& labels)
{
    SheetGrid grid = labels ? GridOf(labels->layout) : SheetGrid{};
    grid.cell = call.Size("cell").value_or(grid.cell);
    grid.spacing = call.Size("spacing").value_or(grid.spacing);
    grid.margin = call.Size("margin").value_or(grid.margin);
    // The flag can only switch the order to columns. Without it the order from the labels or the
    // defaults stays, so a sheet labelled by columns is still read that way.
    if (call.Flag("by-columns"))
        grid.order = CellOrder::ByColumns;
    return grid;
}

// Gathers all that the import needs to know before any cell is cut, so that adding and replacing
// work from the same choices.
SheetImportChoices ChoicesAsked(const Invocation& call, const std::optional<SheetLabels>& labels)
{
    SheetImportChoices choices;
    choices.grid = GridAsked(call, labels);
    choices.convert = call.convert.value_or(ConvertChoices{});
    choices.skipEmpty = call.Flag("skip-empty");
    // Assigned only when the option is given; otherwise firstID keeps the default of
    // SheetImportChoices.
    if (const std::optional<int> id = call.Number("first-id"))
        choices.firstID = std::uint16_t(*id);
    // Rows count from 1 on the command line and from 0 in the code: 5 becomes 4, and no option
    // gives 0, the first row.
    choices.firstRow = call.Number("first-row").value_or(1) - 1;
    return choices;
}

QString SizeText(QSize size)
{
    return QStringLiteral("%1 x %2").arg(Grouped(size.width()), Grouped(size.height()));
}

// The base the cells go into: the file when it is there (read whole), else
// a new one when adding.
bool BaseToChange(const QString& path, bool replace, OpenedBase& base)
{
    if (!replace && !QFileInfo::exists(path)) {
        // Nothing is opened here, so ok is set by hand and the caller goes on with the records of
        // a fresh OpenedBase. When replacing, a missing file goes to OpenBaseOrSayWhy instead, as
        // there would be nothing to replace.
        base.ok = true;
        return true;
    }
    if (!OpenBaseOrSayWhy(path, BaseKind::Compressed, base))
        return false;
    // The caller saves these records over the same path, so a base read only in part is refused:
    // saving it would drop the records that were not reached.
    if (base.ReadWhole())
        return true;
    PrintError(QStringLiteral("%1: %2; not changed").arg(path, base.StoppedEarly()));
    return false;
}

// "Added 12 records; 2 empty cells skipped; 1 cell left out:" and a line a
// cell left out.
void TellTaken(QStringList parts, const SheetTaken& taken)
{
    // The caller's opening words come first in parts, which is taken by value so it can grow here.
    // The left-out count must be added last, because its colon leads into the lines printed below.
    if (taken.emptySkipped > 0)
        parts << Counted(taken.emptySkipped, "empty cell", "empty cells") +
                     QStringLiteral(" skipped");
    if (taken.leftOutCells > 0)
        parts << Counted(taken.leftOutCells, "cell", "cells") + QStringLiteral(" left out:");
    PrintLine(parts.join(QStringLiteral("; ")));
    for (const QString& line : taken.leftOut)
        PrintLine(QStringLiteral("  ") + line);
}

int AddCells(const Invocation& call, const SheetCells& cells, const Sheet& sheet,
             const SheetImportChoices& choices)
{
    const QString& path = call.args[1];
    OpenedBase base;
    // Noted before saving, since the save creates the file and the answer would then be true in
    // every case.
    const bool existed = QFileInfo::exists(path);
    if (!BaseToChange(path, false, base))
        return kExitFileFailed;
    QString reason;
    const std::optional<SheetAdditions> added =
        AddFromSheet(cells, sheet.info.labels, choices, &reason);
    if (!added) {
        PrintError(QStringLiteral("%1: %2").arg(call.args[0], reason));
        return kExitFileFailed;
    }
    for (const RecordContent& content : added->records) {
        // Filled in completely before the move, which hands the record to the list and leaves this
        // pointer null.
        auto record = std::make_unique<TQLRecord>();
        record->ID = content.id;
        record->PicData = content.picture;
        record->DrawPicDataWhenNeeded();
        base.records.Append(std::move(record));
    }
    // An existing base that gains no records is not rewritten, while a new path is saved even with
    // none, so the command leaves a base there. The save runs only when the first half holds.
    if ((!added->records.empty() || !existed) &&
        SaveBaseOrSayWhy(path, base.records, base.blockIDs) != kExitOk)
        return kExitFileFailed;
    TellTaken(
        {QStringLiteral("Added ") + Counted(qint64(added->records.size()), "record", "records")},
        *added);
    return kExitOk;
}

int ReplaceCells(const Invocation& call, const SheetCells& cells, const Sheet& sheet,
                 const SheetImportChoices& choices)
{
    const QString& path = call.args[1];
    OpenedBase base;
    if (!BaseToChange(path, true, base))
        return kExitFileFailed;
    QString reason;
    const std::optional<SheetReplacements> replaced =
        ReplaceFromSheet(cells, sheet.info.labels, base.records, choices, &reason);
    if (!replaced) {
        PrintError(QStringLiteral("%1: %2").arg(call.args[0], reason));
        return kExitFileFailed;
    }
    for (const SheetReplacements::Change& change : replaced->changes) {
        // A reference into the list, so the picture changes in place and the record keeps its ID.
        // No record is added or removed in this loop, so the row numbers from ReplaceFromSheet
        // stay valid throughout.
        TQLRecord& record = base.records.Record(change.row);
        record.PicData = change.picture;
        record.DrawPicDataWhenNeeded();
    }
    // A sheet that changes nothing leaves the file as it was, byte for byte.
    if (!replaced->changes.empty() &&
        SaveBaseOrSayWhy(path, base.records, base.blockIDs) != kExitOk)
        return kExitFileFailed;
    QStringList parts = {QStringLiteral("Replaced ") +
                         Counted(qint64(replaced->changes.size()), "picture", "pictures")};
    if (replaced->unchanged > 0)
        parts << Counted(replaced->unchanged, "cell", "cells") + QStringLiteral(" unchanged");
    TellTaken(parts, *replaced);
    return kExitOk;
}

} // namespace

// Writes the sheet first and judges the base afterwards: a base read in part still gives a sheet,
// but the exit code reports failure.
int RunSheet(const Invocation& call)
{
    OpenedBase base;
    if (!OpenBaseOrSayWhy(call.args[0], BaseKind::Compressed, base))
        return kExitFileFailed;
    const int count = base.records.Count();
    // Every record goes on the sheet in base order: a count of 4 gives rows 0, 1, 2, 3.
    std::vector<int> rows(std::size_t(count), 0);
    std::iota(rows.begin(), rows.end(), 0);
    const SheetLayout layout = TrimmedLayout(LayoutAsked(call, count), count);
    QString error;
    const std::optional<QImage> sheet = MakeSheetImage(base.records, rows, layout, &error);
    // Either step may fail and both report through error; writing is not tried when no image was
    // made.
    if (!sheet || !WriteSheetFile(*sheet, call.args[1], &error)) {
        PrintError(QStringLiteral("%1: not written: %2").arg(call.args[1], error));
        return kExitFileFailed;
    }
    const GridFit fit = ExportFit(layout, count);
    PrintLine(QStringLiteral("%1: %2 in %3 and %4, %5 pixels")
                  .arg(call.args[1], Counted(count, "picture", "pictures"),
                       Counted(fit.columns, "column", "columns"), Counted(fit.rows, "row", "rows"),
                       SizeText(sheet->size())));
    // As export: the pictures read are on the sheet, but a base read in part
    // must not pass for the whole base.
    if (!base.ReadWhole()) {
        PrintError(QStringLiteral("%1: %2").arg(call.args[0], base.StoppedEarly()));
        return kExitFileFailed;
    }
    return kExitOk;
}

int RunUnsheet(const Invocation& call)
{
    QString reason;
    const std::optional<Sheet> sheet = ReadSheetFile(call.args[0], &reason);
    if (!sheet) {
        PrintError(QStringLiteral("%1: not read as a sheet: %2").arg(call.args[0], reason));
        return kExitFileFailed;
    }
    // Only a warning: the import goes on with whatever labels were read, and the exit code is not
    // affected.
    if (!sheet->info.labelsProblem.isEmpty())
        PrintError(QStringLiteral("%1: %2").arg(call.args[0], sheet->info.labelsProblem));
    const SheetImportChoices choices = ChoicesAsked(call, sheet->info.labels);
    const SheetCells cells(sheet->image, choices.grid, choices.convert);
    // Checked before the base is opened, so a sheet too small for one cell, such as 20 x 20 pixels
    // with cells of 32 x 32, leaves the base file alone.
    if (cells.Count() == 0) {
        PrintError(
            QStringLiteral("%1: %2 pixels hold no whole cell of %3 pixels")
                .arg(call.args[0], SizeText(sheet->image.size()), SizeText(choices.grid.cell)));
        return kExitFileFailed;
    }
    // Also a warning only; the whole cells are still imported.
    if (!cells.Fit().even)
        PrintError(QStringLiteral("%1: %2 pixels do not divide evenly into cells of %3 pixels; "
                                  "read up to the last whole cell (%4 in %5)")
                       .arg(call.args[0], SizeText(sheet->image.size()),
                            SizeText(choices.grid.cell),
                            Counted(cells.Fit().columns, "column", "columns"),
                            Counted(cells.Fit().rows, "row", "rows")));
    return call.Flag("replace") ? ReplaceCells(call, cells, *sheet, choices)
                                : AddCells(call, cells, *sheet, choices);
}
