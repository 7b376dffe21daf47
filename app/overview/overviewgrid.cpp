#include "overviewgrid.h"

#include "overviewdelegate.h"
#include "recordexchange.h"
#include "recordfiltermodel.h"
#include "recordlistmodel.h"
#include "recordtransfer.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>

namespace {

// A drag of cells: the records in the editor's own format for any program,
// and for the grid it comes from, the grid and the base's rows.
class CellDrag final : public QMimeData {
    Q_OBJECT
public:
    CellDrag(const OverviewGrid& grid, std::vector<int> rows) : mGrid(&grid), mRows(std::move(rows))
    {
    }
    bool From(const OverviewGrid* grid) const { return mGrid == grid; }
    const std::vector<int>& Rows() const { return mRows; }

private:
    QPointer<const OverviewGrid> mGrid;
    std::vector<int> mRows;
};

constexpr int kWheelNotch = 120;

} // namespace

OverviewGrid::OverviewGrid(RecordFilterModel& shown, OverviewDelegate& delegate, QWidget* parent)
    : QListView(parent), mShown(shown), mDelegate(delegate)
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSpacing(2);
    // The scroll bar stays, so that the cells are not laid out a second time
    // for the narrower width when thousands of them make it come.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionRectVisible(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    // Drops reach the cells' viewport, which a list view with static
    // movement sets to refuse them.
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setModel(&shown);
    setItemDelegate(&delegate);
}

std::vector<int> OverviewGrid::SelectedRows() const
{
    return mShown.SourceRows(selectionModel()->selection());
}

int OverviewGrid::CurrentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? mShown.mapToSource(current).row() : -1;
}

void OverviewGrid::Select(const std::vector<int>& rows, int current)
{
    const auto& records = static_cast<const RecordListModel&>(*mShown.sourceModel());
    QItemSelection selection;
    for (const int row : rows) {
        const QModelIndex shown = mShown.mapFromSource(records.index(row, 0));
        if (shown.isValid())
            selection.select(shown, shown);
    }
    const QModelIndex currentShown =
        current < 0 ? QModelIndex() : mShown.mapFromSource(records.index(current, 0));
    selectionModel()->setCurrentIndex(currentShown, QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (currentShown.isValid())
        scrollTo(currentShown);
}

void OverviewGrid::SetZoom(int zoom)
{
    mDelegate.SetZoom(zoom);
    FitCellsToWidth();
    // A grid not shown yet is laid out once it is, at the size it then has:
    // laying out thousands of cells for a size about to change would be
    // thrown away.
    if (!isVisible())
        return;
    const QModelIndex current = currentIndex();
    doItemsLayout();
    if (current.isValid())
        scrollTo(current);
}

QSize OverviewGrid::CellSize() const
{
    return mDelegate.CellSize(font());
}

void OverviewGrid::FitCellsToWidth()
{
    // As many cells as fit across, and the room left over shared out
    // between them, so that no strip stays unused at the right.
    const QSize cell = CellSize();
    // The view wraps a line before a cell that would reach the last pixel.
    const int width = viewport()->width() - 1;
    const int columns = std::max(1, width / cell.width());
    const QSize grid(std::max(cell.width(), width / columns), cell.height());
    mDelegate.SetCellWidth(grid.width());
    if (grid != gridSize())
        setGridSize(grid);
}

void OverviewGrid::resizeEvent(QResizeEvent* event)
{
    FitCellsToWidth();
    QListView::resizeEvent(event);
}

void OverviewGrid::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QListView::wheelEvent(event);
        return;
    }
    // Whole notches zoom; a touchpad's small turns add up to one.
    mWheelAngle += event->angleDelta().y();
    const int notches = mWheelAngle / kWheelNotch;
    mWheelAngle -= notches * kWheelNotch;
    if (notches != 0)
        emit ZoomRequested(mDelegate.Zoom() + notches);
    event->accept();
}

