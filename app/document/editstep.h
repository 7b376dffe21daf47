#pragma once

#include "basedocument.h"

#include <QUndoCommand>

// What every step of the base's history is made of: the document's parts it
// changes and how it asks the views to select what it touched. Each kind of
// step is a small class of its own deriving from this one; they are made by
// the document's edit operations only.
class EditStep : public QUndoCommand {
public:
    EditStep(BaseDocument& base, const QString& text) : QUndoCommand(text), mBase(base) {}

protected:
    RecordListModel& Rows() { return mBase.mRecords; }
    const BlockList& Blocks() const { return mBase.mBlockIDs; }
    void SetBlocks(const BlockList& blocks, int row) { mBase.SetBlocks(blocks, row); }
    void Select(const RecordSelection& selection) { emit mBase.SelectionRequested(selection); }
    void SelectBlockRow(int row) { emit mBase.BlockRowRequested(row); }

private:
    BaseDocument& mBase;
};
