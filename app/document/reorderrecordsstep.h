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
