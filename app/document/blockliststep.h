#pragma once

#include "editstep.h"

// The block list from before to after; row is the entry the step touched,
// selected as the step is done and undone, or -1 for a change of the whole
// list (the tidying of a save), which selects nothing.
class BlockListStep final : public EditStep {
public:
    BlockListStep(BaseDocument& base, int row, const BlockList& before, const BlockList& after,
                  const QString& text);

    void redo() override { Show(mAfter); }
    void undo() override { Show(mBefore); }

private:
    void Show(const BlockList& blocks);

    int mRow;
    BlockList mBefore;
    BlockList mAfter;
};
