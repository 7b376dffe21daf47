#include "modalfocus.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

void ModalFocus::Install()
{
    static QPointer<ModalFocus> installed;
    if (!installed)
        installed = new ModalFocus(qApp);
}

ModalFocus::ModalFocus(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool ModalFocus::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->isModal()) {
            if (type == QEvent::Show)
                Shown(widget);
            else
                Hidden(widget);
        }
    }
    return false;
}

void ModalFocus::Shown(QWidget* dialog)
{
    const auto same = [dialog](const Opened& opened) { return opened.dialog == dialog; };
    if (std::any_of(mOpened.begin(), mOpened.end(), same))
        return;
    // Where the focus is nowhere (a dialog just closed, its window not yet
    // given back), the control that had it last in the window the dialog
    // belongs to.
    QWidget* control = QApplication::focusWidget();
    QWidget* window = QApplication::activeWindow();
    if (!control && dialog->parentWidget()) {
        window = dialog->parentWidget()->window();
        control = window->focusWidget();
    }
    mOpened.push_back({dialog, control, window});
}

void ModalFocus::Hidden(QWidget* dialog)
{
    const auto same = [dialog](const Opened& opened) { return opened.dialog == dialog; };
    const auto found = std::find_if(mOpened.begin(), mOpened.end(), same);
    if (found == mOpened.end())
        return;
    const Opened opened = *found;
    mOpened.erase(found);
    // Dialogs that went with it (or before it) are forgotten.
    mOpened.erase(std::remove_if(mOpened.begin(), mOpened.end(),
                                 [](const Opened& other) { return !other.dialog; }),
                  mOpened.end());
    GiveBack(opened);
}

void ModalFocus::GiveBack(const Opened& opened)
{
    QWidget* control =
        opened.control && opened.control->isVisible() ? opened.control.data() : nullptr;
    QWidget* window = control ? control->window() : opened.window.data();
    if (!window || !window->isVisible())
        return;
    window->activateWindow();
    // The window gives the focus to the control that had it last there.
    // Where the window system has already given the window the focus, Qt's
    // widgets are told at once.
    if (QGuiApplication::focusWindow() == window->windowHandle() &&
        QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
}
