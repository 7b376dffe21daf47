// The Edit menu's items, their states, and its record commands: the picture
// editor, the order of records and Go to ID. The clipboard:
// editmenuclipboard.cpp.
#include "editmenu.h"

#include "basedocument.h"
#include "flyingedit.h"
#include "inplaceeditors.h"
#include "pictureeditor.h"
#include "recordqueries.h"
#include "recordtransfer.h"
#include "selectedrecord.h"
#include "standardkeys.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>

namespace {

// Qt may hand back no mime data at all; that counts as holding no picture. The test looks at the
// clipboard afresh on each call.
bool ClipboardHoldsPicture()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && HoldsRecordOrPicture(*data);
}

// Decides Paste for an open ID editor, where ClipboardHoldsPicture decides it for the records.
bool ClipboardHoldsText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// An item made elsewhere (by the history) put in menu.
QAction* AddHistoryItem(QMenu* menu, QAction* item, const char* name,
                        const QList<QKeySequence>& keys)
{
    // The undo stack keeps the action's text and enabled state current, so only the name, the keys
    // and the place in the menu are set here.
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcuts(keys);
    menu->addAction(item);
    return item;
}

} // namespace

// The items must exist before Connect and Update, which use their pointers without a test; so
// MakeItems comes first and following the state last.
EditMenu::EditMenu(const CommandContext& context, QMenu* menu, QObject* parent)
    : QObject(parent), mContext(context), mMenu(menu)
{
    MakeItems();
    Connect();
    context.FollowState(this, [this] { Update(); });
}

