#pragma once

#include "blocklist.h"
#include "qlrecord.h"

#include <QObject>
#include <QUndoStack>

#include <cstdint>
#include <memory>
#include <vector>

class RecordListModel;

// How the window shows a step of the history as it is done, undone or done
// again: the row the step touched selected and shown.
class StepView {
public:
    virtual ~StepView() = default;
    // Selects record row (none for -1) and shows it in the preview.
    virtual void ShowRecordRow(int row) = 0;
    // The selected record row, -1 for none.
    virtual int SelectedRecordRow() const = 0;
    // Selects block-list row and shows its entry.
    virtual void ShowBlockRow(int row) = 0;
};

// Every change to the base in memory, each one step of an undo history: the
// rows with their records and the block list. A step is done when it is
// made; undoing it restores exactly the base before it, and the selection
// goes to the row it touched. The history is bounded to kHistorySteps steps.
class BaseEdits : public QObject {
    Q_OBJECT
public:
    static constexpr int kHistorySteps = 1000;

    BaseEdits(RecordListModel& rows, BlockList& blocks, StepView& view, QObject* parent);

    QUndoStack& History() { return mHistory; }
    // A fresh history, for a base just started, opened or imported.
    void Forget() { mHistory.clear(); }

    // A blank record inserted as row.
    void AddRecord(int row);
    // Copies of records inserted from row on, the first of them selected.
    void InsertRecords(int row, std::vector<TQLRecord> records, const QString& text);
    void DeleteRecord(int row);
    // The record of row from moved to row to, the others closing up.
    void MoveRecord(int from, int to, const QString& text);
    // The rows put in a new order: row i takes the record now at order[i].
    // The selected record stays selected.
    void Reorder(const std::vector<int>& order, const QString& text);
    // The record of row takes the picture of picture (its ID stays).
    void SetPicture(int row, const TQLRecord& picture, const QString& text);
    // The record of row takes the picture drawn from levels by the codec.
    void SetLevels(int row, const PackedPicture& levels, const QString& text);
    void SetID(int row, std::uint16_t id);
    void SetBlockEntry(int row, std::uint16_t id);
    // The block list was tidied from before to what it holds now (by a save):
    // a step already done, so that undo gives back the list the user had.
    void BlocksTidied(const BlockList& before);

private:
    void Replace(int row, const TQLRecord& after, const QString& text);

    RecordListModel& mRows;
    BlockList& mBlocks;
    StepView& mView;
    QUndoStack mHistory;
};
