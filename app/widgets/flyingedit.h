#pragma once

#include <QLineEdit>

#include <cstdint>
#include <functional>
#include <optional>

// An in-place ID editor: a flat single-line edit box that takes at most three
// characters and, once SetDigitsOnly is on, only the digits 0 to 9 from the
// keyboard. Typing and pasting are held to the length alone: an edit that
// would leave more than three characters is refused, except one that only
// shortens the text. A longer starting text set with SetText (an ID such as
// 1234) stays whole.
//
// The editor is entered when it is shown and left exactly once, when the
// keyboard focus moves from it to another control of the same window: Enter
// and Esc (through OnKeyPress), Tab, a click elsewhere or MoveFocus. OnExit
// runs then, inside the focus move, so before the call that moved the focus
// returns. A menu that opens, a dialog that opens or another application
// taking the focus does not leave the editor.
//
// The undo and redo keys (standardkeys.h) undo and redo typing in the editor;
// while it has the focus they never reach the window's own commands.
class FlyingEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 3;

    explicit FlyingEdit(QWidget* parent);

    void SetDigitsOnly(bool digitsOnly) { mDigitsOnly = digitsOnly; }
    bool DigitsOnly() const { return mDigitsOnly; }

    // Sets the text from code; any length is kept.
    void SetText(const QString& text);

    // True from the moment the editor is shown until its exit step runs.
    bool Entered() const { return mEntered; }
    // Runs the exit step when the editor is entered and its focus has gone
    // elsewhere without a focus event (Qt sends none while it does not regard
    // the window as active).
    void ExitIfLeft();

    // Enter and Esc typed in the editor, shared by both lists: each is
    // consumed and moves the focus to list, which runs the exit step; Esc
    // empties the editor first, so that the exit step stores nothing. True
    // when key was one of them.
    bool CommitOrCancel(QChar& key, QWidget* list);
    // What the exit step stores: the text as a decimal number reduced to its
    // low 16 bits (a pasted -5 gives 65531); nothing for an empty text or one
    // that does not convert.
    std::optional<std::uint16_t> TypedID() const;

    // Sees every character typed; a character it sets to 0 is consumed.
    std::function<void(QChar& key)> OnKeyPress;
    std::function<void()> OnExit;

signals:
    // The editor was entered (shown) or left.
    void EnteredChanged(bool entered);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool Acceptable(const QString& text) const;
    bool LeavesForAnotherControl(Qt::FocusReason reason) const;
    void Exit();
    void SetEntered(bool entered);

    bool mDigitsOnly = false;
    bool mEntered = false;
    QString mLastText;         // the text before the edit being checked
    bool mSettingText = false; // inside SetText
};

// Moves the keyboard focus to control, as the user does with Tab or a click:
// an in-place editor that loses it runs its exit step before this returns,
// whether or not Qt regards the window as active.
void MoveFocus(QWidget* control);
