/*
 * Turns edits of the record rows and the block list into undo steps. A BaseEdits method gathers
 * what both directions of an edit need and pushes a step with it; QUndoStack::push runs redo() at
 * once, so the push is also what makes the edit. Steps find records by row number, which holds
 * only while they are undone and redone in order and no rows are added, removed or moved outside
 * the history. After changing the data, a step tells the StepView which row to select.
 */
#include "baseedits.h"

#include "recordlistmodel.h"

#include <QUndoCommand>

namespace {

// Inserts copies of records as rows from row on; undone, takes them out again
// and gives the selection back to where it was.
class InsertRecordsStep final : public QUndoCommand {
public:
    InsertRecordsStep(RecordListModel& rows, StepView& view, int row,
                      std::vector<TQLRecord> records, int selectedBefore, const QString& text)
        : QUndoCommand(text), mRows(rows), mView(view), mRow(row), mRecords(std::move(records)),
          mSelectedBefore(selectedBefore)
    {
    }

    void redo() override
    {
        // Copies go into the list so that mRecords stays whole for a later redo. With mRow 3 and
        // two records, they land in rows 3 and 4.
        for (std::size_t i = 0; i < mRecords.size(); ++i)
            mRows.Insert(mRow + int(i), std::make_unique<TQLRecord>(mRecords[i]));
        mView.ShowRecordRow(mRow);
    }

    void undo() override
    {
        // The row is mRow each time, because every deletion moves the next inserted record up into
        // it.
        for (std::size_t i = 0; i < mRecords.size(); ++i)
            mRows.Delete(mRow);
        mView.ShowRecordRow(mSelectedBefore);
    }

private:
    // The step holds references, so the list and the view have to outlive the history that owns
    // it.
    RecordListModel& mRows;
    StepView& mView;
    int mRow;
    std::vector<TQLRecord> mRecords;
    int mSelectedBefore;
};

// Takes row out; the record is kept for undo, which puts it back in its place.
class DeleteRecordStep final : public QUndoCommand {
public:
    DeleteRecordStep(RecordListModel& rows, StepView& view, int row)
        : QUndoCommand(QStringLiteral("Delete record")), mRows(rows), mView(view), mRow(row)
    {
    }

    void redo() override
    {
        // Taken out first, since the Count() below has to be the count without the record:
        // deleting row 4 of 5 selects row 3, and deleting the sole row gives -1, no selection.
        mRecord = mRows.Take(mRow);
        // The record that took the deleted one's place, or the new last one.
        mView.ShowRecordRow(mRow < mRows.Count() ? mRow : mRow - 1);
    }

    void undo() override
    {
        // The list owns the record again, and mRecord is empty until the next redo takes it back.
        mRows.Insert(mRow, std::move(mRecord));
        mView.ShowRecordRow(mRow);
    }

private:
    RecordListModel& mRows;
    StepView& mView;
    int mRow;
    std::unique_ptr<TQLRecord> mRecord;
};

// One record moved from a row to another.
class MoveRecordStep final : public QUndoCommand {
public:
    MoveRecordStep(RecordListModel& rows, StepView& view, int from, int to, const QString& text)
        : QUndoCommand(text), mRows(rows), mView(view), mFrom(from), mTo(to)
    {
    }

    void redo() override { Move(mFrom, mTo); }
    void undo() override { Move(mTo, mFrom); }

private:
    void Move(int from, int to)
    {
        // to is the row the record ends in, so the same call with the two rows swapped undoes the
        // move.
        mRows.Move(from, to);
        mView.ShowRecordRow(to);
    }

    RecordListModel& mRows;
    StepView& mView;
    int mFrom;
    int mTo;
};

// The rows in a new order, and back.
class ReorderStep final : public QUndoCommand {
public:
    ReorderStep(RecordListModel& rows, StepView& view, std::vector<int> order, int selected,
                const QString& text)
        : QUndoCommand(text), mRows(rows), mView(view), mOrder(std::move(order)),
          mInverse(mOrder.size()), mSelected(selected)
    {
        // The order has to name each row exactly once, or the inverse would have gaps. An order of
        // {2, 0, 1} gives {1, 2, 0}: the record of row 0 ends in row 1.
        for (std::size_t row = 0; row < mOrder.size(); ++row)
            mInverse[std::size_t(mOrder[row])] = int(row);
    }

    void redo() override
    {
        mRows.Reorder(mOrder);
        // mSelected is a row of the old order, and mInverse tells where its record went. No
        // selection (-1) is passed on as it is, since it cannot be an index.
        mView.ShowRecordRow(mSelected < 0 ? -1 : mInverse[std::size_t(mSelected)]);
    }

    void undo() override
    {
        mRows.Reorder(mInverse);
        mView.ShowRecordRow(mSelected);
    }

private:
    RecordListModel& mRows;
    StepView& mView;
    std::vector<int> mOrder;   // row i after the step holds the record of row mOrder[i]
    std::vector<int> mInverse; // and back
    int mSelected;             // the selected row before the step
};

// The record of row as it was before and after the step.
class ReplaceRecordStep final : public QUndoCommand {
public:
    // The record before the change is copied from the list here, so the step has to be made while
    // the list still holds it.
    ReplaceRecordStep(RecordListModel& rows, StepView& view, int row, TQLRecord after,
                      const QString& text)
        : QUndoCommand(text), mRows(rows), mView(view), mRow(row), mBefore(rows.Record(row)),
          mAfter(std::move(after))
    {
    }

