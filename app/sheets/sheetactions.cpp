/*
 * Draws records onto one PNG sheet and takes a sheet's cells back into the base, each started from
 * an action. Export asks for the layout and then the file before it draws anything. ImportFile
 * reads the sheet, asks how to use it and hands it to Add or Replace together with the selection.
 * Both first collect their results under a progress dialog and touch the base only afterwards,
 * with AboutToChange emitted just before, so a cancelled or refused import changes no record. Tell
 * then reports what was done.
 */
#include "sheetactions.h"

#include "basedocument.h"
#include "displaytext.h"
#include "filedialog.h"
#include "messageboxes.h"
#include "sheetexport.h"
#include "sheetexportdialog.h"
#include "sheetfile.h"
#include "sheetimport.h"
#include "sheetimportdialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStatusBar>

#include <algorithm>
#include <memory>
#include <new>
#include <numeric>

namespace {

// Cells named in a message's own text; all of them are in its details.
constexpr int kLeftOutShown = 10;
// How many cells Replace's own loop handles between two progress calls.
constexpr int kProgressStep = 64;
// The reason the model gives for work cancelled.
constexpr char kCancelled[] = "cancelled";

// A progress dialog over work on many cells, modal to the whole program so
// that nothing changes the base meanwhile; none for a few cells.
class CellProgress {
public:
    // total is the number of cells the bar runs to. At or below kManyCells mDialog stays null, and
    // the work can then not be cancelled.
    CellProgress(QWidget* owner, const QString& title, const QString& text, int total)
    {
        if (total <= SheetActions::kManyCells)
            return;
        mDialog = std::make_unique<QProgressDialog>(text, QObject::tr("Cancel"), 0, total, owner);
        mDialog->setObjectName(QStringLiteral("SheetProgress"));
        mDialog->setWindowTitle(title);
        mDialog->setWindowModality(Qt::ApplicationModal);
        mDialog->setMinimumDuration(0);
        mDialog->setAutoClose(false);
        mDialog->setAutoReset(false);
        // Shows the dialog before the work starts, as its minimum duration is 0.
        mDialog->setValue(0);
    }

    // What the model's work calls now and then: false once Cancel was
    // pressed.
    SheetProgress Callback()
    {
        // An empty function: whoever calls the callback must test it first, as Replace's loop
        // does.
        if (!mDialog)
            return {};
        // The function holds this object's address, so it must not be called once the CellProgress
        // is gone.
        return [this](int done, int /*total*/) {
            // The dialog's own setValue lets events through while it is
            // modal; they are let through here as well when it is not shown
            // yet.
            mDialog->setValue(done);
            QCoreApplication::processEvents();
            return !mDialog->wasCanceled();
        };
    }

private:
    // Destroyed with the CellProgress. The callers keep that in a block of its own, so the dialog
    // is closed before any message box comes up.
    std::unique_ptr<QProgressDialog> mDialog;
};

// A step of the export's layout: "4 columns and 3 rows, 201 x 157 pixels".
QString LayoutText(const QSize& size, const GridFit& fit)
{
    return QObject::tr("%1 and %2, %3 x %4 pixels")
        .arg(Counted(fit.columns, "column", "columns"), Counted(fit.rows, "row", "rows"),
             Grouped(size.width()), Grouped(size.height()));
}

// "1 empty cell skipped" and the like, behind what was done.
QStringList TakenParts(const SheetTaken& taken)
{
    // Counts of 0 are left out, so a sheet taken whole adds nothing to the message.
    QStringList parts;
    if (taken.emptySkipped > 0)
        parts << Counted(taken.emptySkipped, "empty cell", "empty cells") + QObject::tr(" skipped");
    if (taken.leftOutCells > 0)
        parts << Counted(taken.leftOutCells, "cell", "cells") + QObject::tr(" left out");
    return parts;
}

} // namespace

