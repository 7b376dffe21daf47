#pragma once

#include <QItemSelectionModel>

// The main window's record selection, its one owner: at most one record,
// selected and current. The record list shows it, the preview, the overview's
// current cell and the capacity panel follow it, and every command reads the
// row it acts on from it, never from a widget.
class SelectedRecord final : public QItemSelectionModel {
    Q_OBJECT
public:
    SelectedRecord(QAbstractItemModel* rows, QObject* parent);

    // The selected row, -1 for none.
    int Row() const;
    // Selects row alone (nothing for a row not in the model); the list
    // scrolls to it.
    void Select(int row);
};
