#include "ownerdrawlist.h"

#include <QKeyEvent>
#include <QMouseEvent>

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

int OwnerDrawList::ItemIndex() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !selectionModel() || !selectionModel()->isSelected(current))
        return -1;
    return current.row();
}

void OwnerDrawList::SetItemIndex(int row)
{
    if (!model() || !selectionModel())
        return;
    const QModelIndex index = model()->index(row, 0);
    if (!index.isValid()) {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

int OwnerDrawList::Count() const
{
    return model() ? model()->rowCount() : 0;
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
    const int before = ItemIndex();
    QListView::mousePressEvent(event);
    // A click on a row counts as a selection by the user even when that row
    // was already selected.
    if (ItemIndex() != before || indexAt(event->position().toPoint()).isValid())
        RaiseClick();
}

void OwnerDrawList::mouseMoveEvent(QMouseEvent* event)
{
    TrackSelection([&] { QListView::mouseMoveEvent(event); });
}

void OwnerDrawList::mouseReleaseEvent(QMouseEvent* event)
{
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
    // Ctrl+click would deselect the selected row; a list box keeps it.
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::NoUpdate;
    return command;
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
