#pragma once

#include "editstep.h"

// Records put into the list, each at its row (rows ascending, in the list
// after the step); undone, they are taken out again and the selection goes
// back to what it was. The step holds the records while they are out.
class InsertRecordsStep final : public EditStep {
public:
    InsertRecordsStep(BaseDocument& base, std::vector<int> rows, std::vector<RecordRow> records,
                      RecordSelection before, const QString& text);

    void redo() override;
    void undo() override;

private:
    std::vector<int> mRows;
    std::vector<RecordRow> mRecords;
    RecordSelection mBefore;
};
