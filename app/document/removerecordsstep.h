#pragma once

#include "editstep.h"

// Records taken out of the list (rows ascending, in the list before the
// step); afterwards the record that took the first one's place is selected,
// or the new last row. Undone, they go back to their rows, selected. The step
// holds the records while they are out.
class RemoveRecordsStep final : public EditStep {
public:
    RemoveRecordsStep(BaseDocument& base, std::vector<int> rows, const QString& text);

    void redo() override;
    void undo() override;

private:
    std::vector<int> mRows;
    std::vector<RecordRow> mRecords;
};
