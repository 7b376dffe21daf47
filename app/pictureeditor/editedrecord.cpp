/*
 * Follows one record of a base through a persistent model index, which Qt updates as rows come, go
 * or move. The methods ask Row() for the current position each time instead of storing a number,
 * and treat -1 as no record. Changes of the row model and moves made by MoveBy both reach the
 * editor as Changed.
 */
#include "editedrecord.h"

#include "basedocument.h"
#include "displaytext.h"
#include "pictureedits.h"

EditedRecord::EditedRecord(BaseDocument& base, int row, QObject* parent)
    : QObject(parent), mBase(base), mRecord(base.RecordRows()->index(row, 0))
{
    const QAbstractItemModel* rows = base.RecordRows();
    connect(rows, &QAbstractItemModel::rowsInserted, this, &EditedRecord::Changed);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &EditedRecord::Changed);
    connect(rows, &QAbstractItemModel::rowsMoved, this, &EditedRecord::Changed);
    connect(rows, &QAbstractItemModel::layoutChanged, this, &EditedRecord::Changed);
    connect(rows, &QAbstractItemModel::modelReset, this, &EditedRecord::Changed);
    // An ID typed changes the title.
    connect(rows, &QAbstractItemModel::dataChanged, this, &EditedRecord::Changed);
}

int EditedRecord::Row() const
{
    return mRecord.isValid() ? mRecord.row() : -1;
}

bool EditedRecord::HasPrevious() const
{
    return Row() > 0;
}

bool EditedRecord::HasNext() const
{
    // Without a record Row() + 1 is 0, which would pass the second test in a base that has
    // records.
    return Row() >= 0 && Row() + 1 < mBase.Records().Count();
}

QString EditedRecord::Title() const
{
    const int row = Row();
    if (row < 0)
        return tr("Edit picture");
    return tr("Edit picture - Row %1, ID %2")
        .arg(Grouped(row + 1), IdText(mBase.Records().Record(row).ID));
}

PackedPicture EditedRecord::Picture() const
{
    const int row = Row();
    return row < 0 ? WhitePicture() : mBase.Records().Record(row).PicData;
}

void EditedRecord::Apply(const PackedPicture& picture)
{
    if (Row() >= 0)
        mBase.SetPicture(Row(), picture, tr("Edit picture"));
}

bool EditedRecord::MoveBy(int by)
{
    const int row = Row() + by;
    // The current row is tested too: from -1, a step of 1 gives 0 and would land on the first
    // record.
    if (Row() < 0 || row < 0 || row >= mBase.Records().Count())
        return false;
    mRecord = QPersistentModelIndex(mBase.RecordRows()->index(row, 0));
    // The model has not changed here and sends nothing, so the signal is given by hand.
    emit Changed();
    return true;
}
