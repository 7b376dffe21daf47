/*
 * Works out anew, whenever a watched signal arrives, which menu items and buttons are enabled. The
 * constructor connects the signals and then runs the first Update, which goes through the record
 * commands and then the text commands. Both halves deal with Copy1 and Paste1: the record half
 * leaves them alone while an editor is entered, and the text half sets them only then, so exactly
 * one of the two decides.
 */
#include "commandstates.h"

#include "flyingedit.h"
#include "ownerdrawlist.h"
#include "recordtransfer.h"
#include "tform1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>

namespace {

bool ClipboardHoldsPicture()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The clipboard may give no data object at all; that counts as holding no picture.
    return data && HoldsRecordOrPicture(*data);
}

bool ClipboardHoldsText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

} // namespace

// The form's lists, editors, buttons and menu items must exist by now, since the constructor
// connects to them and its closing Update sets them.
CommandStates::CommandStates(TForm1& form) : QObject(&form), mForm(form)
{
    const auto update = [this] { Update(); };
    const QAbstractItemModel* rows = form.LBQuillon->model();
    connect(rows, &QAbstractItemModel::rowsInserted, this, update);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, update);
    connect(rows, &QAbstractItemModel::modelReset, this, update);
    connect(rows, &QAbstractItemModel::layoutChanged, this, update);
    connect(rows, &QAbstractItemModel::dataChanged, this, update);
    // Whether the rows are in ID order is known once the model has refigured.
    connect(&form.Records(), &RecordListModel::FiguresChanged, this, update);
    connect(form.LBQuillon->selectionModel(), &QItemSelectionModel::selectionChanged, this, update);
    connect(form.LBQuillon->selectionModel(), &QItemSelectionModel::currentChanged, this, update);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, update);
    connect(qApp, &QApplication::focusChanged, this, update);
    // What can be undone, redone or copied in an editor shifts with its text and selection, so
    // these are followed as well as its opening and closing.
    for (FlyingEdit* edit : {form.EdFlying, form.EdBlockID}) {
        connect(edit, &FlyingEdit::EnteredChanged, this, update);
        connect(edit, &QLineEdit::textChanged, this, update);
        connect(edit, &QLineEdit::selectionChanged, this, update);
    }
    Update();
}

void CommandStates::Update()
{
    UpdateRecordCommands();
    UpdateTextCommands();
}

void CommandStates::UpdateRecordCommands()
{
    const RecordListModel& records = mForm.Records();
    const int count = records.Count();
    const int row = mForm.SelectedRecordRow();
    const bool onRecords = !mForm.FocusInBlockList();
    // A record can stay selected while the focus is in the block list; the record commands are off
    // then.
    const bool selected = row >= 0 && onRecords;
    const bool picture = onRecords && ClipboardHoldsPicture();
    mForm.ExportPicture1->setEnabled(selected);
    mForm.EditPicture1->setEnabled(selected);
    mForm.DuplicateRecord1->setEnabled(selected);
    mForm.MoveRecordUp1->setEnabled(selected && row > 0);
    // With 3 records, row 2 is the last: 2 + 1 < 3 fails and Move down is off.
    mForm.MoveRecordDown1->setEnabled(selected && row + 1 < count);
    // Needs no selected row, unlike Paste: with none selected, the new record goes in at the top.
    mForm.PasteAsNewRecord1->setEnabled(picture);
    mForm.ExportAllPictures1->setEnabled(count > 0);
    mForm.GoToID1->setEnabled(count > 0);
    mForm.SortRecordsByID1->setEnabled(!records.OrderedByID());
    // A click on a button moves the focus to it, so the focus does not
    // matter: only whether there is a record to act on. A button that goes
    // while it has the focus (the last record deleted) gives it to the
    // records, not to the next control, the block list, where the next Del
    // would clear an entry.
    for (QPushButton* button : {mForm.BtnChangePicture, mForm.BtnDeleteRecord}) {
        // Must come before setEnabled, because Qt moves the focus off a widget as it is disabled
        // and this test would then miss it. Moving the focus can run Update again from inside this
        // one; by then the button no longer has the focus, so it goes no deeper.
        if (row < 0 && mForm.focusWidget() == button)
            mForm.LBQuillon->setFocus(Qt::OtherFocusReason);
        button->setEnabled(row >= 0);
    }
    if (mForm.EnteredEditor())
        return;
    mForm.Copy1->setEnabled(selected);
    mForm.Paste1->setEnabled(selected && picture);
}

void CommandStates::UpdateTextCommands()
{
    FlyingEdit* edit = mForm.EnteredEditor();
    // Called without an editor too, which brings the history's Undo and Redo back once typing
    // ends.
    ShowTypingInMenu(edit != nullptr);
    if (!edit)
        return;
    mForm.UndoTyping1->setEnabled(edit->isUndoAvailable());
    mForm.RedoTyping1->setEnabled(edit->isRedoAvailable());
    mForm.Copy1->setEnabled(edit->hasSelectedText());
    mForm.Paste1->setEnabled(ClipboardHoldsText());
}

void CommandStates::ShowTypingInMenu(bool typing)
{
    QMenu* menu = mForm.Edit1;
    const std::pair<QAction*, QAction*> pairs[] = {{mForm.Undo1, mForm.UndoTyping1},
                                                   {mForm.Redo1, mForm.RedoTyping1}};
    for (auto [history, text] : pairs) {
        QAction* shown = typing ? text : history;
        QAction* hidden = typing ? history : text;
        // Already swapped. Going on would find hidden absent from the menu, and insertAction would
        // then move shown to the menu's end.
        if (menu->actions().contains(shown))
            continue;
        // Inserted before the other is removed, since hidden marks the place that shown takes
        // over.
        menu->insertAction(hidden, shown);
        menu->removeAction(hidden);
    }
}
