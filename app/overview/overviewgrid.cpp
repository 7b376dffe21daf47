/*
 * Shows the filtered records as a grid of equal cells, on top of a list view whose own layout it
 * bypasses. Places on screen come from mCells: FitCellsToWidth sizes it from the delegate and the
 * viewport's width, and painting, hit testing, scrolling, cursor keys and band selection then
 * compute from it. Two kinds of row number run through the code: places in the filtered model for
 * geometry and painting, and rows of the base for SelectedRows, CurrentRow, Select and the drop
 * callbacks. A drop is reported as a gap between the base's rows, and the callbacks do the work.
 */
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
#include <QRubberBand>
#include <QScrollBar>
#include <QStyleOptionRubberBand>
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
    // Goes null if the grid is deleted during the drag, so a grid made later at the same address
    // is not taken for it.
    QPointer<const OverviewGrid> mGrid;
    std::vector<int> mRows;
};

constexpr int kWheelNotch = 120;

} // namespace

OverviewGrid::OverviewGrid(RecordFilterModel& shown, OverviewDelegate& delegate, QWidget* parent)
    : QListView(parent), mShown(shown), mDelegate(delegate)
{
    setUniformItemSizes(true);
    // The bar's value is used as a pixel offset in placing cells and scrolling to them, so it has
    // to count pixels, not items.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar stays, so that the cells across do not change as it
    // would come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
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
        // A row the filter hides is left out: rows 2 and 5 with 5 hidden select only 2.
        if (shown.isValid())
            selection.select(shown, shown);
    }
    const QModelIndex currentShown =
        current < 0 ? QModelIndex() : mShown.mapFromSource(records.index(current, 0));
    // Moves the current cell without touching the selection, which the next line then replaces as
    // a whole. An invalid index leaves no cell current.
    selectionModel()->setCurrentIndex(currentShown, QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (currentShown.isValid())
        scrollTo(currentShown);
}

void OverviewGrid::SetZoom(int zoom)
{
    const QModelIndex current = currentIndex();
    // The delegate takes the zoom first, as FitCellsToWidth reads the cell size from it; scrollTo
    // comes last because it needs the places that fit has made.
    mDelegate.SetZoom(zoom);
    FitCellsToWidth();
    if (current.isValid())
        scrollTo(current);
}

QSize OverviewGrid::CellSize() const
{
    return mDelegate.CellSize(font());
}

int OverviewGrid::Count() const
{
    return mShown.rowCount();
}

void OverviewGrid::FitCellsToWidth()
{
    // Each step uses the one before: the fit gives the width the delegate centres in and the line
    // height from which updateGeometries sets the scroll bar.
    mCells.Fit(CellSize(), viewport()->width());
    mDelegate.SetCellWidth(mCells.CellWidth());
    updateGeometries();
    viewport()->update();
}

QRect OverviewGrid::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != &mShown)
        return {};
    // From the grid's contents to the viewport: a cell 500 pixels down with the view scrolled by
    // 300 is drawn at 200.
    return mCells.Place(index.row()).translated(-Offset());
}

QModelIndex OverviewGrid::indexAt(const QPoint& point) const
{
    const int row = mCells.RowAt(point + Offset(), Count());
    return row < 0 ? QModelIndex() : mShown.index(row, 0);
}

void OverviewGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.model() != &mShown)
        return;
    const int top = mCells.LineTop(index.row());
    const int bottom = top + mCells.Pitch().height();
    const int height = viewport()->height();
    QScrollBar& bar = *verticalScrollBar();
    switch (hint) {
    case EnsureVisible:
        // Scrolls only as far as needed. For a line from 600 to 800 below the view, a view 300
        // high goes to 500; in one 150 high, 650 would cut off the line's top, so 600 is taken.
        if (top < bar.value())
            bar.setValue(top);
        else if (bottom > bar.value() + height)
            bar.setValue(std::min(top, bottom - height));
        break;
    case PositionAtTop:
        bar.setValue(top);
        break;
    case PositionAtBottom:
        bar.setValue(bottom - height);
        break;
    case PositionAtCenter:
        bar.setValue(top - (height - mCells.Pitch().height()) / 2);
        break;
    }
}

void OverviewGrid::doItemsLayout()
{
    // The cells need no layout, only the scroll bar's reach: the list's own
    // would place every row.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    QAbstractItemView::doItemsLayout();
}

