#pragma once

#include "recordlist.h"
#include "recordtallies.h"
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
    std::uint64_t pictureHash = 0; // PictureHash of the record's picture

    // A row of record, its block not measured yet.
    static RecordRow Holding(std::unique_ptr<TQLRecord> record);

    // A new record of content, its bitmap drawn from the picture when first
    // used.
    static RecordRow Of(const RecordContent& content);
};

// The records of the base in memory as a list model: one row a record, in row
// order (the order of the file). Rows have no text; views draw them from the
// records, and a row's accessible name says its number (from 1), its ID, and
// whether its ID is a duplicate and a save would leave it out ("Row 3, ID
// 042, duplicate ID, left out").
//
// The model keeps what a save would write (Layout), how many IDs more than
// one record uses (DuplicatedIDs), which records have a picture another
// record has too (SharesPicture, SharingPictures) and whether the rows are in
// ID order (OrderedByID) up to date with every change, and emits
// FiguresChanged afterwards. Each is kept as records come, go and change, so
// that a change costs the records it touches, not a pass over the base. Each
// row keeps the length of its record's block as a save would compress it,
// measured when first needed and again only when the record's picture
// changes, so that a change costs at most one compression. Rows whose
// marking changes with a change to other rows are reported changed, so that
// views redraw exactly those: when the first row a save would leave out
// moves, the rows between its old and its new place, and when an ID or a
// picture comes to be shared by two records or stops being shared, the rows
// that hold it.
//
// A base just opened, whatever its size, and many records without a
// measured block that come at once (pasted, say) are measured in the event
// loop's idle turns, a moment's worth each, so that the window shows the
// records first: until all are measured LayoutKnown() is false and Layout()
// is the layout of no records (no row left out); FiguresChanged follows when
// it is known. A change in the meantime that leaves few to measure measures
// them at once.
//
// Its records change only through the methods under "Changes", which the
// document's edit steps call (basedocument.h); views get the model as a
// QAbstractItemModel or read it const.
class RecordListModel final : public QAbstractListModel, public RecordSource {
    Q_OBJECT
public:
    // What data() gives a row beside its accessible name: whether its ID is
    // used by another record too, whether another record has its picture
    // too, and whether a save would leave it out (bool each).
    enum Role {
        DuplicateIDRole = Qt::UserRole + 1,
        SharesPictureRole,
        LeftOutRole,
    };

    explicit RecordListModel(QObject* parent);
    ~RecordListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int Count() const override { return int(mRows.size()); }
    const TQLRecord& Record(int row) const override { return *mRows.at(std::size_t(row)).record; }

    const SaveLayout& Layout() const { return mLayout; }
    bool LayoutKnown() const { return !mMeasuring; }
    // How many rows' blocks are still to be measured, and the length of
    // row's block, -1 until measured.
    int Unmeasured() const { return mUnmeasured; }
    int BlockLength(int row) const { return mRows.at(std::size_t(row)).blockLength; }
    int DuplicatedIDs() const { return mIds.DuplicatedIDs(); }
    bool OrderedByID() const { return mDescents == 0; }
    // Whether another record uses row's ID too.
    bool HasDuplicateID(int row) const { return mIds.Shared(Record(row).ID); }
    // Whether another record has row's picture too.
    bool SharesPicture(int row) const;
    // How many records have a picture another record has too.
    int SharingPictures() const { return mPictures.SharingRecords(); }
    // Whether a save would leave row out; false until the layout is known.
    bool LeftOut(int row) const;
    // "Row 3, ID 042", with ", duplicate ID" and ", left out" where they hold.
    QString AccessibleName(int row) const;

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
    // Layout(), DuplicatedIDs(), SharingPictures() or OrderedByID() may have
    // changed.
    void FiguresChanged();

private:
    // Up to this many separate runs of rows are inserted or removed with one
    // signal a run; more are told as a reset, since a signal a run would cost
    // every view and selection time in proportion to the rows each time.
    static constexpr std::size_t kSignalledRuns = 16;
    // Up to this many blocks are measured at once by a change (some
    // milliseconds); more are measured in idle turns of this long each.
    static constexpr int kMeasuredAtOnce = 256;
    static constexpr qint64 kMeasureTurnNs = 2'000'000;

    // What a change to the rows may have changed, so that Refigure works out
    // again only what depends on it.
    enum class Fact : unsigned {
        IDs = 0x1,      // IDs, or rows came or went
        Order = 0x2,    // the order of the rows, or rows came or went
        Pictures = 0x4, // pictures, or rows came or went
    };
    Q_DECLARE_FLAGS(Facts, Fact)
    static constexpr Facts kRowsCameOrWent = Facts(Fact::IDs) | Fact::Order | Fact::Pictures;

    void InsertRuns(const std::vector<int>& rows, std::vector<RecordRow>& inserted);
    void InsertByReset(const std::vector<int>& rows, std::vector<RecordRow>& inserted);
    void RemoveRuns(const std::vector<int>& rows, std::vector<RecordRow>& removed);
    void RemoveByReset(const std::vector<int>& rows, std::vector<RecordRow>& removed);
    // The row takes content; what it changed.
    Facts ChangeRow(int row, const RecordContent& content);
    // measuredAtOnce: the most blocks LayOut measures at once.
    void Refigure(Facts changed, int measuredAtOnce = kMeasuredAtOnce);
    // Works out Layout() again, or starts measuring in idle turns when more
    // than measuredAtOnce blocks are still to measure.
    void LayOut(int measuredAtOnce = kMeasuredAtOnce);
    int MeasuredLength(int row);
    // One idle turn's share of the blocks still to measure.
    void MeasureSome();
    void SetLayout(const SaveLayout& layout);

    // The tallies of rows coming into the list and going out of it; the
    // rows whose marking they change are added to mMarkingChanged.
    void Count(const RecordRow& row);
    void Uncount(const RecordRow& row);
    void CountAll();
    // Reports the rows changed that hold an ID or a picture whose marking
    // changed; they are looked for only when there are such.
    void ReportMarkingChanges();
    // How many of the pairs of neighbours (i, i + 1), from..to - 1, are out
    // of ID order (ends held to the rows).
    int Descents(int from, int to) const;

    std::vector<RecordRow> mRows;
    SaveLayout mLayout;
    bool mMeasuring = false;
    QTimer mMeasureLater;
    BlockLengthCache mLengths; // the pictures measured until the layout is known
    // The rows' block lengths as a save lays them out; kept up to date by a
    // change of pictures, taken afresh after rows came, went or moved.
    SaveLayoutSums mSums;
    bool mSumsValid = false;
    int mUnmeasured = 0;  // rows whose blockLength is -1
    int mMeasureFrom = 0; // no row above it is unmeasured
    IdTally mIds;
    PictureTally mPictures;
    int mDescents = 0; // neighbours out of ID order
    // IDs and pictures that came to be shared or stopped being shared by the
    // change under way.
    std::vector<std::uint16_t> mIdsRemarked;
    std::vector<std::uint64_t> mPicturesRemarked;
};

// The separate runs of consecutive numbers in rows (ascending), as first and
// last of each.
std::vector<std::pair<int, int>> Runs(const std::vector<int>& rows);
