/*
 * Keeps the records in row order and, beside them, running figures: how often IDs and picture
 * hashes occur, how many neighbours stand in falling ID order, how many lengths are unmeasured and
 * where a save starts leaving rows out. Insert, Remove and Change adjust the counts, signal the
 * views, report rows whose marking changed and end in Refigure. That lays the save out anew when
 * blocks or their order changed, at once or, with too many lengths missing, in timer turns through
 * MeasureSome. Row lists passed in must be ascending without repeats.
 */
#include "recordlistmodel.h"

#include "displaytext.h"
#include "recordqueries.h"

#include <QElapsedTimer>

#include <algorithm>

RecordRow RecordRow::Of(const RecordContent& content)
{
    auto record = std::make_unique<TQLRecord>();
    record->ID = content.id;
    record->PicData = content.picture;
    record->DrawPicDataWhenNeeded();
    return Holding(std::move(record));
}

RecordRow RecordRow::Holding(std::unique_ptr<TQLRecord> record)
{
    // Hashed before the return moves the record away; -1 marks a length not measured yet.
    const std::uint64_t hash = PictureHash(record->PicData);
    return {std::move(record), -1, hash};
}

// Joins neighbouring rows into inclusive pairs: 2, 3, 4, 7 gives (2, 4) and (7, 7).
std::vector<std::pair<int, int>> Runs(const std::vector<int>& rows)
{
    std::vector<std::pair<int, int>> runs;
    for (const int row : rows) {
        if (!runs.empty() && runs.back().second + 1 == row)
            runs.back().second = row;
        else
            runs.emplace_back(row, row);
    }
    return runs;
}

RecordListModel::RecordListModel(QObject* parent) : QAbstractListModel(parent)
{
    // With an interval of 0 a turn runs once pending events are handled; being single-shot, it
    // repeats only when started again.
    mMeasureLater.setSingleShot(true);
    mMeasureLater.setInterval(0);
    connect(&mMeasureLater, &QTimer::timeout, this, &RecordListModel::MeasureSome);
}

RecordListModel::~RecordListModel() = default;

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= Count())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return QString();
    case Qt::AccessibleTextRole:
        return AccessibleName(row);
    case DuplicateIDRole:
        return HasDuplicateID(row);
    case SharesPictureRole:
        return SharesPicture(row);
    case LeftOutRole:
        return LeftOut(row);
    default:
        return {};
    }
}

QString RecordListModel::AccessibleName(int row) const
{
    QString name = QStringLiteral("Row %1, ID %2").arg(row + 1).arg(IdText(Record(row).ID));
    if (HasDuplicateID(row))
        name += QStringLiteral(", duplicate ID");
    if (LeftOut(row))
        name += QStringLiteral(", left out");
    return name;
}

bool RecordListModel::SharesPicture(int row) const
{
    return mPictures.Shared(mRows.at(std::size_t(row)).pictureHash);
}

bool RecordListModel::LeftOut(int row) const
{
    // A negative limit leaves no row out; with a limit of 3, row 2 stays and rows from 3 on are
    // out.
    return mLayout.firstLeftOut >= 0 && row >= mLayout.firstLeftOut;
}

void RecordListModel::TakeRows(std::vector<std::unique_ptr<TQLRecord>>&& records)
{
    beginResetModel();
    mRows.clear();
    mRows.reserve(records.size());
    for (auto& record : records)
        mRows.push_back(RecordRow::Holding(std::move(record)));
    CountAll();
    mSumsValid = false;
    endResetModel();
    // A base just read is measured in idle turns whatever its size: the
    // window shows its rows first.
    Refigure(kRowsCameOrWent, 0);
}

// Each record goes to its row in the finished list, so both lists must match in length. Counting
// comes first, while the records are still here. A row removed earlier with its length measured
// adds nothing to mUnmeasured when it returns.
void RecordListModel::Insert(const std::vector<int>& rows, std::vector<RecordRow> inserted)
{
    if (rows.empty())
        return;
    for (const RecordRow& row : inserted)
        Count(row);
    // Every row in front of mMeasureFrom is measured; an insertion at 5 lowers a mark of 10 to 5,
    // one at 20 leaves it.
    mMeasureFrom = std::min(mMeasureFrom, rows.front());
    mSumsValid = false;
    // Signalling each run keeps selections and persistent indexes; past kSignalledRuns one reset
    // takes the place of many signals and shifts, and those indexes are lost.
    if (Runs(rows).size() <= kSignalledRuns)
        InsertRuns(rows, inserted);
    else
        InsertByReset(rows, inserted);
    ReportMarkingChanges();
    Refigure(kRowsCameOrWent);
}

