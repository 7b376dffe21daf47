/*
 * Presents the block list to Qt views as a flat list of fixed length, with EntriesChanged telling
 * them what to read again.
 */
#include "blocklistmodel.h"

#include "displaytext.h"

BlockListModel::BlockListModel(const BlockList& entries, QObject* parent)
    : QAbstractListModel(parent), mEntries(entries)
{
}

int BlockListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kBlockListSize;
}

QVariant BlockListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= kBlockListSize)
        return {};
    if (role == Qt::DisplayRole)
        return QString();
    // Entries are numbered from 1 with two digits, so row 0 is read out as entry 01.
    if (role == Qt::AccessibleTextRole)
        return QStringLiteral("Entry %1, ID %2")
            .arg(QString::asprintf("%2.2d", index.row() + 1),
                 IdText(mEntries[std::size_t(index.row())]));
    return {};
}

void BlockListModel::EntriesChanged(int row)
{
    // A negative row widens the range to the whole list.
    const int first = row < 0 ? 0 : row;
    const int last = row < 0 ? kBlockListSize - 1 : row;
    emit dataChanged(index(first, 0), index(last, 0));
}
