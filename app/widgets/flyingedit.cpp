#include "flyingedit.h"

#include "ownerdrawlist.h"
#include "standardkeys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QValidator>

namespace {

// Hands every edit of the line edit to a test of its owner's.
class EditTest final : public QValidator {
public:
    EditTest(std::function<bool(const QString&)> acceptable, QObject* parent)
        : QValidator(parent), mAcceptable(std::move(acceptable))
    {
    }
    State validate(QString& text, int&) const override
    {
        return mAcceptable(text) ? Acceptable : Invalid;
    }

private:
    std::function<bool(const QString&)> mAcceptable;
};

enum class TextStep { None, Undo, Redo };

TextStep TextStepOf(const QKeyEvent& event)
{
    if (IsUndoKey(event))
        return TextStep::Undo;
    if (IsRedoKey(event))
        return TextStep::Redo;
    return TextStep::None;
}

// True when text is before with one run of characters taken out.
bool OnlyRemoves(const QString& before, const QString& text)
{
    if (text.size() >= before.size())
        return false;
    qsizetype head = 0;
    while (head < text.size() && text[head] == before[head])
        ++head;
    qsizetype tail = 0;
    const qsizetype gap = before.size() - text.size();
    while (head + tail < text.size() &&
           text[text.size() - 1 - tail] == before[gap + text.size() - 1 - tail])
        ++tail;
    return head + tail == text.size();
}

} // namespace

FlyingEdit::FlyingEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new EditTest([this](const QString& text) { return Acceptable(text); }, this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { mLastText = text; });
    setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid palette(dark); background: palette(base); padding: 0; }"));
    hide();
}

bool FlyingEdit::Acceptable(const QString& text) const
{
    // Qt undoes a refused edit only when the text before it was acceptable,
    // so a text set from code is acceptable whatever its length: otherwise
    // typing behind a starting text of 1234 would go through unchecked.
    return text.size() <= kMaxLength || mSettingText || text == mLastText ||
           OnlyRemoves(mLastText, text);
}

void FlyingEdit::SetText(const QString& text)
{
    mSettingText = true;
    setText(text);
    mSettingText = false;
    mLastText = text;
}

bool FlyingEdit::event(QEvent* event)
{
    // The editor's undo keys are its own, before any shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride &&
        TextStepOf(*static_cast<QKeyEvent*>(event)) != TextStep::None) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void FlyingEdit::keyPressEvent(QKeyEvent* event)
{
    if (const TextStep step = TextStepOf(*event); step != TextStep::None) {
        step == TextStep::Undo ? undo() : redo();
        event->accept();
        return;
    }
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

bool FlyingEdit::CommitOrCancel(QChar& key, QWidget* list)
{
    if (key != u'\r' && key != u'\x1b')
        return false;
    // Emptied first: the exit step runs during the focus move.
    if (key == u'\x1b')
        clear();
    key = QChar();
    MoveFocus(list);
    return true;
}

std::optional<std::uint16_t> FlyingEdit::TypedID() const
{
    bool converted = false;
    const int value = text().toInt(&converted, 10);
    if (!converted)
        return std::nullopt;
    return std::uint16_t(value);
}

void FlyingEdit::showEvent(QShowEvent* event)
{
    QLineEdit::showEvent(event);
    SetEntered(true);
}

void FlyingEdit::hideEvent(QHideEvent* event)
{
    // Hidden without its exit step (the window closing): nothing more to do.
    SetEntered(false);
    QLineEdit::hideEvent(event);
}

void FlyingEdit::focusOutEvent(QFocusEvent* event)
{
    // A menu opened from the keyboard takes the focus through the menu bar,
    // and a line edit drops its selection then: kept, as for a menu opened
    // with the mouse, so that the menu's Copy has the text to copy.
    QFocusEvent asPopup(QEvent::FocusOut, Qt::PopupFocusReason);
    QLineEdit::focusOutEvent(event->reason() == Qt::MenuBarFocusReason ? &asPopup : event);
    if (LeavesForAnotherControl(event->reason()))
        Exit();
}

void FlyingEdit::ExitIfLeft()
{
    if (window()->focusWidget() != this)
        Exit();
}

void FlyingEdit::Exit()
{
    if (!mEntered)
        return;
    SetEntered(false);
    if (OnExit)
        OnExit();
}

void FlyingEdit::SetEntered(bool entered)
{
    if (entered == mEntered)
        return;
    mEntered = entered;
    emit EnteredChanged(entered);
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

void MoveFocus(QWidget* control)
{
    QWidget* losing = control->window()->focusWidget();
    control->setFocus(Qt::OtherFocusReason);
    // Qt sends focus events only while it regards the window as active; the
    // exit step of the editor that lost the focus must run all the same.
    if (auto* editor = qobject_cast<FlyingEdit*>(losing); editor && editor != control)
        editor->ExitIfLeft();
}
