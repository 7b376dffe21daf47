#pragma once

#include <QItemSelectionModel>
#include <QListView>

#include <functional>

// The row of a single-row selection: the current row while it is selected,
// -1 for none. SelectRow makes row the one selected and current, and selects
// nothing for a row not in the model.
int SelectedRow(const QItemSelectionModel& selection);
void SelectRow(QItemSelectionModel& selection, int row);

// A single-selection list whose rows its delegate draws, with the events of
// the editor's list boxes:
// - OnClick runs when the user changes the selection (mouse or keys) or
//   clicks a row; setting the selection from code raises nothing.
// - OnKeyDown sees every key first, OnKeyPress then every character typed; a
//   character it sets to 0 is consumed.
// - The user cannot take the selection away, and typing never searches rows.
// - With OnStartDrag set, pressing the left button on a row and moving the
//   mouse by the platform's drag distance raises OnStartDrag for that row
//   (the press has selected it); moving with the button held never selects
//   other rows then. With OnDragOver set and the viewport taking drops
//   (setAcceptDrops), the rows take drops: OnDragOver sees a drag as it
//   enters and at every move and accepts or ignores it, which the cursor
//   shows, and OnDragDrop sees the drop.
class OwnerDrawList : public QListView {
    Q_OBJECT
public:
    explicit OwnerDrawList(QWidget* parent);

    // The selected row, -1 when there is none.
    int ItemIndex() const;
    // Selects row (none when it is outside the rows) and scrolls it into view.
    void SetItemIndex(int row);
    int Count() const;
    // The row's rectangle in the list's client (viewport) coordinates.
    QRect ItemRect(int row) const;

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(int key, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    std::function<void(QChar& key)> OnKeyPress;
    std::function<void(int row)> OnStartDrag;
    std::function<void(QDragMoveEvent& event)> OnDragOver;
    std::function<void(QDropEvent& event)> OnDragDrop;

    // Where a drop would go, drawn over the rows until the drag leaves or
    // drops: a line in front of row (below the last row for Count()), or a
    // frame round row.
    enum class DropMark { None, Before, On };
    void ShowDropMark(DropMark mark, int row);
    DropMark ShownDropMark() const { return mDropMark; }
    int DropMarkRow() const { return mDropMarkRow; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyboardSearch(const QString&) override {}
    // Rows keep their fixed height whatever they hold, so a change of data
    // needs the rows drawn again, not the whole list laid out again, which
    // a list view in list mode does on every change.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    // Runs step and raises OnClick when it moved the selection.
    template <typename Step> void TrackSelection(Step step);
    void RaiseClick();
    // True when the move started a row drag or belongs to a press that may.
    bool DragsRow(const QMouseEvent& event);
    void PaintDropMark();

    int mPressedRow = -1; // the row a left-button press may drag, -1 for none
    QPoint mPressedAt;
    DropMark mDropMark = DropMark::None;
    int mDropMarkRow = -1;
};

// The character a key event types, as the key handlers see it: a printable
// character or one of the control characters Enter, Esc, Tab and Backspace;
// 0 for keys that type nothing and for keys held with Ctrl or Alt.
QChar TypedCharacter(const QKeyEvent& event);
