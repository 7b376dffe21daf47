#pragma once

#include "previewbox.h"

class QItemSelectionModel;
class RecordListModel;
class TQLRecord;

// The preview of the record selected in a list: its picture stretched over
// the box by whole pixels, drawn from the record itself whenever the box
// paints. It follows the list's selection and the records' changes, and
// repaints only when the record it shows, or which record that is, changed;
// with no record selected it shows the window's background.
class RecordPreview final : public PreviewBox {
    Q_OBJECT
public:
    RecordPreview(const RecordListModel& records, QWidget* parent);

    // The selection of the list whose selected record is shown.
    void Follow(const QItemSelectionModel* selection);

    // The row shown, -1 for none.
    int Row() const;
    QImage Picture() const override;

private:
    const TQLRecord* Record() const;
    // Repaints when the record to show is another than the one shown.
    void CheckShown();
    void RowsChanged(const QModelIndex& first, const QModelIndex& last);

    const RecordListModel& mRecords;
    const QItemSelectionModel* mSelection = nullptr;
    const TQLRecord* mShown = nullptr; // the record the box shows, compared only
};
