/*
 * Reads and sets the selected row through SelectedRow and SelectRow, passing itself as the model.
 */
#include "selectedrecord.h"

#include "ownerdrawlist.h"

SelectedRecord::SelectedRecord(QAbstractItemModel* rows, QObject* parent)
    : QItemSelectionModel(rows, parent)
{
}

int SelectedRecord::Row() const
{
    return SelectedRow(*this);
}

void SelectedRecord::Select(int row)
{
    SelectRow(*this, row);
}
