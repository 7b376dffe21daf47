// The Edit menu's record commands: the picture editor, the order of records
// and Go to ID. Undo and redo come from the history (formdescription.cpp).
#include "tform1.h"

#include "ownerdrawlist.h"
#include "pictureeditor.h"
#include "recordqueries.h"

#include <QInputDialog>
#include <QMessageBox>

void TForm1::EditPicture1Click()
{
    const int row = SelectedRecordRow();
    if (row < 0)
        return;
    // An ID being typed is kept, as Save keeps it, before the dialog opens.
    CommitEditors();
    // The editor applies each record's picture itself; the row it ended on
    // is selected.
    PictureEditor editor(*mBase, row, mChoices, this);
    editor.exec();
    if (editor.Row() >= 0)
        LBQuillon->SetItemIndex(editor.Row());
}

void TForm1::MoveRecordUp1Click()
{
    CommitEditors();
    const int row = SelectedRecordRow();
    if (row >= 0)
        mBase->MoveRecords({row}, -1, QStringLiteral("Move record up"));
}

void TForm1::MoveRecordDown1Click()
{
    CommitEditors();
    const int row = SelectedRecordRow();
    if (row >= 0)
        mBase->MoveRecords({row}, 1, QStringLiteral("Move record down"));
}

void TForm1::DuplicateRecord1Click()
{
    CommitEditors();
    const int row = SelectedRecordRow();
    if (row >= 0)
        mBase->DuplicateRecords({row}, QStringLiteral("Duplicate record"));
}

void TForm1::SortRecordsByID1Click()
{
    CommitEditors();
    mBase->Reorder(OrderByID(mBase->Records()), QStringLiteral("Sort records by ID"),
                   RecordSelection::Single(SelectedRecordRow()));
}

void TForm1::GoToID1Click()
{
    CommitEditors();
    bool chosen = false;
    // The dialog offers the ID sought last, so that Ctrl+G and Enter go on
    // to its next record.
    const int id = QInputDialog::getInt(this, QStringLiteral("Go to ID"), QStringLiteral("ID:"),
                                        mSoughtID, 0, 65535, 1, &chosen);
    if (!chosen)
        return;
    mSoughtID = id;
    const int row = NextRowWithID(mBase->Records(), std::uint16_t(id), SelectedRecordRow());
    if (row < 0) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Go to ID"),
                        QStringLiteral("No record has the ID %1.").arg(id), QMessageBox::Ok, this);
        box.exec();
        return;
    }
    LBQuillon->SetItemIndex(row);
    LBQuillonClick();
}
