#pragma once

#include "cellgrid.h"

#include <QAccessible>
#include <QListView>

#include <functional>
#include <vector>

class OverviewDelegate;
class RecordFilterModel;

// The overview's cells, flowing in rows that fill the width and reflow on
// resize, placed by a CellGrid: nothing is laid out ahead, however many
// records the base holds. It is a list view for what Qt gives a list (its
// accessible cells) and places, paints and selects the cells itself.
// Records are selected as in any file manager: click, Ctrl+click,
// Shift+click, Ctrl+A, a rubber band dragged over cells, Shift+arrows. Ctrl
// and the wheel zoom the pictures.
//
// The selected cells can be dragged to another place among the cells: a line
// shows where they will go, and OnMoveTo hands over the base's rows of the
// records and the row they go in front of. Picture files dragged onto the
// cells are handed to OnFilesDropped with the row they go in front of.
class OverviewGrid final : public QListView {
    Q_OBJECT
public:
    OverviewGrid(RecordFilterModel& shown, OverviewDelegate& delegate, QWidget* parent);

    // The base's rows of the selected records, ascending.
    std::vector<int> SelectedRows() const;
    // The base's row of the current record, -1 for none.
    int CurrentRow() const;
    // Selects the records of the base's rows (those the filter shows), row
    // current; nothing for an empty list.
    void Select(const std::vector<int>& rows, int current);

    // Sets the pictures' zoom; the cells take their new size.
    void SetZoom(int zoom);
    // A cell's own size at the zoom; the grid's cells are as high and may be
    // wider, sharing out the width the cells leave.
    QSize CellSize() const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void doItemsLayout() override;

    std::function<void(const std::vector<int>& rows, int gap)> OnMoveTo;
    std::function<bool(const QStringList& files)> CanTakeFiles;
    std::function<void(const QStringList& files, int gap)> OnFilesDropped;

signals:
    void ZoomRequested(int zoom);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void scrollContentsBy(int dx, int dy) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The cells widened to share out the width they leave, as many across as
    // fit.
    void FitCellsToWidth();
    int Count() const;
    // The shown row a key moves the current cell to from row.
    int RowMovedTo(CursorAction action, int row) const;
    // From the viewport to the cells' own places, and back.
    QPoint Offset() const { return {horizontalOffset(), verticalOffset()}; }
    void PaintCells(QPainter& painter, const QRect& area) const;
    void PaintBand(QPainter& painter) const;
    // Tells assistive technology of a change to the cell of the shown row.
    void TellAccessibility(QAccessible::Event change, int shownRow);
    // The base's row the cells dropped at `at` go in front of.
    int GapAt(QPoint at) const;
    // Whether the drag is one of this grid's own cells.
    bool OwnDrag(const QDropEvent& event) const;
    void ShowGap(int gap);

    RecordFilterModel& mShown;
    OverviewDelegate& mDelegate;
    CellGrid mCells;
    // The rubber band dragged over the cells from the empty place between
    // them, among all the cells; empty when none is dragged.
    QPoint mBandFrom;
    QRect mBand;
    int mWheelAngle = 0;
    int mShownGap = -1; // the row the drop line stands in front of, -1 for none
};
