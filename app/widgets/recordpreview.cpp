/*
 * Shows the picture of the record that is both current and selected, looked up again at each paint
 * instead of copied. Signals from the model and the selection end in CheckShown, which compares
 * record addresses, or in RowsChanged for edits in place. Until Follow supplies a selection, there
 * is no row to show.
 */
#include "recordpreview.h"

#include "recordlistmodel.h"

#include <QItemSelectionModel>

RecordPreview::RecordPreview(const RecordListModel& records, QWidget* parent)
    : PreviewBox(parent), mRecords(records)
{
    connect(&records, &QAbstractItemModel::dataChanged, this, &RecordPreview::RowsChanged);
    // Rows going, coming or moving can change which record is selected, and
    // a reset clears the selection without a word.
    const auto check = [this] { CheckShown(); };
    connect(&records, &QAbstractItemModel::modelReset, this, check);
    connect(&records, &QAbstractItemModel::layoutChanged, this, check);
    connect(&records, &QAbstractItemModel::rowsRemoved, this, check);
    connect(&records, &QAbstractItemModel::rowsInserted, this, check);
}

void RecordPreview::Follow(const QItemSelectionModel* selection)
{
    mSelection = selection;
    const auto check = [this] { CheckShown(); };
    // Row() needs the current row to be selected too, and either can change without the other, so
    // both signals are followed.
    connect(selection, &QItemSelectionModel::selectionChanged, this, check);
    connect(selection, &QItemSelectionModel::currentChanged, this, check);
    CheckShown();
}

int RecordPreview::Row() const
{
    if (!mSelection)
        return -1;
    const QModelIndex current = mSelection->currentIndex();
    if (!current.isValid() || !mSelection->isSelected(current) || current.row() >= mRecords.Count())
        return -1;
    return current.row();
}

const TQLRecord* RecordPreview::Record() const
{
    const int row = Row();
    return row < 0 ? nullptr : &mRecords.Record(row);
}

QImage RecordPreview::Picture() const
{
    const TQLRecord* record = Record();
    return record ? record->ImageToDraw() : QImage();
}

void RecordPreview::CheckShown()
{
    if (Record() != mShown) {
        mShown = Record();
        update();
    }
}

// An edited record can keep its address, which CheckShown would take as unchanged, so the row
// range decides: a change to rows 2 to 4 repaints for row 3, and -1 never matches.
void RecordPreview::RowsChanged(const QModelIndex& first, const QModelIndex& last)
{
    const int row = Row();
    if (row >= first.row() && row <= last.row())
        update();
    mShown = Record();
}
