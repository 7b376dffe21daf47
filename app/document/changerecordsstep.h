#pragma once

#include "editstep.h"

// The records of rows (ascending) change what they hold: a picture, an ID or
// both, from before to after. The rows touched are selected as the step is
// done and undone.
class ChangeRecordsStep final : public EditStep {
public:
    ChangeRecordsStep(BaseDocument& base, std::vector<int> rows, std::vector<RecordContent> before,
                      std::vector<RecordContent> after, const QString& text);

    void redo() override;
    void undo() override;

private:
    std::vector<int> mRows;
    std::vector<RecordContent> mBefore;
    std::vector<RecordContent> mAfter;
};