void OverviewGrid::startDrag(Qt::DropActions)
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    const auto& records = static_cast<const RecordListModel&>(*mShown.sourceModel());
    std::vector<RecordContent> contents;
    contents.reserve(rows.size());
    for (const int row : rows)
        contents.push_back(ContentOf(records.Record(row)));
    auto* data = new CellDrag(*this, rows);
    data->setData(QString::fromLatin1(kRecordMimeType), ExchangeBytes(contents));
    // Qt deletes the drag, and its data, once it is over.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(records.Record(rows.front()).Image()));
    drag->exec(Qt::MoveAction);
    ShowGap(-1);
}

bool OverviewGrid::OwnDrag(const QDropEvent& event) const
{
    const auto* cells = qobject_cast<const CellDrag*>(event.mimeData());
    return cells && cells->From(this);
}

void OverviewGrid::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void OverviewGrid::dragMoveEvent(QDragMoveEvent* event)
{
    const bool own = OwnDrag(*event);
    const DroppedFiles files = own ? DroppedFiles{} : ClassifyDroppedFiles(*event->mimeData());
    const bool pictures =
        files.kind == DroppedFiles::Kind::Pictures && (!CanTakeFiles || CanTakeFiles(files.files));
    const Qt::DropAction action = own ? Qt::MoveAction : Qt::CopyAction;
    if ((!own && !pictures) || !(event->possibleActions() & action)) {
        event->ignore();
        ShowGap(-1);
        return;
    }
    event->setDropAction(action);
    event->accept();
    ShowGap(GapAt(event->position().toPoint()));
    const int y = event->position().toPoint().y();
    if (y < autoScrollMargin() || y > viewport()->height() - autoScrollMargin())
        startAutoScroll();
}

void OverviewGrid::dragLeaveEvent(QDragLeaveEvent*)
{
    stopAutoScroll();
    ShowGap(-1);
}

void OverviewGrid::dropEvent(QDropEvent* event)
{
    stopAutoScroll();
    ShowGap(-1);
    const int gap = GapAt(event->position().toPoint());
    if (const auto* cells = qobject_cast<const CellDrag*>(event->mimeData());
        cells && cells->From(this)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        if (OnMoveTo)
            OnMoveTo(cells->Rows(), gap);
        return;
    }
    const DroppedFiles files = ClassifyDroppedFiles(*event->mimeData());
    if (files.kind != DroppedFiles::Kind::Pictures ||
        !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (OnFilesDropped)
        OnFilesDropped(files.files, gap);
}

int OverviewGrid::GapAt(QPoint at) const
{
    const auto& records = static_cast<const RecordListModel&>(*mShown.sourceModel());
    const QModelIndex under = indexAt(at);
    if (!under.isValid())
        return records.Count();
    // In front of the cell under the drop, or behind it from its right half.
    const QRect cell = visualRect(under);
    const int row = mShown.mapToSource(under).row();
    return at.x() >= cell.center().x() ? row + 1 : row;
}

void OverviewGrid::ShowGap(int gap)
{
    if (gap == mShownGap)
        return;
    mShownGap = gap;
    viewport()->update();
}

void OverviewGrid::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    if (mShownGap < 0)
        return;
    // A bar down the left side of the cell the drop goes in front of, or the
    // right side of the last one.
    const auto& records = static_cast<const RecordListModel&>(*mShown.sourceModel());
    const bool atEnd = mShownGap >= records.Count();
    const QModelIndex cell =
        mShown.mapFromSource(records.index(atEnd ? records.Count() - 1 : mShownGap, 0));
    if (!cell.isValid())
        return;
    const QRect rect = visualRect(cell);
    const int x = atEnd ? rect.right() + 1 : rect.left() - 1;
    QPainter painter(viewport());
    painter.fillRect(QRect(x - 1, rect.top(), 3, rect.height()), palette().color(QPalette::Text));
}

#include "overviewgrid.moc"
