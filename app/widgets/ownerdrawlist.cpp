#include "ownerdrawlist.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

OwnerDrawList::OwnerDrawList(QWidget* parent) : QListView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setFocusPolicy(Qt::StrongFocus);
    // A sunken frame two pixels wide, so that the rows get the list's size
    // less two pixels on each side.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
}

int SelectedRow(const QItemSelectionModel& selection)
{
    const QModelIndex current = selection.currentIndex();
    return current.isValid() && selection.isSelected(current) ? current.row() : -1;
}

void SelectRow(QItemSelectionModel& selection, int row)
{
    const QModelIndex index = selection.model() ? selection.model()->index(row, 0) : QModelIndex();
    if (!index.isValid()) {
        selection.clearSelection();
        selection.setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    selection.setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

int OwnerDrawList::ItemIndex() const
{
    return selectionModel() ? SelectedRow(*selectionModel()) : -1;
}

void OwnerDrawList::SetItemIndex(int row)
{
    if (!model() || !selectionModel())
        return;
    SelectRow(*selectionModel(), row);
    if (ItemIndex() >= 0)
        scrollTo(model()->index(row, 0));
}

void OwnerDrawList::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                const QList<int>& roles)
{
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): QListView's lays out every row again
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

int OwnerDrawList::Count() const
{
    return model() ? model()->rowCount() : 0;
}

void OwnerDrawList::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // A row is as wide as the list shows: when the scroll bar comes or goes,
    // the rows are laid out again to the new width.
    if (event->size().width() != event->oldSize().width())
        scheduleDelayedItemsLayout();
}

QRect OwnerDrawList::ItemRect(int row) const
{
    return model() ? visualRect(model()->index(row, 0)) : QRect();
}

QChar TypedCharacter(const QKeyEvent& event)
{
    // Keys held with Ctrl or Alt are commands (shortcuts, paste), never
    // characters typed.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return QChar();
    const QString text = event.text();
    if (text.size() != 1)
        return QChar();
    const QChar c = text.front();
    if (c.isPrint() || c == u'\r' || c == u'\x1b' || c == u'\t' || c == u'\b')
        return c;
    return QChar();
}

void OwnerDrawList::keyPressEvent(QKeyEvent* event)
{
    if (OnKeyDown)
        OnKeyDown(event->key(), event->modifiers());
    // Rows have no text: the view's own Copy would empty the clipboard.
    if (event->matches(QKeySequence::Copy)) {
        event->ignore();
        return;
    }
    QChar typed = TypedCharacter(*event);
    if (!typed.isNull() && typed != u'\t') {
        if (OnKeyPress)
            OnKeyPress(typed);
        if (typed.isNull()) {
            event->accept();
            return;
        }
    }
    TrackSelection([&] { QListView::keyPressEvent(event); });
}

void OwnerDrawList::mousePressEvent(QMouseEvent* event)
{
    // Only the left button selects, as in the platform's list boxes.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QModelIndex pressed = indexAt(event->position().toPoint());
    mPressedRow = pressed.isValid() ? pressed.row() : -1;
    mPressedAt = event->position().toPoint();
    const int before = ItemIndex();
    QListView::mousePressEvent(event);
    // A click on a row counts as a selection by the user even when that row
    // was already selected.
    if (ItemIndex() != before || indexAt(event->position().toPoint()).isValid())
        RaiseClick();
}

void OwnerDrawList::mouseMoveEvent(QMouseEvent* event)
{
    if (DragsRow(*event))
        return;
    TrackSelection([&] { QListView::mouseMoveEvent(event); });
}

bool OwnerDrawList::DragsRow(const QMouseEvent& event)
{
    if (mPressedRow < 0 || !OnStartDrag || !(event.buttons() & Qt::LeftButton))
        return false;
    const QPoint moved = event.position().toPoint() - mPressedAt;
    if (moved.manhattanLength() >= QApplication::startDragDistance()) {
        const int row = mPressedRow;
        mPressedRow = -1;
        // The drag takes the mouse until it ends, release included.
        OnStartDrag(row);
    }
    return true;
}

void OwnerDrawList::mouseReleaseEvent(QMouseEvent* event)
{
    mPressedRow = -1;
    TrackSelection([&] { QListView::mouseReleaseEvent(event); });
}

void OwnerDrawList::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    TrackSelection([&] { QListView::mouseDoubleClickEvent(event); });
    if (OnDblClick)
        OnDblClick();
}

QItemSelectionModel::SelectionFlags OwnerDrawList::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const
{
    const auto command = QListView::selectionCommand(index, event);
    // Ctrl+click would deselect the selected row, and a click below the rows
    // every row; a list box keeps it.
    if (!index.isValid() ||
        (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)))
        return QItemSelectionModel::NoUpdate;
    return command;
}

void OwnerDrawList::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void OwnerDrawList::dragMoveEvent(QDragMoveEvent* event)
{
    if (!OnDragOver) {
        event->ignore();
        return;
    }
    OnDragOver(*event);
    if (!event->isAccepted())
        ShowDropMark(DropMark::None, -1);
    // Near the top or bottom edge the rows scroll on their own.
    const int y = event->position().toPoint().y();
    if (event->isAccepted() &&
        (y < autoScrollMargin() || y > viewport()->height() - autoScrollMargin()))
        startAutoScroll();
}

void OwnerDrawList::dragLeaveEvent(QDragLeaveEvent*)
{
    stopAutoScroll();
    ShowDropMark(DropMark::None, -1);
}

void OwnerDrawList::dropEvent(QDropEvent* event)
{
    stopAutoScroll();
    ShowDropMark(DropMark::None, -1);
    if (OnDragDrop)
        OnDragDrop(*event);
    else
        event->ignore();
}

void OwnerDrawList::ShowDropMark(DropMark mark, int row)
{
    if (mark == mDropMark && row == mDropMarkRow)
        return;
    mDropMark = mark;
    mDropMarkRow = mark == DropMark::None ? -1 : row;
    viewport()->update();
}

void OwnerDrawList::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    PaintDropMark();
}

void OwnerDrawList::PaintDropMark()
{
    if (mDropMark == DropMark::None)
        return;
    QPainter painter(viewport());
    // The text colour stands out on a row's background, selected or not.
    const QColor colour = palette().color(QPalette::Text);
    if (mDropMark == DropMark::On) {
        painter.setPen(QPen(colour, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(ItemRect(mDropMarkRow).adjusted(1, 1, -1, -1));
        return;
    }
    // Two pixels across the border above the row, or below the last row.
    int border = 0;
    if (mDropMarkRow < Count())
        border = ItemRect(mDropMarkRow).top();
    else if (Count() > 0)
        border = ItemRect(Count() - 1).bottom() + 1;
    const int top = std::clamp(border - 1, 0, std::max(viewport()->height() - 2, 0));
    painter.fillRect(QRect(0, top, viewport()->width(), 2), colour);
}

template <typename Step> void OwnerDrawList::TrackSelection(Step step)
{
    const int before = ItemIndex();
    step();
    if (ItemIndex() != before)
        RaiseClick();
}

void OwnerDrawList::RaiseClick()
{
    if (OnClick)
        OnClick();
}
