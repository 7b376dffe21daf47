#include "recordlistmodel.h"

#include "displaytext.h"
#include "recordqueries.h"

#include <algorithm>

RecordRow RecordRow::Of(const RecordContent& content)
{
    RecordRow row{std::make_unique<TQLRecord>()};
    row.record->ID = content.id;
    row.record->PicData = content.picture;
    row.record->DrawPicDataWhenNeeded();
    return row;
}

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
    if (role == Qt::DisplayRole)
        return QString();
    if (role == Qt::AccessibleTextRole)
        return QStringLiteral("Row %1, ID %2")
            .arg(index.row() + 1)
            .arg(IdText(Record(index.row()).ID));
    return {};
}

void RecordListModel::TakeRows(std::vector<std::unique_ptr<TQLRecord>>&& records)
{
    beginResetModel();
    mRows.clear();
    mRows.reserve(records.size());
    for (auto& record : records)
        mRows.push_back(RecordRow{std::move(record)});
    endResetModel();
    Refigure(true, true);
}

void RecordListModel::Insert(const std::vector<int>& rows, std::vector<RecordRow> inserted)
{
    if (rows.empty())
        return;
    if (Runs(rows).size() <= kSignalledRuns)
        InsertRuns(rows, inserted);
    else
        InsertByReset(rows, inserted);
    Refigure(true, true);
}

void RecordListModel::InsertRuns(const std::vector<int>& rows, std::vector<RecordRow>& inserted)
{
    // In ascending order every row in front of a run is already where it
    // ends up, so each run goes straight to its final rows.
    std::size_t next = 0;
    for (const auto& [first, last] : Runs(rows)) {
        beginInsertRows({}, first, last);
        const auto from = inserted.begin() + std::ptrdiff_t(next);
        const auto to = from + (last - first + 1);
        mRows.insert(mRows.begin() + first, std::make_move_iterator(from),
                     std::make_move_iterator(to));
        next += std::size_t(last - first + 1);
        endInsertRows();
    }
}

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
    endResetModel();
}

std::vector<RecordRow> RecordListModel::Remove(const std::vector<int>& rows)
{
    std::vector<RecordRow> removed;
    if (rows.empty())
        return removed;
    if (Runs(rows).size() <= kSignalledRuns)
        RemoveRuns(rows, removed);
    else
        RemoveByReset(rows, removed);
    Refigure(true, true);
    return removed;
}

void RecordListModel::RemoveRuns(const std::vector<int>& rows, std::vector<RecordRow>& removed)
{
    removed.resize(rows.size());
    // From the last run back, so that the rows of the runs still to come keep
    // their numbers.
    const std::vector<std::pair<int, int>> runs = Runs(rows);
    std::size_t end = rows.size();
    for (std::size_t run = runs.size(); run-- > 0;) {
        const auto [first, last] = runs[run];
        beginRemoveRows({}, first, last);
        const auto from = mRows.begin() + first;
        const auto to = mRows.begin() + last + 1;
        end -= std::size_t(last - first + 1);
        std::move(from, to, removed.begin() + std::ptrdiff_t(end));
        mRows.erase(from, to);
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
    endResetModel();
}

void RecordListModel::Reorder(const std::vector<int>& order)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(order.size());
    for (std::size_t row = 0; row < order.size(); ++row)
        newRowOf[std::size_t(order[row])] = int(row);
    std::vector<RecordRow> reordered;
    reordered.reserve(mRows.size());
    for (const int from : order)
        reordered.push_back(std::move(mRows.at(std::size_t(from))));
    mRows = std::move(reordered);
    // Selections and other persistent indexes follow their records.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(index.isValid() ? this->index(newRowOf[std::size_t(index.row())], 0)
                                     : QModelIndex());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    Refigure(false, true);
}

void RecordListModel::Change(const std::vector<int>& rows,
                             const std::vector<RecordContent>& contents)
{
    bool idsChanged = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        RecordRow& target = mRows.at(std::size_t(rows[i]));
        TQLRecord& record = *target.record;
        if (record.PicData != contents[i].picture) {
            record.PicData = contents[i].picture;
            record.DrawPicDataWhenNeeded();
            target.blockLength = -1;
        }
        idsChanged = idsChanged || record.ID != contents[i].id;
        record.ID = contents[i].id;
    }
    for (const auto& [first, last] : Runs(rows))
        emit dataChanged(index(first, 0), index(last, 0));
    Refigure(idsChanged, idsChanged);
}

int RecordListModel::MeasuredLength(int row)
{
    RecordRow& measured = mRows[std::size_t(row)];
    if (measured.blockLength < 0)
        measured.blockLength = mLengths.Of(measured.record->PicData);
    return measured.blockLength;
}

int RecordListModel::Unmeasured() const
{
    return int(std::count_if(mRows.begin(), mRows.end(),
                             [](const RecordRow& row) { return row.blockLength < 0; }));
}

void RecordListModel::Refigure(bool idsChanged, bool orderChanged)
{
    if (idsChanged)
        mDuplicatedIDs = ::DuplicatedIDs(*this);
    if (orderChanged)
        mOrderedByID = IsOrderedByID(*this);
    if (Unmeasured() > kMeasuredAtOnce) {
        if (!mMeasuring) {
            mMeasuring = true;
            SetLayout({});
        }
        mMeasureLater.start();
    } else {
        mMeasuring = false;
        mMeasureLater.stop();
        SetLayout(LayOutSave(Count(), [this](int row) { return MeasuredLength(row); }));
        mLengths = {};
    }
    emit FiguresChanged();
}

void RecordListModel::MeasureSome()
{
    int measured = 0;
    for (int row = 0; row < Count() && measured < kMeasuredAtOnce; ++row)
        if (mRows[std::size_t(row)].blockLength < 0) {
            MeasuredLength(row);
            ++measured;
        }
    if (Unmeasured() > kMeasuredAtOnce)
        mMeasureLater.start();
    else
        Refigure(false, false);
}

void RecordListModel::SetLayout(const SaveLayout& layout)
{
    const int limitBefore = mLayout.firstLeftOut;
    mLayout = layout;
    // The rows from the old first row left out to the new one change their
    // marking (a row past the limit is drawn apart, the first with a line).
    const int limitAfter = mLayout.firstLeftOut;
    if (limitBefore != limitAfter && Count() > 0) {
        const auto rowOf = [this](int limit) { return limit < 0 ? Count() - 1 : limit; };
        const int first = std::min(rowOf(limitBefore), rowOf(limitAfter));
        const int last = std::min(std::max(rowOf(limitBefore), rowOf(limitAfter)), Count() - 1);
        emit dataChanged(index(first, 0), index(last, 0));
    }
}
