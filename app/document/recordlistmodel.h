#pragma once

#include "recordlist.h"
#include "savelayout.h"

#include <QAbstractListModel>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

// A record with the length of its block as a save would compress it, -1
// until measured: a row of the list, or a record an edit step holds while it
// is out of the list, so that the measured length goes with it.
struct RecordRow {
    std::unique_ptr<TQLRecord> record;
    int blockLength = -1;

    // A new record of content, its bitmap drawn from the picture when first
    // used.
    static RecordRow Of(const RecordContent& content);
};

// The records of the base in memory as a list model: one row a record, in row
// order (the order of the file). Rows have no text; views draw them from the
// records, and a row's accessible name says its number (from 1) and its ID.
//
// The model keeps what a save would write (Layout), how many IDs more than
// one record uses (DuplicatedIDs) and whether the rows are in ID order
// (OrderedByID) up to date with every change, and emits
// FiguresChanged afterwards. Each row keeps the length of its record's block
// as a save would compress it, measured when first needed and again only when
// the record's picture changes, so that a change costs at most one
// compression. When the first row a save would leave out moves, the rows
// between its old and its new place are reported changed, so that views
// redraw exactly the rows whose marking changed.
//
// When many records without a measured block come at once (a base opened,
// many records pasted), they are measured a few hundred at a time in the
// event loop's idle turns, so that the window shows the records first: until
// all are measured LayoutKnown() is false and Layout() is the layout of no
// records (no row left out); FiguresChanged follows when it is known. A
// change in the meantime that leaves few to measure measures them at once.
//
// Its records change only through the methods under "Changes", which the
// document's edit steps call (basedocument.h); views get the model as a
// QAbstractItemModel or read it const.
class RecordListModel final : public QAbstractListModel, public RecordSource {
    Q_OBJECT
public:
    explicit RecordListModel(QObject* parent);
    ~RecordListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int Count() const override { return int(mRows.size()); }
    const TQLRecord& Record(int row) const override { return *mRows.at(std::size_t(row)).record; }

    const SaveLayout& Layout() const { return mLayout; }
    bool LayoutKnown() const { return !mMeasuring; }
    int DuplicatedIDs() const { return mDuplicatedIDs; }
    bool OrderedByID() const { return mOrderedByID; }

    // Changes.
    // The whole list replaced by records.
    void TakeRows(std::vector<std::unique_ptr<TQLRecord>>&& records);
    // inserted put in so that inserted[i] lands in row rows[i] (ascending).
    void Insert(const std::vector<int>& rows, std::vector<RecordRow> inserted);
    // The rows (ascending) taken out, in row order.
    std::vector<RecordRow> Remove(const std::vector<int>& rows);
    // Row i takes the record now at order[i] (a permutation of the rows).
    void Reorder(const std::vector<int>& order);
    // The record of rows[i] takes contents[i].
    void Change(const std::vector<int>& rows, const std::vector<RecordContent>& contents);

signals:
    // Layout() or DuplicatedIDs() may have changed.
    void FiguresChanged();

private:
    // Up to this many separate runs of rows are inserted or removed with one
    // signal a run; more are told as a reset, since a signal a run would cost
    // every view and selection time in proportion to the rows each time.
    static constexpr std::size_t kSignalledRuns = 16;
    // Up to this many blocks are measured at once, by a change or in one
    // idle turn (some milliseconds).
    static constexpr int kMeasuredAtOnce = 256;

    void InsertRuns(const std::vector<int>& rows, std::vector<RecordRow>& inserted);
    void InsertByReset(const std::vector<int>& rows, std::vector<RecordRow>& inserted);
    void RemoveRuns(const std::vector<int>& rows, std::vector<RecordRow>& removed);
    void RemoveByReset(const std::vector<int>& rows, std::vector<RecordRow>& removed);
    // idsChanged: some ID may have changed, or records may have come or
    // gone; orderChanged: the rows may be in another order.
    void Refigure(bool idsChanged, bool orderChanged);
    int MeasuredLength(int row);
    int Unmeasured() const;
    // One idle turn's share of the blocks still to measure.
    void MeasureSome();
    void SetLayout(const SaveLayout& layout);

    std::vector<RecordRow> mRows;
    SaveLayout mLayout;
    bool mMeasuring = false;
    QTimer mMeasureLater;
    BlockLengthCache mLengths; // the pictures measured until the layout is known
    int mDuplicatedIDs = 0;
    bool mOrderedByID = true;
};

// The separate runs of consecutive numbers in rows (ascending), as first and
// last of each.
std::vector<std::pair<int, int>> Runs(const std::vector<int>& rows);
