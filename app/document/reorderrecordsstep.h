#pragma once

#include "editstep.h"

// The records put in a new order: row i takes the record that was at
// order[i]. The records in `moved` (rows before the step) are selected
// afterwards at their new rows; undone, at their old ones.
//
// A step made with a merge text merges with the next such step that starts
// where it ended (the same records moved again by the keyboard) into one
// step, named with the merge text when the two names differ; a merged step
// that leaves every record where it was is dropped from the history.
class ReorderRecordsStep final : public EditStep {
public:
    ReorderRecordsStep(BaseDocument& base, std::vector<int> order, RecordSelection moved,
                       const QString& text, QString mergeText = {});

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    RecordSelection After() const;

    std::vector<int> mOrder;
    std::vector<int> mNewRowOf; // the inverse of mOrder
    RecordSelection mMoved;
    QString mMergeText;
};

// The order that moves the records of rows (ascending) by one row, up (by -1)
// or down (by 1), together and in their order: each passes the neighbour
// that is not moved; those already against the end of the list stay, and so
// do the ones behind them.
std::vector<int> NudgeOrder(int count, const std::vector<int>& rows, int by);

// The order that takes the records of rows (ascending) out and puts them, in
// their order, in front of the record now in row gap (count for the end).
std::vector<int> MoveToGapOrder(int count, const std::vector<int>& rows, int gap);

// Whether order leaves every row where it is.
bool IsIdentity(const std::vector<int>& order);
