#pragma once

#include "recordlist.h"

#include <QAbstractListModel>

#include <memory>
#include <vector>

// The rows of the record list: each row owns its record, in row order (the
// order of the file). Rows have no text; the list's delegate draws them from
// the records.
//
// Inside an update bracket rows change without a signal of their own; the end
// of the outermost bracket resets the model once, so a long load neither
// redraws nor signals per row.
class RecordListModel final : public QAbstractListModel, public RecordList {
    Q_OBJECT
public:
    explicit RecordListModel(QObject* parent);
    ~RecordListModel() override;

    // The list model.
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The record list.
    int Count() const override { return int(mRows.size()); }
    TQLRecord& Record(int row) override { return *mRows.at(std::size_t(row)); }
    const TQLRecord& Record(int row) const override { return *mRows.at(std::size_t(row)); }
    void Append(std::unique_ptr<TQLRecord> record) override;
    void InsertAtTop(std::unique_ptr<TQLRecord> record) override;
    void Delete(int row) override;
    void BeginUpdate() override;
    void EndUpdate() override;

    // Inserts record as row (0 <= row <= Count()).
    void Insert(int row, std::unique_ptr<TQLRecord> record);
    // Takes the record of row out of the list, with its row.
    std::unique_ptr<TQLRecord> Take(int row);
    // The record of row becomes a copy of record.
    void Replace(int row, const TQLRecord& record);
    // Destroys every record with its row.
    void Clear();
    // Tells the list that the record of row was changed in place.
    void RecordChanged(int row);

private:
    bool Updating() const { return mUpdateCount > 0; }

    std::vector<std::unique_ptr<TQLRecord>> mRows;
    int mUpdateCount = 0;
};