// Items appear in the menu in the order they are made here, so moving a call moves its item. The
// two typing items are made without being added: ShowTypingInMenu puts them in when an editor
// opens.
void EditMenu::MakeItems()
{
    // Named after the step they would take, enabled only when there is one.
    QUndoStack& history = mContext.base.History();
    QWidget* window = mContext.window;
    Undo1 = AddHistoryItem(mMenu, history.createUndoAction(window, QStringLiteral("&Undo")),
                           "Undo1", UndoKeys());
    Redo1 = AddHistoryItem(mMenu, history.createRedoAction(window, QStringLiteral("&Redo")),
                           "Redo1", RedoKeys());
    // In the menu in their place while an ID editor is open.
    UndoTyping1 = new QAction(QStringLiteral("&Undo typing"), window);
    UndoTyping1->setObjectName(QStringLiteral("UndoTyping1"));
    // The same keys as Undo1. Only one of the two is in the menu at a time, so they do not compete
    // for the shortcut.
    UndoTyping1->setShortcuts(UndoKeys());
    RedoTyping1 = new QAction(QStringLiteral("&Redo typing"), window);
    RedoTyping1->setObjectName(QStringLiteral("RedoTyping1"));
    RedoTyping1->setShortcuts(RedoKeys());
    N4 = AddMenuSeparator(mMenu, "N4");
    EditPicture1 = AddMenuItem(mMenu, "EditPicture1", QStringLiteral("&Edit picture..."),
                               QKeySequence(Qt::CTRL | Qt::Key_E));
    NClipboard = AddMenuSeparator(mMenu, "NClipboard");
    Copy1 =
        AddMenuItem(mMenu, "Copy1", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste1 =
        AddMenuItem(mMenu, "Paste1", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    PasteAsNewRecord1 =
        AddMenuItem(mMenu, "PasteAsNewRecord1", QStringLiteral("Paste as &new record"),
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    N5 = AddMenuSeparator(mMenu, "N5");
    MoveRecordUp1 = AddMenuItem(mMenu, "MoveRecordUp1", QStringLiteral("Move record &up"),
                                QKeySequence(Qt::CTRL | Qt::Key_Up));
    MoveRecordDown1 = AddMenuItem(mMenu, "MoveRecordDown1", QStringLiteral("Move record do&wn"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Down));
    DuplicateRecord1 = AddMenuItem(mMenu, "DuplicateRecord1", QStringLiteral("&Duplicate record"),
                                   QKeySequence(Qt::CTRL | Qt::Key_D));
    SortRecordsByID1 =
        AddMenuItem(mMenu, "SortRecordsByID1", QStringLiteral("&Sort records by ID"));
    N6 = AddMenuSeparator(mMenu, "N6");
    GoToID1 = AddMenuItem(mMenu, "GoToID1", QStringLiteral("&Go to ID..."),
                          QKeySequence(Qt::CTRL | Qt::Key_G));
}

// Undo1 and Redo1 have no connection here because the actions made by the undo stack already step
// it when triggered.
void EditMenu::Connect()
{
    connect(EditPicture1, &QAction::triggered, this, &EditMenu::EditPicture);
    connect(Copy1, &QAction::triggered, this, &EditMenu::Copy);
    connect(Paste1, &QAction::triggered, this, &EditMenu::Paste);
    connect(PasteAsNewRecord1, &QAction::triggered, this, &EditMenu::PasteAsNewRecord);
    connect(MoveRecordUp1, &QAction::triggered, this, [this] { MoveRecord(-1); });
    connect(MoveRecordDown1, &QAction::triggered, this, [this] { MoveRecord(1); });
    connect(DuplicateRecord1, &QAction::triggered, this, &EditMenu::DuplicateRecord);
    connect(SortRecordsByID1, &QAction::triggered, this, &EditMenu::SortRecordsByID);
    connect(GoToID1, &QAction::triggered, this, &EditMenu::GoToID);
    // The editor is looked up when the item is triggered, not when it is connected, since which
    // one is open, if any, changes over time.
    connect(UndoTyping1, &QAction::triggered, this, [this] {
        if (FlyingEdit* edit = mContext.editors.Entered())
            edit->undo();
    });
    connect(RedoTyping1, &QAction::triggered, this, [this] {
        if (FlyingEdit* edit = mContext.editors.Entered())
            edit->redo();
    });
}

// Copy1 and Paste1 are shared: with an ID editor open the second call sets them, otherwise the
// first does, so neither call overrides the other.
void EditMenu::Update()
{
    UpdateRecordCommands();
    UpdateTextCommands();
}

void EditMenu::UpdateRecordCommands()
{
    const RecordListModel& records = mContext.base.Records();
    const int count = records.Count();
    const int row = mContext.RecordRow();
    const bool selected = row >= 0;
    // Kept apart from the selection because Paste as new record needs no selected record, while
    // Paste needs both.
    const bool picture = !mContext.editors.FocusInBlockList() && ClipboardHoldsPicture();
    EditPicture1->setEnabled(selected);
    DuplicateRecord1->setEnabled(selected);
    MoveRecordUp1->setEnabled(selected && row > 0);
    // With 3 records, row 1 gives 2 < 3 and can move down; row 2 gives 3 < 3 and cannot.
    MoveRecordDown1->setEnabled(selected && row + 1 < count);
    PasteAsNewRecord1->setEnabled(picture);
    GoToID1->setEnabled(count > 0);
    SortRecordsByID1->setEnabled(!records.OrderedByID());
    if (mContext.editors.Entered())
        return;
    Copy1->setEnabled(selected);
    Paste1->setEnabled(selected && picture);
}

// The menu is switched before the early return, so that closing the editor also brings the history
// items back.
void EditMenu::UpdateTextCommands()
{
    FlyingEdit* edit = mContext.editors.Entered();
    ShowTypingInMenu(edit != nullptr);
    if (!edit)
        return;
    UndoTyping1->setEnabled(edit->isUndoAvailable());
    RedoTyping1->setEnabled(edit->isRedoAvailable());
    Copy1->setEnabled(edit->hasSelectedText());
    Paste1->setEnabled(ClipboardHoldsText());
}

// Swaps each history item with its typing twin at the same place in the menu. Calling it again
// with the same value changes nothing, which matters as every Update calls it.
void EditMenu::ShowTypingInMenu(bool typing)
{
    const std::pair<QAction*, QAction*> pairs[] = {{Undo1, UndoTyping1}, {Redo1, RedoTyping1}};
    for (auto [history, text] : pairs) {
        QAction* shown = typing ? text : history;
        QAction* hidden = typing ? history : text;
        if (mMenu->actions().contains(shown))
            continue;
        // Insert first, remove second: the hidden item marks the place. Were it removed first,
        // insertAction would no longer find it and would append the shown item at the end of the
        // menu.
        mMenu->insertAction(hidden, shown);
        mMenu->removeAction(hidden);
    }
}

void EditMenu::EditPicture()
{
    const int row = mContext.selection.Row();
    if (row < 0)
        return;
    // An ID being typed is kept, as Save keeps it, before the dialog opens.
    mContext.editors.Commit();
    // The editor applies each record's picture itself; the row it ended on
    // is selected.
    PictureEditor editor(mContext.base, row, mContext.choices, mContext.window);
    editor.exec();
    // A negative row from the editor leaves the selection alone.
    if (editor.Row() >= 0)
        mContext.selection.Select(editor.Row());
}

// The sign of by gives the direction and the step's name. Only a missing selection is tested here;
// the first and last rows are ruled out by the enabled states set in UpdateRecordCommands.
void EditMenu::MoveRecord(int by)
{
    // Committed before the row is read and the records move, so that a typed ID is settled while
    // the order is still the old one.
    mContext.editors.Commit();
    const int row = mContext.selection.Row();
    if (row >= 0)
        mContext.base.MoveRecords({row}, by,
                                  by < 0 ? QStringLiteral("Move record up")
                                         : QStringLiteral("Move record down"));
}

void EditMenu::DuplicateRecord()
{
    mContext.editors.Commit();
    const int row = mContext.selection.Row();
    if (row >= 0)
        mContext.base.DuplicateRecords({row}, QStringLiteral("Duplicate record"));
}

void EditMenu::SortRecordsByID()
{
    // A typed ID can change the sorted order, so it must be in its record before OrderByID reads
    // the records.
    mContext.editors.Commit();
    mContext.base.Reorder(OrderByID(mContext.base.Records()), QStringLiteral("Sort records by ID"),
                          RecordSelection::Single(mContext.selection.Row()));
}

void EditMenu::GoToID()
{
    mContext.editors.Commit();
    bool chosen = false;
    // The dialog offers the ID sought last, so that Ctrl+G and Enter go on
    // to its next record.
    const int id = QInputDialog::getInt(mContext.window, QStringLiteral("Go to ID"),
                                        QStringLiteral("ID:"), mSoughtID, 0, 65535, 1, &chosen);
    // The flag is needed because 0 is itself an ID that can be sought; the returned number alone
    // cannot tell a cancelled dialog.
    if (!chosen)
        return;
    // Kept before the search, so an ID that no record has is offered again too.
    mSoughtID = id;
    // The dialog's range of 0 to 65535 fits 16 bits, so the cast loses nothing. The selected row
    // is passed so the search can go on from it; a negative result means no record was found, and
    // the selection then stays.
    const int row =
        NextRowWithID(mContext.base.Records(), std::uint16_t(id), mContext.selection.Row());
    if (row < 0) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Go to ID"),
                        QStringLiteral("No record has the ID %1.").arg(id), QMessageBox::Ok,
                        mContext.window);
        box.exec();
        return;
    }
    mContext.selection.Select(row);
}
