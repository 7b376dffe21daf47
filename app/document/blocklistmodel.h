#pragma once

#include "blocklist.h"

#include <QAbstractListModel>

// The block list of the base in memory as a list model: always ten rows,
// without text (views draw them from the entries), each with an accessible
// name that says its number and its ID ("Entry 01, ID 000").
class BlockListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    BlockListModel(const BlockList& entries, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Tells the views that entry row changed; -1 for the whole list.
    void EntriesChanged(int row);

private:
    const BlockList& mEntries;
};