QModelIndex OverviewGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    if (Count() == 0)
        return {};
    const QModelIndex current = currentIndex();
    // With no current cell, the first key goes to the first cell, whichever key it is.
    return mShown.index(current.isValid() ? RowMovedTo(action, current.row()) : 0, 0);
}

int OverviewGrid::RowMovedTo(CursorAction action, int row) const
{
    const int count = Count();
    // Whole lines that fit: 500 over 200 gives 2. A view lower than one line gives 0, raised to 1
    // so that the page keys still move.
    const int page = std::max(1, viewport()->height() / mCells.Pitch().height());
    switch (action) {
    case MoveLeft:
    case MovePrevious:
        return std::max(row - 1, 0);
    case MoveRight:
    case MoveNext:
        return std::min(row + 1, count - 1);
    case MoveUp:
        return mCells.Above(row, 1);
    case MoveDown:
        return mCells.Below(row, 1, count);
    case MovePageUp:
        return mCells.Above(row, page);
    case MovePageDown:
        return mCells.Below(row, page, count);
    case MoveHome:
        return 0;
    case MoveEnd:
        return count - 1;
    }
    return row;
}

int OverviewGrid::horizontalOffset() const
{
    return 0;
}

int OverviewGrid::verticalOffset() const
{
    return verticalScrollBar()->value();
}

bool OverviewGrid::isIndexHidden(const QModelIndex&) const
{
    return false;
}

void OverviewGrid::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    if (state() == DragSelectingState) {
        // A band: the cells it crosses.
        QItemSelection cells;
        // The band comes in viewport coordinates and can be drawn up or to the left, so it is
        // normalised and moved to the contents before the runs of rows it crosses are looked up.
        for (const auto& [first, last] :
             mCells.Crossing(rect.normalized().translated(Offset()), Count()))
            cells.select(mShown.index(first, 0), mShown.index(last, 0));
        selectionModel()->select(cells, command);
        return;
    }
    // A click or a key: the cells in row order from the one at the first
    // corner to the one at the second.
    const QModelIndex from = indexAt(rect.topLeft());
    const QModelIndex to = indexAt(rect.bottomRight());
    QItemSelection cells;
    // The second corner can lie before the first, as when Shift extends from row 9 back to row 4;
    // the rows are put in order to give 4 to 9.
    if (from.isValid() && to.isValid())
        cells.select(mShown.index(std::min(from.row(), to.row()), 0),
                     mShown.index(std::max(from.row(), to.row()), 0));
    selectionModel()->select(cells, command);
}

QRegion OverviewGrid::visualRegionForSelection(const QItemSelection& selection) const
{
    // Only the cells on screen: a selection may hold thousands.
    const auto [firstShown, lastShown] =
        mCells.RowsBetween(verticalOffset(), verticalOffset() + viewport()->height());
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        // Each range is cut to the rows on screen: one of 0 to 5000 with rows 40 to 63 shown
        // visits 24 cells.
        for (int row = std::max(range.top(), firstShown);
             row <= std::min(range.bottom(), lastShown); ++row)
            region += visualRect(mShown.index(row, 0));
    }
    return region;
}

void OverviewGrid::updateGeometries()
{
    const int height = viewport()->height();
    QScrollBar& bar = *verticalScrollBar();
    // Contents 2000 high in a view of 500 give 0 to 1500; contents lower than the view give 0, so
    // nothing scrolls.
    bar.setRange(0, std::max(0, mCells.Height(Count()) - height));
    bar.setPageStep(height);
    bar.setSingleStep(std::max(1, mCells.Pitch().height() / 4));
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): the list's own sets its bars for its rows
    QAbstractItemView::updateGeometries();
}

// The list's own tell assistive technology of a cell by its place in the
// list's layout, which the grid does not make.
void OverviewGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (current.isValid() && hasFocus())
        TellAccessibility(QAccessible::Focus, current.row());
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    QAbstractItemView::currentChanged(current, previous);
}

void OverviewGrid::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected)
{
    // One event stands for the whole change, naming the first cell of its first range. front()
    // needs the list not to be empty.
    if (!selected.isEmpty())
        TellAccessibility(QAccessible::SelectionAdd, selected.front().top());
    if (!deselected.isEmpty())
        TellAccessibility(QAccessible::SelectionRemove, deselected.front().top());
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    QAbstractItemView::selectionChanged(selected, deselected);
}

void OverviewGrid::TellAccessibility(QAccessible::Event change, int shownRow)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, change);
    event.setChild(shownRow);
    QAccessible::updateAccessibility(&event);
}

void OverviewGrid::scrollContentsBy(int dx, int dy)
{
    viewport()->scroll(dx, dy);
}

