/*
 * Keeps the records as rows and wraps each change in the begin and end calls a Qt model owes its
 * views. Insertions all go through Insert and single removals through Take. While an update
 * bracket is open these change the vector alone, since the model reset begun by the bracket
 * already covers them.
 */
#include "recordlistmodel.h"

RecordListModel::RecordListModel(QObject* parent) : QAbstractListModel(parent) {}

RecordListModel::~RecordListModel() = default;

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row of this flat list, and rows have no children.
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
    if (Updating()) {
        mRows.insert(mRows.begin() + row, std::move(record));
        return;
    }
    beginInsertRows({}, row, row);
    mRows.insert(mRows.begin() + row, std::move(record));
    endInsertRows();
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
    std::unique_ptr<TQLRecord> record = std::move(mRows.at(std::size_t(row)));
    mRows.erase(mRows.begin() + row);
    if (!Updating())
        endRemoveRows();
    return record;
}

void RecordListModel::Replace(int row, const TQLRecord& record)
{
    *mRows.at(std::size_t(row)) = record;
    RecordChanged(row);
}

void RecordListModel::Clear()
{
    if (Updating()) {
        mRows.clear();
        return;
    }
    beginResetModel();
    mRows.clear();
    endResetModel();
}

void RecordListModel::RecordChanged(int row)
{
    // The reset at the end of the bracket makes the views read every row again.
    if (Updating())
        return;
    const QModelIndex changed = index(row, 0);
    emit dataChanged(changed, changed);
}

void RecordListModel::BeginUpdate()
{
    // Brackets nest: two BeginUpdate calls count 1, 2 and only the first begins the reset. Each
    // needs its EndUpdate, or the reset stays open.
    if (mUpdateCount++ == 0)
        beginResetModel();
}

void RecordListModel::EndUpdate()
{
    if (--mUpdateCount == 0)
        endResetModel();
}