SheetActions::SheetActions(BaseDocument& base, SelectedRows selected, const ConvertChoices& choices,
                           QWidget* window, AnySelected anySelected)
    : QObject(window), mBase(base), mSelected(std::move(selected)),
      mAnySelected(std::move(anySelected)), mChoices(choices), mWindow(window)
{
    // The fallback builds the whole list of selected rows just to see whether it is empty; a
    // caller with a quicker test can pass it as anySelected.
    if (!mAnySelected)
        mAnySelected = [this] { return !mSelected().empty(); };
    // These signals tell of rows coming and going. A change of the selection alone raises none of
    // them, so the state of Export selected needs UpdateStates called for that as well.
    QAbstractItemModel* rows = mBase.RecordRows();
    connect(rows, &QAbstractItemModel::rowsInserted, this, &SheetActions::UpdateStates);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &SheetActions::UpdateStates);
    connect(rows, &QAbstractItemModel::modelReset, this, &SheetActions::UpdateStates);
}

SheetActions::~SheetActions() = default;

QAction* SheetActions::MakeAction(const char* name, const QString& text)
{
    // Owned by this object, so the actions live no longer than the SheetActions their handlers
    // use.
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QAction* SheetActions::ExportSheet()
{
    if (!mExportSheet) {
        mExportSheet = MakeAction("ExportSheet1", tr("Export s&heet..."));
        connect(mExportSheet, &QAction::triggered, this, [this] {
            // Filled when the action is triggered, not when it is made: with 4 records in the base
            // at that moment the rows are 0, 1, 2, 3.
            std::vector<int> rows(std::size_t(mBase.Records().Count()));
            std::iota(rows.begin(), rows.end(), 0);
            Export(rows, tr("Export sheet"));
        });
        // The signals connected in the constructor may all have passed before the action existed,
        // so its first state is set here.
        UpdateStates();
    }
    return mExportSheet;
}

QAction* SheetActions::ExportSelected()
{
    if (!mExportSelected) {
        mExportSelected = MakeAction("ExportSelectedAsSheet", tr("Export selected as s&heet..."));
        connect(mExportSelected, &QAction::triggered, this,
                [this] { Export(mSelected(), tr("Export selected as sheet")); });
        UpdateStates();
    }
    return mExportSelected;
}

QAction* SheetActions::ImportSheet()
{
    if (!mImportSheet) {
        mImportSheet = MakeAction("ImportSheet1", tr("Import shee&t..."));
        // This action has no state to keep: importing works with an empty base too.
        connect(mImportSheet, &QAction::triggered, this, &SheetActions::ChooseAndImport);
    }
    return mImportSheet;
}

void SheetActions::UpdateStates()
{
    // Each action is made on first request, so either may still be null when the rows change.
    if (mExportSheet)
        mExportSheet->setEnabled(mBase.Records().Count() > 0);
    if (mExportSelected)
        mExportSelected->setEnabled(mAnySelected());
}

bool SheetActions::IsSheetFile(const QString& path)
{
    const std::optional<SheetInfo> info = ReadSheetInfoFile(path);
    // A file whose labels are there but faulty still counts as a sheet. A picture with neither
    // labels nor a problem with them does not, though ImportFile may still be given it.
    return info && (info->labels || !info->labelsProblem.isEmpty());
}

void SheetActions::Export(const std::vector<int>& rows, const QString& title)
{
    if (rows.empty())
        return;
    const int count = int(rows.size());
    if (!mExportDialog)
        mExportDialog = new SheetExportDialog(mWindow);
    mExportDialog->Prepare(count, title);
    if (mExportDialog->exec() != QDialog::Accepted)
        return;
    const SheetLayout layout = mExportDialog->Layout();
    // The dialog is kept for later exports, so the name suggested from the base is set once and
    // does not override a later choice.
    if (!mExportFile) {
        mExportFile = new FileDialog(mWindow, QFileDialog::AcceptSave, QStringLiteral("png"),
                                     {tr("PNG sheets (*.png)")});
        mExportFile->setObjectName(QStringLiteral("ExportSheetDialog1"));
        mExportFile->ConfirmOverwrite();
        mExportFile->SetAcceptText(tr("&Export"));
        // The base's name, beside it, the first time.
        const QFileInfo base(mBase.FileName());
        if (!mBase.FileName().isEmpty())
            mExportFile->SetStartName(
                base.dir().filePath(base.completeBaseName() + QStringLiteral("_sheet.png")));
    }
    mExportFile->SetTitle(title);
    QString path;
    // Runs until a name ends in png, in any case: sheet.PNG passes, while sheet.jpg is refused and
    // offered again. Cancelling the dialog is the other way out, and it ends the export.
    for (;;) {
        if (!mExportFile->Execute())
            return;
        path = mExportFile->FileName();
        if (QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0)
            break;
        // A name refused for its extension is offered again, to mend.
        ShowExportFailure(mWindow, path, tr("Sheets are exported as .png files."));
        mExportFile->SetStartName(path);
    }
    QString error;
    std::optional<QImage> sheet;
    {
        CellProgress progress(mWindow, title, tr("Drawing the sheet..."), count);
        sheet = MakeSheetImage(mBase.Records(), rows, layout, &error, progress.Callback());
    }
    if (!sheet) {
        // A cancelled drawing ends without a message, since the user asked for it. This rests on
        // the sheet code giving exactly the text of kCancelled as its reason; any other wording
        // would be shown as a failure.
        if (error != QLatin1String(kCancelled))
            ShowExportFailure(mWindow, path, error);
        return;
    }
    // The file is first written here, so cancelling the drawing leaves an existing file of that
    // name as it was.
    if (!WriteSheetFile(*sheet, path, &error)) {
        ShowExportFailure(mWindow, path, error);
        return;
    }
    const QString text =
        tr("%1 written to %2: %3.")
            .arg(Counted(count, "picture was", "pictures were"), QDir::toNativeSeparators(path),
                 LayoutText(sheet->size(), ExportFit(layout, count)));
    QMessageBox done(QMessageBox::Information, title, text, QMessageBox::Ok, mWindow);
    done.exec();
}

void SheetActions::ChooseAndImport()
{
    if (!mImportFile) {
        mImportFile = new FileDialog(mWindow, QFileDialog::AcceptOpen, QString(),
                                     {tr("PNG sheets (*.png)"),
                                      tr("Pictures (*.png *.bmp *.jpg *.jpeg *.gif *.pbm *.pgm "
                                         "*.ppm *.xbm *.xpm)"),
                                      tr("All files (*.*)")});
        mImportFile->setObjectName(QStringLiteral("ImportSheetDialog1"));
        mImportFile->SetTitle(tr("Import sheet"));
    }
    if (mImportFile->Execute())
        ImportFile(mImportFile->FileName());
}

void SheetActions::TellRefused(const QString& path, const QString& reason)
{
    QMessageBox box(
        QMessageBox::Warning, tr("Import sheet"),
        tr("%1 cannot be imported as a sheet: %2.").arg(QDir::toNativeSeparators(path), reason),
        QMessageBox::Ok, mWindow);
    box.exec();
}

void SheetActions::ImportFile(const QString& path)
{
    QString reason;
    std::optional<Sheet> sheet;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The override cursor is set only around the read and taken back before any dialog or
        // message can open.
        sheet = ReadSheetFile(path, &reason);
        QApplication::restoreOverrideCursor();
    }
    if (!sheet) {
        TellRefused(path, reason);
        return;
    }
    if (!mImportDialog)
        mImportDialog = new SheetImportDialog(mWindow);
    // The last argument says whether the base has any records.
    mImportDialog->Prepare(*sheet, path, mBase.Records().Count() > 0);
    if (mImportDialog->exec() != QDialog::Accepted)
        return;
    // Read once, after the dialog has closed, so that both ways work from the same rows.
    const std::vector<int> selected = mSelected();
    if (mImportDialog->Chosen() == SheetImportDialog::Way::Add)
        Add(*sheet, path, selected);
    else
        Replace(*sheet, path, selected);
}

