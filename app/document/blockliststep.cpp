/*
 * Redo and undo both put in a whole stored list through Show, then request the touched row unless
 * negative.
 */
#include "blockliststep.h"

BlockListStep::BlockListStep(BaseDocument& base, int row, const BlockList& before,
                             const BlockList& after, const QString& text)
    : EditStep(base, text), mRow(row), mBefore(before), mAfter(after)
{
}

void BlockListStep::Show(const BlockList& blocks)
{
    SetBlocks(blocks, mRow);
    if (mRow >= 0)
        SelectBlockRow(mRow);
}