void RecordListModel::InsertRuns(const std::vector<int>& rows, std::vector<RecordRow>& inserted)
{
    // In ascending order every row in front of a run is already where it
    // ends up, so each run goes straight to its final rows.
    std::size_t next = 0;
    for (const auto& [first, last] : Runs(rows)) {
        // The insertion splits the pair around row first, so that pair leaves the count and the
        // new pairs join it: 4 put between 5 and 3 turns one descent into two.
        mDescents -= Descents(first - 1, first);
        beginInsertRows({}, first, last);
        const auto from = inserted.begin() + std::ptrdiff_t(next);
        const auto to = from + (last - first + 1);
        mRows.insert(mRows.begin() + first, std::make_move_iterator(from),
                     std::make_move_iterator(to));
        next += std::size_t(last - first + 1);
        mDescents += Descents(first - 1, last + 1);
        endInsertRows();
    }
}

// Asks at each final row whether a new record belongs there: A and B with new records for rows 0
// and 2 become new, A, new, B. Each of rows must lie inside the finished list, or the old rows run
// out.
void RecordListModel::InsertByReset(const std::vector<int>& rows, std::vector<RecordRow>& inserted)
{
    beginResetModel();
    std::vector<RecordRow> merged;
    merged.reserve(mRows.size() + inserted.size());
    std::size_t old = 0;
    std::size_t next = 0;
    while (merged.size() < mRows.size() + inserted.size()) {
        if (next < rows.size() && rows[next] == int(merged.size()))
            merged.push_back(std::move(inserted[next++]));
        else
            merged.push_back(std::move(mRows[old++]));
    }
    mRows = std::move(merged);
    mDescents = Descents(0, Count());
    endResetModel();
}

// Returns the records in row order with their hashes and lengths, so that Insert with the same
// rows puts them back.
std::vector<RecordRow> RecordListModel::Remove(const std::vector<int>& rows)
{
    std::vector<RecordRow> removed;
    if (rows.empty())
        return removed;
    for (const int row : rows)
        Uncount(mRows.at(std::size_t(row)));
    // Later rows move up, so an unmeasured row can land before the mark: without rows 2 and 3, row
    // 10 becomes row 8.
    mMeasureFrom = std::min(mMeasureFrom, rows.front());
    mSumsValid = false;
    if (Runs(rows).size() <= kSignalledRuns)
        RemoveRuns(rows, removed);
    else
        RemoveByReset(rows, removed);
    ReportMarkingChanges();
    Refigure(kRowsCameOrWent);
    return removed;
}

void RecordListModel::RemoveRuns(const std::vector<int>& rows, std::vector<RecordRow>& removed)
{
    removed.resize(rows.size());
    // From the last run back, so that the rows of the runs still to come keep
    // their numbers.
    const std::vector<std::pair<int, int>> runs = Runs(rows);
    // end walks back through removed to keep the result ascending: for rows 2, 3 and 7, row 7 goes
    // to slot 2, then rows 2 and 3 to slots 0 and 1.
    std::size_t end = rows.size();
    for (std::size_t run = runs.size(); run-- > 0;) {
        const auto [first, last] = runs[run];
        mDescents -= Descents(first - 1, last + 1);
        beginRemoveRows({}, first, last);
        const auto from = mRows.begin() + first;
        const auto to = mRows.begin() + last + 1;
        end -= std::size_t(last - first + 1);
        std::move(from, to, removed.begin() + std::ptrdiff_t(end));
        mRows.erase(from, to);
        mDescents += Descents(first - 1, first);
        endRemoveRows();
    }
}

void RecordListModel::RemoveByReset(const std::vector<int>& rows, std::vector<RecordRow>& removed)
{
    beginResetModel();
    removed.reserve(rows.size());
    std::vector<RecordRow> kept;
    kept.reserve(mRows.size() - rows.size());
    std::size_t next = 0;
    for (std::size_t row = 0; row < mRows.size(); ++row) {
        if (next < rows.size() && rows[next] == int(row)) {
            removed.push_back(std::move(mRows[row]));
            ++next;
        } else {
            kept.push_back(std::move(mRows[row]));
        }
    }
    mRows = std::move(kept);
    mDescents = Descents(0, Count());
    endResetModel();
}