void SheetActions::Add(const Sheet& sheet, const QString& path, const std::vector<int>& selected)
{
    const SheetImportChoices choices = mImportDialog->Choices(mChoices);
    const SheetCells cells(sheet.image, choices.grid, choices.convert);
    QString reason;
    std::optional<SheetAdditions> added;
    {
        CellProgress progress(mWindow, tr("Import sheet"), tr("Reading the sheet's cells..."),
                              SheetCellCount(cells.Fit(), sheet.info.labels));
        // The new records are built apart from the base; it sees them only in InsertRecords below.
        added = AddFromSheet(cells, sheet.info.labels, choices, &reason, progress.Callback());
    }
    if (!added) {
        if (reason != QLatin1String(kCancelled))
            TellRefused(path, reason);
        return;
    }
    // When every cell was skipped or left out, the base is not touched and AboutToChange is not
    // emitted, but Tell still reports.
    if (!added->records.empty()) {
        emit AboutToChange();
        // The records go in before the first selected row, or at the end when nothing is selected.
        // With rows 3 and 5 selected they start at row 3; with none selected in a base of 10 they
        // start at row 10.
        const int at = selected.empty() ? mBase.Records().Count() : selected.front();
        mBase.InsertRecords(at, added->records, tr("Add records from sheet"),
                            RecordSelection{selected, selected.empty() ? -1 : selected.front()});
    }
    QStringList parts = {tr("Added ") +
                         Counted(qint64(added->records.size()), "record", "records")};
    // Gives a line such as "Added 12 records; 3 empty cells skipped; 1 cell left out".
    Tell((parts + TakenParts(*added)).join(QStringLiteral("; ")), added->leftOut);
}

