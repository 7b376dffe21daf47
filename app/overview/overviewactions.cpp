/*
 * Makes the window's record commands, keeps their enabled state current and carries them out. The
 * constructor makes the actions, wires them and runs a first Update; after that, signals from the
 * grid's selection, its model, the base's records and the clipboard run Update again. A triggered
 * command reads its rows from the grid at that moment and passes them to the document, the
 * clipboard or a dialog. Those rows are numbers in the base, not places in the filtered grid, so
 * they can go straight to the document.
 */
#include "overviewactions.h"

#include "basedocument.h"
#include "displaytext.h"
#include "exportpictures.h"
#include "overviewgrid.h"
#include "pictureeditor.h"
#include "pictureedits.h"
#include "recordqueries.h"
#include "recordtransfer.h"
#include "setidsdialog.h"
#include "standardkeys.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>

namespace {

QString Named(const std::vector<int>& rows, const char* one, const char* many)
{
    return Plural(qint64(rows.size()), one, many);
}

} // namespace

OverviewActions::OverviewActions(BaseDocument& base, OverviewGrid& grid,
                                 const ConvertChoices& choices, FileDialog& exportDialog,
                                 QWidget* window)
    : QObject(window), mBase(base), mGrid(grid), mChoices(choices), mExportDialog(exportDialog),
      mWindow(window)
{
    // Connect takes the action pointers, which are null until MakeActions has run. Update comes
    // last to set the first enabled states, since no signal has asked for them yet.
    MakeActions();
    Connect();
    Update();
}

QAction* OverviewActions::Make(const char* name, const QString& text,
                               const QList<QKeySequence>& keys)
{
    // The window owns the action as its parent, so the public pointers of this class are good only
    // as long as the window lives. An empty key list, as for the flips, leaves a command without a
    // shortcut.
    auto* action = new QAction(text, mWindow);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    mWindow->addAction(action);
    return action;
}

void OverviewActions::MakeActions()
{
    // The history makes these two itself and keeps their enabled state, so neither Connect nor
    // Update touches them. They do not pass through Make and are added to the window here.
    Undo = mBase.History().createUndoAction(mWindow, tr("&Undo"));
    Undo->setShortcuts(UndoKeys());
    Redo = mBase.History().createRedoAction(mWindow, tr("&Redo"));
    Redo->setShortcuts(RedoKeys());
    mWindow->addActions({Undo, Redo});
    EditPicture = Make("EditPicture", tr("&Edit picture..."), {QKeySequence(Qt::CTRL | Qt::Key_E)});
    Copy = Make("Copy", tr("&Copy"), {QKeySequence::Copy});
    PasteAsNewRecords = Make("PasteAsNewRecords", tr("Paste as &new records"),
                             {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)});
    Duplicate = Make("Duplicate", tr("D&uplicate"), {QKeySequence(Qt::CTRL | Qt::Key_D)});
    Delete = Make("Delete", tr("&Delete"), {QKeySequence(Qt::Key_Delete)});
    MoveUp = Make("MoveUp", tr("Move &up"), {QKeySequence(Qt::CTRL | Qt::Key_Up)});
    MoveDown = Make("MoveDown", tr("Move do&wn"), {QKeySequence(Qt::CTRL | Qt::Key_Down)});
    FlipHorizontally = Make("FlipHorizontally", tr("&Flip horizontally"), {});
    FlipVertically = Make("FlipVertically", tr("Flip &vertically"), {});
    SetIDs = Make("SetIDs", tr("Set &IDs..."), {});
    ExportSelected = Make("ExportSelected", tr("E&xport selected pictures..."), {});
}

QList<QAction*> OverviewActions::RecordCommands() const
{
    return {EditPicture,   nullptr,  Copy,    PasteAsNewRecords, nullptr,        Duplicate, Delete,
            MoveUp,        MoveDown, nullptr, FlipHorizontally,  FlipVertically, nullptr,   SetIDs,
            ExportSelected};
}

