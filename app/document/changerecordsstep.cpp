/*
 * Redo and undo write full contents over the same rows, so no row moves and mRows holds both ways;
 * the selection is requested once the change is in.
 */
#include "changerecordsstep.h"

ChangeRecordsStep::ChangeRecordsStep(BaseDocument& base, std::vector<int> rows,
                                     std::vector<RecordContent> before,
                                     std::vector<RecordContent> after, const QString& text)
    : EditStep(base, text), mRows(std::move(rows)), mBefore(std::move(before)),
      mAfter(std::move(after))
{
}

void ChangeRecordsStep::redo()
{
    Rows().Change(mRows, mAfter);
    Select(RecordSelection::Rows(mRows));
}

void ChangeRecordsStep::undo()
{
    Rows().Change(mRows, mBefore);
    Select(RecordSelection::Rows(mRows));
}
