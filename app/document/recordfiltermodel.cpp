#include "recordfiltermodel.h"

#include "recordlistmodel.h"

#include <algorithm>

RecordFilterModel::RecordFilterModel(const RecordListModel& records, QObject* parent)
    : QSortFilterProxyModel(parent), mRecords(records), mIds(*IdFilter::Parse({}))
{
    // The base's own model is only ever read through the proxy.
    setSourceModel(const_cast<RecordListModel*>(&records));
    // Whether a record is left out, or shares its ID, can change with a
    // change to any other record.
    connect(&records, &RecordListModel::FiguresChanged, this, [this] {
        if (mDuplicatesOnly || mLeftOutOnly)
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

void RecordFilterModel::SetLeftOutOnly(bool only)
{
    mLeftOutOnly = only;
    Refilter();
}

void RecordFilterModel::Refilter()
{
    if (mDuplicatesOnly)
        CountIds();
    invalidateRowsFilter();
}

void RecordFilterModel::CountIds()
{
    mUses.assign(std::size_t(1) << 16, 0);
    for (int row = 0; row < mRecords.Count(); ++row) {
        std::uint8_t& uses = mUses[mRecords.Record(row).ID];
        uses = std::uint8_t(std::min(uses + 1, 2));
    }
}

bool RecordFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (sourceRow >= mRecords.Count())
        return false;
    const std::uint16_t id = mRecords.Record(sourceRow).ID;
    if (!mIds.Contains(id))
        return false;
    if (mDuplicatesOnly && (mUses.empty() || mUses[id] < 2))
        return false;
    const int firstLeftOut = mRecords.Layout().firstLeftOut;
    return !mLeftOutOnly || (firstLeftOut >= 0 && sourceRow >= firstLeftOut);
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

Qt::ItemFlags RecordFilterModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
    return index.isValid() ? flags | Qt::ItemIsDragEnabled : flags;
}
