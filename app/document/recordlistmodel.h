#pragma once

#include "recordlist.h"
#include "savelayout.h"

#include <QAbstractListModel>

#include <memory>
#include <optional>
#include <vector>

// The rows of the record list: each row owns its record, in row order (the
// order of the file). Rows have no text; the list's delegate draws them from
// the records.
//
// Inside an update bracket rows change without a signal of their own; the end
// of the outermost bracket resets the model once, so a long load neither
// redraws nor signals per row.
//
// Each row keeps the length of its record's block as a save would compress
// it, measured when first needed and again only when the record's picture
// changes, so that what a save would write is known after every change
// without compressing the whole base.
class RecordListModel final : public QAbstractListModel, public RecordList {
    Q_OBJECT
public:
    explicit RecordListModel(QObject* parent);
    ~RecordListModel() override;

    // The list model.
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The record list. A record's picture changes only through Replace.
    int Count() const override { return int(mRows.size()); }
    TQLRecord& Record(int row) override { return *mRows.at(std::size_t(row)).record; }
    const TQLRecord& Record(int row) const override { return *mRows.at(std::size_t(row)).record; }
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
    // Moves the record of row from to be row to, the others closing up.
    void Move(int from, int to);
    // Puts the rows in the order given: row i takes the record that was at
    // order[i] (a permutation of the rows).
    void Reorder(const std::vector<int>& order);
    // Destroys every record with its row.
    void Clear();
    // Tells the list that the record of row was changed in place.
    void RecordChanged(int row);

    // What a save of the rows would write, measuring the block lengths not
    // yet known up to the first record that does not fit.
    const SaveLayout& Layout() const;
    // How many IDs more than one record uses; counted again only once IDs
    // may have changed, not when a picture did or rows moved.
    int DuplicatedIDs() const;

signals:
    // The rows, their order or a record changed.
    void BaseChanged();

private:
    struct Row {
        std::unique_ptr<TQLRecord> record;
        mutable int blockLength = -1; // -1 until measured
    };

    bool Updating() const { return mUpdateCount > 0; }
    void Changed(bool idsMayDiffer = true);
    void RowChanged(int row, bool idChanged);

    std::vector<Row> mRows;
    int mUpdateCount = 0;
    mutable std::optional<SaveLayout> mLayout;
    mutable std::optional<int> mDuplicatedIDs;
};
