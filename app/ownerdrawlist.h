#pragma once

#include <QListView>

#include <functional>

// A single-selection list whose rows its delegate draws, with the events of
// the editor's list boxes:
// - OnClick runs when the user changes the selection (mouse or keys) or
//   clicks a row; setting the selection from code raises nothing.
// - OnKeyDown sees every key first, OnKeyPress then every character typed; a
//   character it sets to 0 is consumed.
// - The user cannot take the selection away, and typing never searches rows.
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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyboardSearch(const QString&) override {}
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    // Runs step and raises OnClick when it moved the selection.
    template <typename Step> void TrackSelection(Step step);
    void RaiseClick();
};

// The character a key event types, as the key handlers see it: a printable
// character or one of the control characters Enter, Esc, Tab and Backspace;
// 0 for keys that type nothing and for keys held with Ctrl or Alt.
QChar TypedCharacter(const QKeyEvent& event);