void RecordListModel::Reorder(const std::vector<int>& order)
{
    // Sent before the rows move and before persistentIndexList is read: views and proxies may make
    // persistent indexes in answer, and those must be moved too.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(order.size());
    // The inverse of order, which must name each old row once: 2, 0, 1 gives 1, 2, 0, so an index
    // on old row 2 moves to row 0.
    for (std::size_t row = 0; row < order.size(); ++row)
        newRowOf[std::size_t(order[row])] = int(row);
    std::vector<RecordRow> reordered;
    reordered.reserve(mRows.size());
    for (const int from : order)
        reordered.push_back(std::move(mRows.at(std::size_t(from))));
    mRows = std::move(reordered);
    mDescents = Descents(0, Count());
    mMeasureFrom = 0;
    mSumsValid = false;
    // Selections and other persistent indexes follow their records.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(index.isValid() ? this->index(newRowOf[std::size_t(index.row())], 0)
                                     : QModelIndex());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    Refigure(Fact::Order);
}

void RecordListModel::Change(const std::vector<int>& rows,
                             const std::vector<RecordContent>& contents)
{
    // The neighbours of rows whose ID changes may change their order: their
    // pairs are taken out of the count before and counted again after.
    std::vector<int> pairs;
    // Pair n is rows n and n + 1. Taking only pairs above the last one keeps a shared pair from
    // counting twice: rows 3 and 4 give pairs 2, 3 and 4. Pair -1 counts nothing, as Descents
    // clamps it.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (Record(rows[i]).ID != contents[i].id)
            for (const int pair : {rows[i] - 1, rows[i]})
                if (pairs.empty() || pairs.back() < pair)
                    pairs.push_back(pair);
    for (const int pair : pairs)
        mDescents -= Descents(pair, pair + 1);
    Facts changed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Facts row = ChangeRow(rows[i], contents[i]);
        changed |= row;
        // While the layout is known, a new picture is measured at once: the
        // change costs its own compression and no pass over the rows.
        if (row.testFlag(Fact::Pictures) && mSumsValid && !mMeasuring)
            mSums.SetLength(rows[i], MeasuredLength(rows[i]));
    }
    for (const int pair : pairs)
        mDescents += Descents(pair, pair + 1);
    for (const auto& [first, last] : Runs(rows))
        emit dataChanged(index(first, 0), index(last, 0));
    // Rows outside the list can change their marks too, such as one whose ID a changed row has
    // just stopped sharing.
    ReportMarkingChanges();
    Refigure(changed);
}

RecordListModel::Facts RecordListModel::ChangeRow(int row, const RecordContent& content)
{
    RecordRow& target = mRows.at(std::size_t(row));
    TQLRecord& record = *target.record;
    if (record.PicData != content.picture) {
        // Uncount needs the old ID, hash and length and Count the new ones, so all three are
        // replaced between the two calls.
        Uncount(target);
        record.PicData = content.picture;
        record.DrawPicDataWhenNeeded();
        target.blockLength = -1;
        target.pictureHash = PictureHash(record.PicData);
        record.ID = content.id;
        Count(target);
        mMeasureFrom = std::min(mMeasureFrom, row);
        return Facts(Fact::Pictures) | Fact::IDs;
    }
    Facts changed;
    if (record.ID != content.id) {
        if (mIds.Remove(record.ID))
            mIdsRemarked.push_back(record.ID);
        record.ID = content.id;
        if (mIds.Add(record.ID))
            mIdsRemarked.push_back(record.ID);
        changed |= Fact::IDs;
    }
    return changed;
}

// Unlike Count() without arguments, the number of rows, this takes a row into the figures. When
// Add returns true the value is noted, and ReportMarkingChanges signals the rows that carry it.
void RecordListModel::Count(const RecordRow& row)
{
    if (mIds.Add(row.record->ID))
        mIdsRemarked.push_back(row.record->ID);
    if (mPictures.Add(row.pictureHash))
        mPicturesRemarked.push_back(row.pictureHash);
    if (row.blockLength < 0)
        ++mUnmeasured;
}

void RecordListModel::Uncount(const RecordRow& row)
{
    if (mIds.Remove(row.record->ID))
        mIdsRemarked.push_back(row.record->ID);
    if (mPictures.Remove(row.pictureHash))
        mPicturesRemarked.push_back(row.pictureHash);
    if (row.blockLength < 0)
        --mUnmeasured;
}

void RecordListModel::CountAll()
{
    mIds.Clear();
    mPictures.Clear();
    mUnmeasured = 0;
    for (const RecordRow& row : mRows)
        Count(row);
    // A reset redraws every row anyway.
    mIdsRemarked.clear();
    mPicturesRemarked.clear();
    mMeasureFrom = 0;
    mDescents = Descents(0, Count());
}

