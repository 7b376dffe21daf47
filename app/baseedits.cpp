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
        for (std::size_t i = 0; i < mRecords.size(); ++i)
            mRows.Insert(mRow + int(i), std::make_unique<TQLRecord>(mRecords[i]));
        mView.ShowRecordRow(mRow);
    }

    void undo() override
    {
        for (std::size_t i = 0; i < mRecords.size(); ++i)
            mRows.Delete(mRow);
        mView.ShowRecordRow(mSelectedBefore);
    }

private:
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
        mRecord = mRows.Take(mRow);
        // The record that took the deleted one's place, or the new last one.
        mView.ShowRecordRow(mRow < mRows.Count() ? mRow : mRow - 1);
    }

    void undo() override
    {
        mRows.Insert(mRow, std::move(mRecord));
        mView.ShowRecordRow(mRow);
    }

private:
    RecordListModel& mRows;
    StepView& mView;
    int mRow;
    std::unique_ptr<TQLRecord> mRecord;
};

// The record of row as it was before and after the step.
class ReplaceRecordStep final : public QUndoCommand {
public:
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
    mHistory.setUndoLimit(kHistorySteps);
}

void BaseEdits::AddRecord(int row)
{
    TQLRecord blank;
    MakeBlankRecord(blank);
    // The new record goes in front of the selected one, which row is.
    const int selected = row < mRows.Count() ? row : -1;
    mHistory.push(
        new InsertRecordsStep(mRows, mView, row, {blank}, selected, QStringLiteral("Add record")));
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
    UnpackPicture(after.PicData, after);
    Replace(row, after, text);
}

void BaseEdits::SetID(int row, std::uint16_t id)
{
    if (mRows.Record(row).ID == id)
        return;
    TQLRecord after = mRows.Record(row);
    after.ID = id;
    Replace(row, after, QStringLiteral("Change ID"));
}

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
    mHistory.push(new ReplaceBlocksStep(mBlocks, mView, -1, before, mBlocks,
                                        QStringLiteral("Tidy block list")));
}

void BaseEdits::Replace(int row, const TQLRecord& after, const QString& text)
{
    mHistory.push(new ReplaceRecordStep(mRows, mView, row, after, text));
}
