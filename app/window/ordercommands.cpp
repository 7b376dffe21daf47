// Record order and finding records: moving, duplicating and sorting records,
// Go to ID, and the capacity panel that shows what a save would write.
#include "tform1.h"

#include "capacitypanel.h"
#include "ownerdrawlist.h"
#include "recordlistmodel.h"
#include "recordqueries.h"

#include <QInputDialog>
#include <QMessageBox>

void TForm1::MoveRecordUp1Click()
{
    CommitEditors();
    const int row = SelectedRecordRow();
    if (row > 0)
        mEdits->MoveRecord(row, row - 1, QStringLiteral("Move record up"));
}

void TForm1::MoveRecordDown1Click()
{
    CommitEditors();
    const int row = SelectedRecordRow();
    if (row >= 0 && row + 1 < mRecords->Count())
        mEdits->MoveRecord(row, row + 1, QStringLiteral("Move record down"));
}

void TForm1::DuplicateRecord1Click()
{
    CommitEditors();
    const int row = SelectedRecordRow();
    if (row >= 0)
        mEdits->InsertRecords(row + 1, {mRecords->Record(row)}, QStringLiteral("Duplicate record"));
}

void TForm1::SortRecordsByID1Click()
{
    CommitEditors();
    mEdits->Reorder(OrderByID(*mRecords), QStringLiteral("Sort records by ID"));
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
    const int row = NextRowWithID(*mRecords, std::uint16_t(id), SelectedRecordRow());
    if (row < 0) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Go to ID"),
                        QStringLiteral("No record has the ID %1.").arg(id), QMessageBox::Ok, this);
        box.exec();
        return;
    }
    LBQuillon->SetItemIndex(row);
    LBQuillonClick();
}

void TForm1::ShowBaseFigures()
{
    CapacityPanel1->Show({mRecords->Layout(), mRecords->Count(), mRecords->DuplicatedIDs(),
                          !mEdits->History().isClean()});
    // Rows may have passed the limit or come back under it.
    LBQuillon->viewport()->update();
}