// Runs once the rows are in their final places, since it finds the row numbers by a pass over the
// whole list.
void RecordListModel::ReportMarkingChanges()
{
    if (mIdsRemarked.empty() && mPicturesRemarked.empty())
        return;
    const auto sorted = [](auto& values) {
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
    };
    sorted(mIdsRemarked);
    sorted(mPicturesRemarked);
    std::vector<int> remarked;
    for (int row = 0; row < Count(); ++row)
        if (std::binary_search(mPicturesRemarked.begin(), mPicturesRemarked.end(),
                               mRows[std::size_t(row)].pictureHash) ||
            std::binary_search(mIdsRemarked.begin(), mIdsRemarked.end(), Record(row).ID))
            remarked.push_back(row);
    mIdsRemarked.clear();
    mPicturesRemarked.clear();
    for (const auto& [first, last] : Runs(remarked))
        emit dataChanged(index(first, 0), index(last, 0));
}

// Counts the pairs row, row + 1 for row from from up to but not including to, clamped to existing
// rows. Equal IDs are no descent: 1, 5, 5, 3 gives 1.
int RecordListModel::Descents(int from, int to) const
{
    int descents = 0;
    for (int row = std::max(from, 0); row < std::min(to, Count() - 1); ++row)
        if (Record(row).ID > Record(row + 1).ID)
            ++descents;
    return descents;
}

int RecordListModel::MeasuredLength(int row)
{
    RecordRow& measured = mRows[std::size_t(row)];
    if (measured.blockLength < 0) {
        measured.blockLength = mLengths.Of(measured.record->PicData);
        --mUnmeasured;
    }
    return measured.blockLength;
}

// measuredAtOnce is how many missing lengths may be worked out before returning; with 0, a single
// one sends the work to the timer. FiguresChanged goes out even while measuring is under way.
void RecordListModel::Refigure(Facts changed, int measuredAtOnce)
{
    // What a save would write depends on the blocks and their order alone.
    if (changed & (Facts(Fact::Order) | Fact::Pictures))
        LayOut(measuredAtOnce);
    emit FiguresChanged();
}

void RecordListModel::LayOut(int measuredAtOnce)
{
    // The old layout no longer holds while lengths are missing, so a default one replaces it as
    // measuring begins; further edits only restart the timer.
    if (mUnmeasured > measuredAtOnce) {
        if (!mMeasuring) {
            mMeasuring = true;
            SetLayout({});
        }
        mMeasureLater.start();
        return;
    }
    mMeasuring = false;
    mMeasureLater.stop();
    // When Change has already put a new length into valid sums, this pass over the rows is spared.
    if (!mSumsValid || mUnmeasured > 0) {
        std::vector<int> lengths(mRows.size());
        for (int row = 0; row < Count(); ++row)
            lengths[std::size_t(row)] = MeasuredLength(row);
        mSums.Assign(std::move(lengths));
        mSumsValid = true;
    }
    SetLayout(mSums.Layout());
    mLengths = {};
}

void RecordListModel::MeasureSome()
{
    // A turn measures for a moment and then lets the window paint and take
    // input: a large base is measured while the user already works with it.
    QElapsedTimer turn;
    turn.start();
    // The clock is read between rows, so a turn can overrun by the row it is measuring.
    int row = mMeasureFrom;
    for (; row < Count() && turn.nsecsElapsed() < kMeasureTurnNs; ++row)
        if (mRows[std::size_t(row)].blockLength < 0)
            MeasuredLength(row);
    mMeasureFrom = row;
    if (mUnmeasured > 0 && row < Count()) {
        mMeasureLater.start();
        return;
    }
    // At the end of the rows nothing is unmeasured either, because those in front of mMeasureFrom
    // already were, so LayOut finishes now. It does not emit FiguresChanged itself.
    LayOut();
    emit FiguresChanged();
}

void RecordListModel::SetLayout(const SaveLayout& layout)
{
    const int limitBefore = mLayout.firstLeftOut;
    mLayout = layout;
    // The rows from the old first row left out to the new one change their
    // marking (a row past the limit is drawn apart, the first with a line).
    const int limitAfter = mLayout.firstLeftOut;
    if (limitBefore != limitAfter && Count() > 0) {
        // No limit counts as the last row: with 10 rows, going from -1 to 6 signals rows 6 to 9,
        // and from 6 to 4 rows 4 to 6.
        const auto rowOf = [this](int limit) { return limit < 0 ? Count() - 1 : limit; };
        const int first = std::min(rowOf(limitBefore), rowOf(limitAfter));
        // After a removal the old limit can lie past the end: 8 with 5 rows left is cut to 4.
        const int last = std::min(std::max(rowOf(limitBefore), rowOf(limitAfter)), Count() - 1);
        emit dataChanged(index(first, 0), index(last, 0));
    }
}