void OverviewGrid::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    FitCellsToWidth();
}

void OverviewGrid::mousePressEvent(QMouseEvent* event)
{
    // Kept in contents coordinates, so the band stays fixed to where it began while the view
    // scrolls: a press at 100 with the view scrolled by 300 remains 400.
    mBandFrom = event->position().toPoint() + Offset();
    QListView::mousePressEvent(event);
}

void OverviewGrid::mouseMoveEvent(QMouseEvent* event)
{
    QListView::mouseMoveEvent(event);
    // The list's own handler decides whether a move draws a band, starts a drag or does neither,
    // so the state is read after it.
    if (state() != DragSelectingState)
        return;
    mBand = QRect(mBandFrom, event->position().toPoint() + Offset()).normalized();
    viewport()->update();
}

void OverviewGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    if (mBand.isNull())
        return;
    mBand = {};
    viewport()->update();
}

void OverviewGrid::PaintBand(QPainter& painter) const
{
    if (mBand.isNull())
        return;
    QStyleOptionRubberBand band;
    band.initFrom(this);
    band.shape = QRubberBand::Rectangle;
    band.opaque = false;
    band.rect = mBand.translated(-Offset());
    style()->drawControl(QStyle::CE_RubberBand, &band, &painter, this);
}

void OverviewGrid::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QListView::wheelEvent(event);
        return;
    }
    // Whole notches zoom; a touchpad's small turns add up to one.
    mWheelAngle += event->angleDelta().y();
    // Three turns of 50 add up to 150: one notch, with 30 kept for the next turn. Division rounds
    // towards zero, so turns the other way work alike, -150 giving -1 and keeping -30.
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
    // Blocks until the drag ends. Its result is not used: the grid takes no records out itself
    // after a drop elsewhere, and a drop here hands the rows to OnMoveTo.
    drag->exec(Qt::MoveAction);
    ShowGap(-1);
}

bool OverviewGrid::OwnDrag(const QDropEvent& event) const
{
    // A drag from another program fails the cast; one from another grid of this program passes it
    // and fails From.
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
    // The list's own drag handler, which also scrolls near the edges, is not called, so the
    // scrolling is started here.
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
        // The rows are those from the drag's start, not the present selection. The move is the
        // callback's to do; the grid changes no records.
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
    // A gap is a row of the base to insert in front of: over row 6 the left half gives 6 and the
    // right half 7, even if the filter hides row 7.
    return at.x() >= cell.center().x() ? row + 1 : row;
}

void OverviewGrid::ShowGap(int gap)
{
    // Drag moves come in a stream, so the grid is repainted only when the gap changes.
    if (gap == mShownGap)
        return;
    mShownGap = gap;
    viewport()->update();
}

void OverviewGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    PaintCells(painter, event->rect());
    PaintBand(painter);
    if (mShownGap < 0)
        return;
    // A bar down the left side of the cell the drop goes in front of, or the
    // right side of the last one.
    const auto& records = static_cast<const RecordListModel&>(*mShown.sourceModel());
    const bool atEnd = mShownGap >= records.Count();
    const QModelIndex cell =
        mShown.mapFromSource(records.index(atEnd ? records.Count() - 1 : mShownGap, 0));
    // No bar is drawn where the filter hides the cell the gap belongs to, or where the base is
    // empty.
    if (!cell.isValid())
        return;
    const QRect rect = visualRect(cell);
    // The bar is 3 wide around x: a cell starting at 100 gives x 99 and a bar over 98 to 100.
    const int x = atEnd ? rect.right() + 1 : rect.left() - 1;
    painter.fillRect(QRect(x - 1, rect.top(), 3, rect.height()), palette().color(QPalette::Text));
}

void OverviewGrid::PaintCells(QPainter& painter, const QRect& area) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The one option serves all the cells, so each starts again from this state; otherwise a
    // selected cell would mark the ones after it.
    const QStyle::State state = option.state;
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const auto [first, last] =
        mCells.RowsBetween(area.top() + verticalOffset(), area.bottom() + verticalOffset());
    for (int row = first; row <= std::min(last, Count() - 1); ++row) {
        const QModelIndex index = mShown.index(row, 0);
        option.rect = visualRect(index);
        if (!option.rect.intersects(area))
            continue;
        option.state = state;
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (focus && index == current)
            option.state |= QStyle::State_HasFocus;
        mDelegate.paint(&painter, option, index);
    }
}

#include "overviewgrid.moc"
