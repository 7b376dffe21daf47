/*
 * The records move between the step and the list: redo hands them over and empties mRecords, undo
 * takes them back before selecting, as mBefore counts rows without them.
 */
#include "insertrecordsstep.h"

InsertRecordsStep::InsertRecordsStep(BaseDocument& base, std::vector<int> rows,
                                     std::vector<RecordRow> records, RecordSelection before,
                                     const QString& text)
    : EditStep(base, text), mRows(std::move(rows)), mRecords(std::move(records)),
      mBefore(std::move(before))
{
}

void InsertRecordsStep::redo()
{
    Rows().Insert(mRows, std::move(mRecords));
    mRecords.clear();
    Select(RecordSelection::Rows(mRows));
}

void InsertRecordsStep::undo()
{
    mRecords = Rows().Remove(mRows);
    Select(mBefore);
}
