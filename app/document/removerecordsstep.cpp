/*
 * Redo moves the records out of the list into the step and undo moves them back, so the two must
 * alternate.
 */
#include "removerecordsstep.h"

RemoveRecordsStep::RemoveRecordsStep(BaseDocument& base, std::vector<int> rows, const QString& text)
    : EditStep(base, text), mRows(std::move(rows))
{
}

void RemoveRecordsStep::redo()
{
    mRecords = Rows().Remove(mRows);
    const int first = mRows.front();
    // With rows 3 and 4 of 5 removed, row 2 is selected; an emptied list gives -1, no selection.
    Select(RecordSelection::Single(first < Rows().Count() ? first : Rows().Count() - 1));
}

void RemoveRecordsStep::undo()
{
    Rows().Insert(mRows, std::move(mRecords));
    mRecords.clear();
    Select(RecordSelection::Rows(mRows));
}
