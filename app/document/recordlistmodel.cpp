#include "recordlistmodel.h"

#include "recordqueries.h"

#include <algorithm>

RecordListModel::RecordListModel(QObject* parent) : QAbstractListModel(parent) {}

RecordListModel::~RecordListModel() = default;

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole && index.isValid() && index.row() < Count())
        return QString();
    return {};
}

void RecordListModel::Append(std::unique_ptr<TQLRecord> record)
{
    Insert(Count(), std::move(record));
}

void RecordListModel::InsertAtTop(std::unique_ptr<TQLRecord> record)
{
    Insert(0, std::move(record));
}

void RecordListModel::Insert(int row, std::unique_ptr<TQLRecord> record)
{
    if (!Updating())
        beginInsertRows({}, row, row);
    mRows.insert(mRows.begin() + row, Row{std::move(record)});
    if (!Updating())
        endInsertRows();
    Changed();
}

void RecordListModel::Delete(int row)
{
    // The record goes with its row: nothing can draw the row without it.
    Take(row);
}

std::unique_ptr<TQLRecord> RecordListModel::Take(int row)
{
    if (!Updating())
        beginRemoveRows({}, row, row);
    std::unique_ptr<TQLRecord> record = std::move(mRows.at(std::size_t(row)).record);
    mRows.erase(mRows.begin() + row);
    if (!Updating())
        endRemoveRows();
    Changed();
    return record;
}

void RecordListModel::Replace(int row, const TQLRecord& record)
{
    Row& target = mRows.at(std::size_t(row));
    if (target.record->PicData != record.PicData)
        target.blockLength = -1;
    const bool idChanged = target.record->ID != record.ID;
    *target.record = record;
    RowChanged(row, idChanged);
}

void RecordListModel::Move(int from, int to)
{
    if (from == to)
        return;
    // Qt counts the destination before the rows move.
    const int destination = to > from ? to + 1 : to;
    if (!Updating())
        beginMoveRows({}, from, from, {}, destination);
    Row moving = std::move(mRows.at(std::size_t(from)));
    mRows.erase(mRows.begin() + from);
    mRows.insert(mRows.begin() + to, std::move(moving));
    if (!Updating())
        endMoveRows();
    Changed(false);
}

void RecordListModel::Reorder(const std::vector<int>& order)
{
    if (!Updating())
        beginResetModel();
    std::vector<Row> reordered;
    reordered.reserve(mRows.size());
    for (int from : order)
        reordered.push_back(std::move(mRows.at(std::size_t(from))));
    mRows = std::move(reordered);
    if (!Updating())
        endResetModel();
    Changed(false);
}

void RecordListModel::Clear()
{
    if (!Updating())
        beginResetModel();
    mRows.clear();
    if (!Updating())
        endResetModel();
    Changed();
}

void RecordListModel::RecordChanged(int row)
{
    RowChanged(row, true);
}

void RecordListModel::RowChanged(int row, bool idChanged)
{
    Changed(idChanged);
    if (Updating())
        return;
    const QModelIndex changed = index(row, 0);
    emit dataChanged(changed, changed);
}

void RecordListModel::BeginUpdate()
{
    if (mUpdateCount++ == 0)
        beginResetModel();
}

void RecordListModel::EndUpdate()
{
    if (--mUpdateCount == 0) {
        endResetModel();
        Changed();
    }
}

const SaveLayout& RecordListModel::Layout() const
{
    if (!mLayout) {
        BlockLengthCache lengths;
        mLayout = LayOutSave(Count(), [&](int row) {
            const Row& measured = mRows[std::size_t(row)];
            if (measured.blockLength < 0)
                measured.blockLength = lengths.Of(measured.record->PicData);
            return measured.blockLength;
        });
    }
    return *mLayout;
}

int RecordListModel::DuplicatedIDs() const
{
    if (!mDuplicatedIDs)
        mDuplicatedIDs = ::DuplicatedIDs(*this);
    return *mDuplicatedIDs;
}

void RecordListModel::Changed(bool idsMayDiffer)
{
    mLayout.reset();
    if (idsMayDiffer)
        mDuplicatedIDs.reset();
    if (!Updating())
        emit BaseChanged();
}
