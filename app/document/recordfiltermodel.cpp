#include "recordfiltermodel.h"

#include "recordlistmodel.h"

#include <algorithm>

RecordFilterModel::RecordFilterModel(const RecordListModel& records, QObject* parent)
    : QSortFilterProxyModel(parent), mRecords(records), mIds(*IdFilter::Parse({}))
{
    // The base's own model is only ever read through the proxy.
    setSourceModel(const_cast<RecordListModel*>(&records));
    // Whether a record is left out, or shares its ID or its picture, can
    // change with a change to any other record.
    connect(&records, &RecordListModel::FiguresChanged, this, [this] {
        if (Switched())
            Refilter();
    });
}

bool RecordFilterModel::SetIdText(const QString& text)
{
    const std::optional<IdFilter> parsed = IdFilter::Parse(text);
    mIdTextValid = parsed.has_value();
    mIds = parsed ? *parsed : *IdFilter::Parse({});
    Refilter();
    return mIdTextValid;
}

void RecordFilterModel::SetDuplicatesOnly(bool only)
{
    mDuplicatesOnly = only;
    Refilter();
}

void RecordFilterModel::SetSamePictureOnly(bool only)
{
    mSamePictureOnly = only;
    Refilter();
}

void RecordFilterModel::SetLeftOutOnly(bool only)
{
    mLeftOutOnly = only;
    Refilter();
}

void RecordFilterModel::Refilter()
{
    invalidateRowsFilter();
}

bool RecordFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (sourceRow >= mRecords.Count())
        return false;
    if (!mIds.Contains(mRecords.Record(sourceRow).ID))
        return false;
    if (mDuplicatesOnly && !mRecords.HasDuplicateID(sourceRow))
        return false;
    if (mSamePictureOnly && !mRecords.SharesPicture(sourceRow))
        return false;
    return !mLeftOutOnly || mRecords.LeftOut(sourceRow);
}

std::vector<int> RecordFilterModel::SourceRows(const QModelIndexList& indexes) const
{
    std::vector<int> rows;
    rows.reserve(std::size_t(indexes.size()));
    for (const QModelIndex& index : indexes)
        rows.push_back(mapToSource(index).row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::vector<int> RecordFilterModel::SourceRows(const QItemSelection& selection) const
{
    // With nothing filtered out each row stands for the base's row of the
    // same number, which spares an index and a mapping a row.
    const bool same = mIds.Everything() && !Switched();
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(same ? row : mapToSource(index(row, 0)).row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

Qt::ItemFlags RecordFilterModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
    return index.isValid() ? flags | Qt::ItemIsDragEnabled : flags;
}
