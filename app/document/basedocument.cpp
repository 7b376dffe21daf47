#include "basedocument.h"

#include "basefile.h"
#include "blockliststep.h"
#include "changerecordsstep.h"
#include "insertrecordsstep.h"
#include "oldbase.h"
#include "recordqueries.h"
#include "removerecordsstep.h"
#include "reorderrecordsstep.h"

#include <memory>

BaseDocument::BaseDocument(QObject* parent)
    : QObject(parent), mRecords(this), mBlockRows(mBlockIDs, this)
{
    mHistory.setUndoLimit(kHistorySteps);
    connect(&mHistory, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit UnsavedChanged(!clean); });
}

BaseDocument::~BaseDocument()
{
    // The history empties itself as it goes and says so: to nobody by then.
    mHistory.disconnect(this);
}

void BaseDocument::ClearBase()
{
    RecordVector none;
    TakeBase(none, BlockList{}, QString(), true);
}

bool BaseDocument::LoadBase(const QString& path, MessageSink& messages, LoadReport* report)
{
    LoadReport local;
    LoadReport& read = report ? *report : local;
    RecordVector records;
    BlockList blockIDs{};
    QString fileName;
    if (!::LoadBase(path, records, blockIDs, fileName, messages, &read))
        return false;
    // A save would rewrite a damaged file with only the records before the
    // damage, and the rest of the user's file would be gone unseen: the base
    // keeps the records read but is bound to no file.
    const bool damaged = read.Damaged();
    TakeBase(records, blockIDs, damaged ? QString() : fileName, !damaged);
    return true;
}

bool BaseDocument::ImportOldBase(const QString& path, MessageSink& messages, LoadReport* report)
{
    RecordVector records;
    BlockList blockIDs{};
    if (!::ImportOldBase(path, records, blockIDs, messages, report))
        return false;
    TakeBase(records, blockIDs, QString(), false);
    return true;
}

void BaseDocument::TakeBase(RecordVector& records, const BlockList& blockIDs,
                            const QString& fileName, bool onDisk)
{
    mRecords.TakeRows(records.Release());
    SetBlocks(blockIDs, -1);
    SetFileName(fileName);
    mHistory.clear();
    // What nothing on disk holds counts as unsaved at every step of the
    // history, until a save sets the clean state.
    if (onDisk)
        mHistory.setClean();
    else
        mHistory.resetClean();
}

bool BaseDocument::SaveBase(const QString& path, SaveReport* report)
{
    SaveReport local;
    SaveReport& written = report ? *report : local;
    const BlockList untidied = mBlockIDs;
    BlockList tidied = mBlockIDs;
    QString fileName = mFileName;
    const bool saved = ::SaveBase(path, mRecords, tidied, fileName, &written);
    // The writer tidied the block list, whatever came of the write: a step of
    // the history, so that undo gives back the list as the user had it.
    if (tidied != untidied)
        Push(new BlockListStep(*this, -1, untidied, tidied, QStringLiteral("Tidy block list")));
    if (!saved)
        return false;
    SetFileName(fileName);
    // The base is as saved only when the file holds all of it; a file that
    // holds part of it matches no state of the history.
    if (written.leftOut == 0)
        mHistory.setClean();
    else
        mHistory.resetClean();
    return true;
}

void BaseDocument::InsertRecords(int row, const std::vector<RecordContent>& records,
                                 const QString& text, const RecordSelection& before)
{
    if (records.empty())
        return;
    std::vector<int> rows;
    std::vector<RecordRow> inserted;
    for (const RecordContent& record : records) {
        rows.push_back(row + int(rows.size()));
        inserted.push_back(RecordRow::Of(record));
    }
    Push(new InsertRecordsStep(*this, std::move(rows), std::move(inserted), before, text));
}

