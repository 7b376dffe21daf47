#pragma once

#include <QLineEdit>

#include <functional>

// An in-place ID editor: a flat single-line edit box that takes at most three
// characters and, once SetDigitsOnly is on, only the digits 0 to 9 from the
// keyboard. Pasted text is held to the length alone, and a longer starting
// text set from code (an ID such as 1234) stays whole.
//
// OnExit runs exactly when the keyboard focus moves from the editor to
// another control of the same window: Enter and Esc (through OnKeyPress), Tab,
// a click elsewhere or a focus move from code. A menu that opens, a dialog
// that opens or another application taking the focus does not leave the
// editor. It runs inside the focus move, so before that call returns.
class FlyingEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 3;

    explicit FlyingEdit(QWidget* parent);

    void SetDigitsOnly(bool digitsOnly) { mDigitsOnly = digitsOnly; }
    bool DigitsOnly() const { return mDigitsOnly; }

    // Sees every character typed; a character it sets to 0 is consumed.
    std::function<void(QChar& key)> OnKeyPress;
    std::function<void()> OnExit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool LeavesForAnotherControl(Qt::FocusReason reason) const;

    bool mDigitsOnly = false;
};