void SheetActions::Replace(const Sheet& sheet, const QString& path,
                           const std::vector<int>& selected)
{
    // A copy that can be changed, because firstRow is filled in below.
    SheetImportChoices choices = mImportDialog->Choices(mChoices);
    const SheetCells cells(sheet.image, choices.grid, choices.convert);
    const int count = SheetCellCount(cells.Fit(), sheet.info.labels);
    QString reason;
    std::optional<SheetReplacements> replaced;
    {
        CellProgress progress(mWindow, tr("Import sheet"), tr("Reading the sheet's cells..."),
                              count);
        const SheetProgress callback = progress.Callback();
        // Labels, or a selection of one row or none, leave the matching of cells to records to
        // ReplaceFromSheet, with the selected row or row 0 as firstRow. Several selected rows
        // without labels are handled here, because they need not be adjacent: with rows 2, 5 and 9
        // selected, cells 0, 1 and 2 go to them in turn.
        if (sheet.info.labels || selected.size() <= 1) {
            choices.firstRow = selected.empty() ? 0 : selected.front();
            replaced = ReplaceFromSheet(cells, sheet.info.labels, mBase.Records(), choices, &reason,
                                        callback);
        } else {
            // The selected records, one a cell in row order.
            SheetReplacements made;
            made.cells = count;
            const auto empty =
                choices.skipEmpty ? SheetCells::EmptyCells::Skip : SheetCells::EmptyCells::Convert;
            // The shorter of the two ends the pairing. With 4 cells and 6 selected records, the
            // last two records keep their pictures.
            const int used = std::min(count, int(selected.size()));
            try {
                bool cancelled = false;
                for (int cell = 0; cell < used && !cancelled; ++cell) {
                    // Asked at cells 0, 64, 128 and so on, since each call runs events and would
                    // slow the work if made for every cell.
                    if (callback && cell % kProgressStep == 0 && !callback(cell, count)) {
                        cancelled = true;
                        break;
                    }
                    const CellPicture picture = cells.Cell(cell, empty);
                    const int row = selected[std::size_t(cell)];
                    // Empty cells are sorted out first, so one that is skipped is never counted as
                    // unchanged. A picture equal to the record's own is only counted, which keeps
                    // it out of the change made to the base.
                    if (picture.empty && choices.skipEmpty)
                        ++made.emptySkipped;
                    else if (mBase.Records().Record(row).PicData == picture.picture)
                        ++made.unchanged;
                    else
                        made.changes.push_back({row, picture.picture});
                }
                // Fills the bar and gives a Cancel pressed after the last step its effect.
                if (!cancelled && callback && !callback(count, count))
                    cancelled = true;
                if (cancelled)
                    reason = QLatin1String(kCancelled);
                else
                    replaced = std::move(made);
            } catch (const std::bad_alloc&) {
                // replaced stays empty, so the changes collected so far are dropped and the reason
                // is shown below.
                reason = tr("there is not enough memory for the sheet's cells");
            }
            // Cells beyond the selection are reported, not dropped silently. With 20 cells and 6
            // records, leftOutCells grows by 14 and the line reads "cells 7 to 20: 6 records are
            // selected"; cells are numbered from 1 for the user, hence used + 1.
            if (replaced && count > used) {
                replaced->leftOutCells += count - used;
                replaced->leftOut
                    << tr("%1: %2 selected")
                           .arg(count - used == 1
                                    ? tr("cell %1").arg(Grouped(used + 1))
                                    : tr("cells %1 to %2").arg(Grouped(used + 1), Grouped(count)),
                                Counted(used, "record is", "records are"));
            }
        }
    }
    if (!replaced) {
        if (reason != QLatin1String(kCancelled))
            TellRefused(path, reason);
        return;
    }
    std::vector<SheetReplacements::Change> changes = replaced->changes;
    // Sorted by row so that SetPictures gets ascending rows, whatever order the changes were
    // collected in.
    std::sort(changes.begin(), changes.end(),
              [](const auto& a, const auto& b) { return a.row < b.row; });
    std::vector<int> rows;
    std::vector<PackedPicture> pictures;
    // The two lists run in step: pictures[i] belongs to rows[i].
    for (const SheetReplacements::Change& change : changes) {
        rows.push_back(change.row);
        pictures.push_back(change.picture);
    }
    // When every cell was unchanged, skipped or left out, the base is left alone.
    if (!rows.empty()) {
        emit AboutToChange();
        mBase.SetPictures(rows, pictures, tr("Replace pictures from sheet"));
    }
    QStringList parts = {tr("Replaced ") + Counted(qint64(changes.size()), "picture", "pictures")};
    if (replaced->unchanged > 0)
        parts << Counted(replaced->unchanged, "cell", "cells") + tr(" unchanged");
    Tell((parts + TakenParts(*replaced)).join(QStringLiteral("; ")), replaced->leftOut);
}

void SheetActions::Tell(const QString& done, const QStringList& leftOut)
{
    // The summary goes to the status bar only if the window is a main window; the box below needs
    // no such window.
    if (auto* window = qobject_cast<QMainWindow*>(mWindow))
        window->statusBar()->showMessage(done);
    // A box interrupts the user only when cells were left out. Skipped empty cells and unchanged
    // ones are told in the status bar alone.
    if (leftOut.isEmpty())
        return;
    QString text = done + QLatin1Char(':');
    // With 12 cells left out, the text names 10 and ends with "... and 2 more", and the details
    // hold all 12.
    text += QLatin1Char('\n') + leftOut.mid(0, kLeftOutShown).join(QLatin1Char('\n'));
    if (leftOut.size() > kLeftOutShown)
        text +=
            QLatin1Char('\n') +
            tr("... and %1 more (see the details).").arg(Grouped(leftOut.size() - kLeftOutShown));
    QMessageBox box(QMessageBox::Warning, tr("Import sheet"), text, QMessageBox::Ok, mWindow);
    if (leftOut.size() > kLeftOutShown)
        box.setDetailedText(leftOut.join(QLatin1Char('\n')));
    box.exec();
}
