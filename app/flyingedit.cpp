#include "flyingedit.h"

#include "ownerdrawlist.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QValidator>

namespace {

// Refuses any edit that would leave more than kMaxLength characters. Qt
// validates what typing and pasting produce, but not a text set from code, so
// a longer starting text stays whole while nothing can be added to it.
class LengthLimit final : public QValidator {
public:
    LengthLimit(int limit, QObject* parent) : QValidator(parent), mLimit(limit) {}
    State validate(QString& text, int&) const override
    {
        return text.size() <= mLimit ? Acceptable : Invalid;
    }

private:
    int mLimit;
};

} // namespace

FlyingEdit::FlyingEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new LengthLimit(kMaxLength, this));
    setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid palette(dark); background: palette(base); padding: 0; }"));
    hide();
}

void FlyingEdit::keyPressEvent(QKeyEvent* event)
{
    QChar typed = TypedCharacter(*event);
    if (!typed.isNull() && OnKeyPress) {
        OnKeyPress(typed);
        if (typed.isNull()) {
            event->accept();
            return;
        }
    }
    // The digits-only style refuses every other printable character typed.
    if (mDigitsOnly && typed.isPrint() && !(typed >= u'0' && typed <= u'9')) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void FlyingEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (OnExit && LeavesForAnotherControl(event->reason()))
        OnExit();
}

bool FlyingEdit::LeavesForAnotherControl(Qt::FocusReason reason) const
{
    // Menus (opened by mouse or by the Alt key), dialogs and other
    // applications take the focus only for a while and give it back.
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
        reason == Qt::MenuBarFocusReason)
        return false;
    // During the focus-out event the application's focus widget is already
    // the one that takes the focus.
    const QWidget* next = QApplication::focusWidget();
    return next && next != this && next->window() == window() &&
           !qobject_cast<const QMenuBar*>(next);
}