void BaseDocument::DuplicateRecords(const std::vector<int>& rows, const QString& text)
{
    if (rows.empty())
        return;
    // Each copy right behind its record: the i-th copy lands i rows further
    // down than its record's row + 1.
    std::vector<int> at;
    std::vector<RecordRow> copies;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        at.push_back(rows[i] + int(i) + 1);
        copies.push_back(RecordRow::Of(ContentOf(mRecords.Record(rows[i]))));
    }
    Push(new InsertRecordsStep(*this, std::move(at), std::move(copies), RecordSelection::Rows(rows),
                               text));
}

void BaseDocument::DeleteRecords(const std::vector<int>& rows, const QString& text)
{
    if (!rows.empty())
        Push(new RemoveRecordsStep(*this, rows, text));
}

void BaseDocument::MoveRecords(const std::vector<int>& rows, int by, const QString& text)
{
    std::vector<int> order = NudgeOrder(mRecords.Count(), rows, by);
    if (rows.empty() || IsIdentity(order))
        return;
    const QString merged =
        rows.size() == 1 ? QStringLiteral("Move record") : QStringLiteral("Move records");
    Push(
        new ReorderRecordsStep(*this, std::move(order), RecordSelection::Rows(rows), text, merged));
}

void BaseDocument::MoveRecordsTo(const std::vector<int>& rows, int gap, const QString& text)
{
    std::vector<int> order = MoveToGapOrder(mRecords.Count(), rows, gap);
    if (rows.empty() || IsIdentity(order))
        return;
    Push(new ReorderRecordsStep(*this, std::move(order), RecordSelection::Rows(rows), text));
}

void BaseDocument::Reorder(const std::vector<int>& order, const QString& text,
                           const RecordSelection& selected)
{
    if (!IsIdentity(order))
        Push(new ReorderRecordsStep(*this, order, selected, text));
}

void BaseDocument::SetPicture(int row, const PackedPicture& picture, const QString& text)
{
    SetPictures({row}, {picture}, text);
}

void BaseDocument::SetPictures(const std::vector<int>& rows,
                               const std::vector<PackedPicture>& pictures, const QString& text)
{
    std::vector<int> changed;
    std::vector<RecordContent> before;
    std::vector<RecordContent> after;
    for (std::size_t i = 0; i < rows.size() && i < pictures.size(); ++i) {
        const RecordContent content = ContentOf(mRecords.Record(rows[i]));
        if (content.picture == pictures[i])
            continue;
        changed.push_back(rows[i]);
        before.push_back(content);
        after.push_back({content.id, pictures[i]});
    }
    if (!changed.empty())
        Push(new ChangeRecordsStep(*this, std::move(changed), std::move(before), std::move(after),
                                   text));
}

void BaseDocument::SetIDs(const std::vector<int>& rows, const std::vector<std::uint16_t>& ids,
                          const QString& text)
{
    std::vector<RecordContent> before;
    std::vector<RecordContent> after;
    bool changes = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RecordContent content = ContentOf(mRecords.Record(rows[i]));
        changes = changes || content.id != ids[i];
        before.push_back(content);
        after.push_back({ids[i], content.picture});
    }
    // Every record given an ID is in the step, also one that had it
    // already, so that the step selects all of them, done and undone.
    if (changes)
        Push(new ChangeRecordsStep(*this, rows, std::move(before), std::move(after), text));
}

void BaseDocument::SetBlockEntry(int row, std::uint16_t id)
{
    if (mBlockIDs[std::size_t(row)] == id)
        return;
    BlockList after = mBlockIDs;
    after[std::size_t(row)] = id;
    const QString text = id == 0 ? QStringLiteral("Clear block-list entry")
                                 : QStringLiteral("Change block-list entry");
    Push(new BlockListStep(*this, row, mBlockIDs, after, text));
}

void BaseDocument::SetFileName(const QString& fileName)
{
    if (fileName == mFileName)
        return;
    mFileName = fileName;
    emit FileNameChanged(mFileName);
}

void BaseDocument::SetBlocks(const BlockList& blocks, int row)
{
    mBlockIDs = blocks;
    mBlockRows.EntriesChanged(row);
    emit BlockListChanged(row);
}

void BaseDocument::Push(QUndoCommand* step)
{
    // The history owns its steps.
    mHistory.push(step);
}