    void redo() override { Show(mAfter); }
    void undo() override { Show(mBefore); }

private:
    void Show(const TQLRecord& record)
    {
        mRows.Replace(mRow, record);
        mView.ShowRecordRow(mRow);
    }

    RecordListModel& mRows;
    StepView& mView;
    int mRow;
    TQLRecord mBefore;
    TQLRecord mAfter;
};

// The whole block list as it was before and after the step; row is the
// entry the step touched, -1 for the whole list.
class ReplaceBlocksStep final : public QUndoCommand {
public:
    ReplaceBlocksStep(BlockList& blocks, StepView& view, int row, const BlockList& before,
                      const BlockList& after, const QString& text)
        : QUndoCommand(text), mBlocks(blocks), mView(view), mRow(row), mBefore(before),
          mAfter(after)
    {
    }

    void redo() override { Show(mAfter); }
    void undo() override { Show(mBefore); }

private:
    // The whole list is assigned even when one entry differs; mRow only steers the selection.
    void Show(const BlockList& blocks)
    {
        mBlocks = blocks;
        mView.ShowBlockRow(mRow);
    }

    BlockList& mBlocks;
    StepView& mView;
    int mRow;
    BlockList mBefore;
    BlockList mAfter;
};

} // namespace

BaseEdits::BaseEdits(RecordListModel& rows, BlockList& blocks, StepView& view, QObject* parent)
    : QObject(parent), mRows(rows), mBlocks(blocks), mView(view)
{
    // Qt accepts a limit only while the stack is empty; once it is reached, the oldest steps are
    // dropped.
    mHistory.setUndoLimit(kHistorySteps);
}

// A row equal to Count() appends the record; there is then no record to go back to, and undo
// selects none.
void BaseEdits::AddRecord(int row)
{
    TQLRecord blank;
    MakeBlankRecord(blank);
    // The new record goes in front of the selected one, which row is.
    const int selected = row < mRows.Count() ? row : -1;
    mHistory.push(
        new InsertRecordsStep(mRows, mView, row, {blank}, selected, QStringLiteral("Add record")));
}

void BaseEdits::InsertRecords(int row, std::vector<TQLRecord> records, const QString& text)
{
    if (records.empty())
        return;
    // The selected row is read before push runs redo(), which moves the selection.
    mHistory.push(new InsertRecordsStep(mRows, mView, row, std::move(records),
                                        mView.SelectedRecordRow(), text));
}

void BaseEdits::MoveRecord(int from, int to, const QString& text)
{
    if (from != to)
        mHistory.push(new MoveRecordStep(mRows, mView, from, to, text));
}

void BaseEdits::Reorder(const std::vector<int>& order, const QString& text)
{
    // An order such as {0, 1, 2} leaves every row in place and makes no step, and so does an empty
    // one.
    bool same = true;
    for (std::size_t row = 0; row < order.size(); ++row)
        same = same && order[row] == int(row);
    if (!same)
        mHistory.push(new ReorderStep(mRows, mView, order, mView.SelectedRecordRow(), text));
}

void BaseEdits::DeleteRecord(int row)
{
    mHistory.push(new DeleteRecordStep(mRows, mView, row));
}

void BaseEdits::SetPicture(int row, const TQLRecord& picture, const QString& text)
{
    TQLRecord after = picture;
    after.ID = mRows.Record(row).ID;
    Replace(row, after, text);
}

void BaseEdits::SetLevels(int row, const PackedPicture& levels, const QString& text)
{
    TQLRecord after = mRows.Record(row);
    after.PicData = levels;
    // PicData has to be set before this call, which reads the levels from it.
    UnpackPicture(after.PicData, after);
    Replace(row, after, text);
}

void BaseEdits::SetID(int row, std::uint16_t id)
{
    // Besides adding an empty step, a push here would discard the steps that could still be
    // redone.
    if (mRows.Record(row).ID == id)
        return;
    TQLRecord after = mRows.Record(row);
    after.ID = id;
    Replace(row, after, QStringLiteral("Change ID"));
}

// row has to be an entry of the list: the -1 that the step takes for the whole list cannot be used
// here.
void BaseEdits::SetBlockEntry(int row, std::uint16_t id)
{
    const BlockList before = mBlocks;
    if (before[std::size_t(row)] == id)
        return;
    BlockList after = before;
    after[std::size_t(row)] = id;
    const QString text = id == 0 ? QStringLiteral("Clear block-list entry")
                                 : QStringLiteral("Change block-list entry");
    mHistory.push(new ReplaceBlocksStep(mBlocks, mView, row, before, after, text));
}

void BaseEdits::BlocksTidied(const BlockList& before)
{
    if (before == mBlocks)
        return;
    // mBlocks is tidied already, so the redo() that push runs writes the same list again; undo()
    // is what brings before back.
    mHistory.push(new ReplaceBlocksStep(mBlocks, mView, -1, before, mBlocks,
                                        QStringLiteral("Tidy block list")));
}

void BaseEdits::Replace(int row, const TQLRecord& after, const QString& text)
{
    mHistory.push(new ReplaceRecordStep(mRows, mView, row, after, text));
}
