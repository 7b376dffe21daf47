#pragma once

#include "blocklist.h"
#include "blocklistmodel.h"
#include "loadreport.h"
#include "messagesink.h"
#include "picturecodec.h"
#include "qlrecord.h"
#include "recordlistmodel.h"
#include "recordselection.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <cstdint>
#include <vector>

struct SaveReport;

// The base in memory, in one home for the window's whole life: the records
// in row order, the block list, the file the base is bound to, and the undo
// history with its clean state.
//
// It changes only through the operations below. The file operations replace
// the whole base or leave it exactly as it was; every edit operation is one
// step of the history, made only when it changes something, and done,
// undone and done again by the history. Views follow the signals: the model
// signals of Records() and BlockRows(), and the document's own.
//
// As a step is done or undone it asks the views to select the records it
// touched (SelectionRequested) or the block-list entry (BlockRowRequested).
class BaseDocument final : public QObject {
    Q_OBJECT
public:
    static constexpr int kHistorySteps = 1000;

    explicit BaseDocument(QObject* parent = nullptr);
    ~BaseDocument() override;

    // What views read, and the models they attach to.
    const RecordListModel& Records() const { return mRecords; }
    QAbstractItemModel* RecordRows() { return &mRecords; }
    QAbstractItemModel* BlockRows() { return &mBlockRows; }
    const BlockList& BlockIDs() const { return mBlockIDs; }
    // The file the base is bound to; empty for a new, imported or damaged one.
    const QString& FileName() const { return mFileName; }
    QUndoStack& History() { return mHistory; }
    // True while nothing on disk holds the base as it is: after changes since
    // the last complete save or open, and after an import or the read of a
    // damaged file until the base is saved.
    bool Unsaved() const { return !mHistory.isClean(); }

    // A new, empty base bound to no file, with a fresh history.
    void ClearBase();
    // Reads the base at path into a fresh base and takes it only when the
    // read succeeds: bound to path (to no file when reading stopped at
    // damage, see LoadReport::Damaged), with a fresh history. On false the
    // base is as it was; messages has shown the reader's format messages.
    [[nodiscard]] bool LoadBase(const QString& path, MessageSink& messages, LoadReport* report);
    // The same for an old base, which binds the base to no file.
    [[nodiscard]] bool ImportOldBase(const QString& path, MessageSink& messages,
                                     LoadReport* report = nullptr);
    // Tidies the block list (a step of the history, so that undo gives back
    // the list as it was) and writes the base to path. On success the base is
    // bound to path, and it counts as saved when the file holds all of it.
    [[nodiscard]] bool SaveBase(const QString& path, SaveReport* report);

    // Copies of records inserted as rows from row on; afterwards they are
    // selected. before: the selection to give back on undo.
    void InsertRecords(int row, const std::vector<RecordContent>& records, const QString& text,
                       const RecordSelection& before);
    // A copy of each record of rows (ascending) right behind it.
    void DuplicateRecords(const std::vector<int>& rows, const QString& text);
    // The records of rows (ascending) taken out; afterwards the record that
    // took the first one's place is selected, or the new last row.
    void DeleteRecords(const std::vector<int>& rows, const QString& text);
    // The records of rows (ascending) moved one row up (by -1) or down (by
    // 1) together, keeping their order; a record already at the top or the
    // bottom stays, and so do those it would pass. Consecutive moves of the
    // same records merge into one step.
    void MoveRecords(const std::vector<int>& rows, int by, const QString& text);
    // The records of rows (ascending) taken out and put, in their order, in
    // front of the record now in row gap (Count() for the end).
    void MoveRecordsTo(const std::vector<int>& rows, int gap, const QString& text);
    // Row i takes the record now at order[i]; the records selected stay
    // selected.
    void Reorder(const std::vector<int>& order, const QString& text,
                 const RecordSelection& selected);
    // The record of row takes picture (its ID stays).
    void SetPicture(int row, const PackedPicture& picture, const QString& text);
    // The records of rows (ascending) take pictures (one each), in one step
    // of the rows whose picture changes; no step when none does.
    void SetPictures(const std::vector<int>& rows, const std::vector<PackedPicture>& pictures,
                     const QString& text);
    // The records of rows take ids (one each).
    void SetIDs(const std::vector<int>& rows, const std::vector<std::uint16_t>& ids,
                const QString& text);
    void SetBlockEntry(int row, std::uint16_t id);

signals:
    void FileNameChanged(const QString& fileName);
    void UnsavedChanged(bool unsaved);
    // Entry row of the block list changed; -1 for the whole list.
    void BlockListChanged(int row);
    void SelectionRequested(const RecordSelection& selection);
    void BlockRowRequested(int row);

private:
    friend class EditStep;

    // Replaces the whole base by what a reader read, with a fresh history.
    void TakeBase(RecordVector& records, const BlockList& blockIDs, const QString& fileName,
                  bool onDisk);
    void SetFileName(const QString& fileName);
    void SetBlocks(const BlockList& blocks, int row);
    void Push(QUndoCommand* step);

    RecordListModel mRecords;
    BlockList mBlockIDs{};
    BlockListModel mBlockRows;
    QString mFileName;
    QUndoStack mHistory;
};