void OverviewActions::Connect()
{
    // The selection is read once a command: with thousands of cells
    // selected apart, reading it is a pass over every range.
    connect(Duplicate, &QAction::triggered, this, [this] {
        const std::vector<int> rows = mGrid.SelectedRows();
        mBase.DuplicateRecords(rows, Named(rows, "Duplicate record", "Duplicate records"));
    });
    connect(Delete, &QAction::triggered, this, [this] {
        const std::vector<int> rows = mGrid.SelectedRows();
        mBase.DeleteRecords(rows, Named(rows, "Delete record", "Delete records"));
    });
    connect(MoveUp, &QAction::triggered, this, [this] {
        const std::vector<int> rows = mGrid.SelectedRows();
        mBase.MoveRecords(rows, -1, Named(rows, "Move record up", "Move records up"));
    });
    connect(MoveDown, &QAction::triggered, this, [this] {
        const std::vector<int> rows = mGrid.SelectedRows();
        mBase.MoveRecords(rows, 1, Named(rows, "Move record down", "Move records down"));
    });
    connect(FlipHorizontally, &QAction::triggered, this, [this] { FlipPictures(true); });
    connect(FlipVertically, &QAction::triggered, this, [this] { FlipPictures(false); });
    connect(Copy, &QAction::triggered, this, &OverviewActions::CopyRecords);
    connect(PasteAsNewRecords, &QAction::triggered, this, &OverviewActions::PasteRecords);
    connect(SetIDs, &QAction::triggered, this, &OverviewActions::SetRecordIDs);
    connect(EditPicture, &QAction::triggered, this, &OverviewActions::EditCurrentPicture);
    connect(ExportSelected, &QAction::triggered, this, &OverviewActions::ExportSelectedPictures);

    const auto update = [this] { Update(); };
    // Fetched once: setting another model on the grid would give it another selection model, and
    // these connections would stay with the old one. The grid sets its model in its constructor,
    // so both are there by now.
    const QItemSelectionModel* selection = mGrid.selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this, update);
    connect(selection, &QItemSelectionModel::currentChanged, this, update);
    const QAbstractItemModel* shown = mGrid.model();
    // The row count and the rows' places feed Update too, and can change without a selection
    // signal, as when a record comes in behind the last selected one.
    connect(shown, &QAbstractItemModel::rowsInserted, this, update);
    connect(shown, &QAbstractItemModel::rowsRemoved, this, update);
    connect(shown, &QAbstractItemModel::modelReset, this, update);
    connect(shown, &QAbstractItemModel::layoutChanged, this, update);
    connect(&mBase.Records(), &RecordListModel::FiguresChanged, this, update);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, update);
}

void OverviewActions::Update()
{
    const std::vector<int> rows = mGrid.SelectedRows();
    const int count = mBase.Records().Count();
    const bool any = !rows.empty();
    for (QAction* action :
         {Copy, Duplicate, Delete, FlipHorizontally, FlipVertically, SetIDs, ExportSelected})
        action->setEnabled(any);
    // Moving depends on where the rows lie, not only on there being some, so each direction is
    // asked for with the step its command passes on: -1 up, 1 down.
    MoveUp->setEnabled(NudgeMoves(count, rows, -1));
    MoveDown->setEnabled(NudgeMoves(count, rows, 1));
    EditPicture->setEnabled(mGrid.CurrentRow() >= 0);
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    PasteAsNewRecords->setEnabled(clipboard && HoldsRecordOrPicture(*clipboard));
}

void OverviewActions::CopyRecords()
{
    std::vector<RecordContent> records;
    for (const int row : mGrid.SelectedRows())
        records.push_back(ContentOf(mBase.Records().Record(row)));
    // With nothing selected the clipboard keeps what it held. It takes ownership of the data it is
    // given, hence the release.
    if (!records.empty())
        QGuiApplication::clipboard()->setMimeData(RecordsMimeData(records).release());
}

void OverviewActions::PasteRecords()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    const std::vector<RecordContent> records = RecordsFromMimeData(*data, mChoices);
    if (records.empty())
        return;
    // In front of the current record, at the top when there is none.
    const int current = mGrid.CurrentRow();
    // The selection and current row from before the paste go along, with current still -1 when
    // there was none; only the insert position is raised to 0.
    mBase.InsertRecords(
        std::max(current, 0), records,
        Plural(qint64(records.size()), "Paste as new record", "Paste as new records"),
        {mGrid.SelectedRows(), current});
}

void OverviewActions::FlipPictures(bool horizontally)
{
    const std::vector<int> rows = mGrid.SelectedRows();
    std::vector<PackedPicture> pictures;
    pictures.reserve(rows.size());
    for (const int row : rows) {
        const PackedPicture& picture = mBase.Records().Record(row).PicData;
        // The leading colons pick the free functions; without them the names would mean the action
        // members of this class.
        pictures.push_back(horizontally ? ::FlipHorizontally(picture) : ::FlipVertically(picture));
    }
    // The loop pushed one picture for each row in the same order, so pictures[i] belongs to
    // rows[i].
    mBase.SetPictures(rows, pictures,
                      horizontally ? tr("Flip horizontally") : tr("Flip vertically"));
}

void OverviewActions::SetRecordIDs()
{
    const std::vector<int> rows = mGrid.SelectedRows();
    if (rows.empty())
        return;
    const int current = mGrid.CurrentRow();
    // The dialog starts from the current record's ID, even if that record is not selected, or else
    // from the first selected one's.
    const std::uint16_t first = mBase.Records().Record(current >= 0 ? current : rows.front()).ID;
    SetIDsDialog dialog(int(rows.size()), first, mWindow);
    if (dialog.exec() == QDialog::Accepted)
        mBase.SetIDs(rows, dialog.IDs(int(rows.size())), tr("Set IDs"));
}

void OverviewActions::EditCurrentPicture()
{
    const int row = mGrid.CurrentRow();
    if (row < 0)
        return;
    // The editor applies each record's picture itself; the row it ended on
    // is selected.
    PictureEditor editor(mBase, row, mChoices, mWindow);
    // The result is not looked at: however the editor closes, the grid follows it. A negative row
    // at the end leaves the selection as it was.
    editor.exec();
    if (editor.Row() >= 0)
        mGrid.Select({editor.Row()}, editor.Row());
}

void OverviewActions::ExportSelectedPictures()
{
    ExportPicturesToFolder(mWindow, mExportDialog, tr("Export selected pictures"), mBase.Records(),
                           mGrid.SelectedRows());
}
