/*
 * Picks a screen by its device pixels, puts a plain window on it for dialogs to open over, and
 * measures a dialog's layout there. The check first compares the window's frame with the screen's
 * available area, then goes through the window's descendants and judges each visible control by
 * its own rectangle or by that of the scroll area around it. It only reads the current geometry,
 * so the window must be laid out before it is called.
 */
#include "screenfit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>
#include <QWindow>

QScreen* ScreenOfSize(QSize pixels)
{
    // Qt gives the size in logical pixels, rounded: 1280 pixels at scale 1.5
    // are 853.
    for (QScreen* screen : QGuiApplication::screens()) {
        const QSizeF device = QSizeF(screen->size()) * screen->devicePixelRatio();
        // Rounding to logical pixels loses at most half of one, which is less than the ratio in
        // device pixels: 853 at 1.5 gives 1279.5, within 1.5 of 1280.
        if (qAbs(device.width() - pixels.width()) < screen->devicePixelRatio() &&
            qAbs(device.height() - pixels.height()) < screen->devicePixelRatio())
            return screen;
    }
    return nullptr;
}

std::unique_ptr<QWidget> WindowOn(QScreen* screen)
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Stand-in for the main window"));
    window->setScreen(screen);
    // Screens share one coordinate space, so the offset from this screen's own corner is what
    // places the window on it. The screen must not be null here, though ScreenOfSize can return
    // that.
    const QRect area = screen->availableGeometry();
    window->setGeometry(QRect(area.topLeft() + QPoint(20, 40), QSize(400, 300)));
    window->show();
    return window;
}

namespace {

bool IsControl(const QWidget* widget)
{
    // Menu bars and scroll bars take no Tab focus by default, so they are named by class.
    // Qt::TabFocus is a bit of StrongFocus too, but a widget with ClickFocus alone does not count.
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QMenuBar*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) || (widget->focusPolicy() & Qt::TabFocus);
}

// The scroll area whose viewport holds widget, if any.
const QAbstractScrollArea* ScrolledIn(const QWidget* widget, const QWidget* window)
{
    // Only an ancestor that is the area's viewport counts: an area's own scroll bars lie outside
    // it and are judged by themselves. The innermost area wins.
    for (const QWidget* parent = widget->parentWidget(); parent && parent != window;
         parent = parent->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()))
            if (area->viewport() == parent)
                return area;
    return nullptr;
}

// Whether widget is shown whole: inside each of its parents up to window.
bool ShownWhole(const QWidget* widget, const QWidget* window)
{
    QRect shown = widget->rect();
    for (const QWidget* w = widget; w != window; w = w->parentWidget()) {
        // Moves the rectangle into the parent's coordinates before comparing: a button 20 wide at
        // x 90 ends beyond a parent 100 wide. The widget must descend from window, or the walk
        // runs out of parents.
        shown.translate(w->pos());
        const QRect parent = w->parentWidget()->rect();
        if (!parent.contains(shown))
            return false;
    }
    return true;
}

QString Describe(const QWidget* widget)
{
    const QString name = widget->objectName().isEmpty()
                             ? QString::fromLatin1(widget->metaObject()->className())
                             : widget->objectName();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return QStringLiteral("%1 \"%2\"").arg(name, button->text());
    return name;
}

} // namespace

QStringList Unreachable(const QWidget* window, QSize minViewport)
{
    QStringList faults;
    const QRect available = window->screen()->availableGeometry();
    // The frame as the platform has it: a widget's own view of it can lag
    // behind the window manager's (Qt 6.4 under openbox).
    const QRect frame =
        window->windowHandle() ? window->windowHandle()->frameGeometry() : window->frameGeometry();
    if (!available.contains(frame))
        faults << QStringLiteral("the window's frame (%1, %2, %3 x %4) is not within the screen's "
                                 "available area (%5, %6, %7 x %8)")
                      .arg(frame.x())
                      .arg(frame.y())
                      .arg(frame.width())
                      .arg(frame.height())
                      .arg(available.x())
                      .arg(available.y())
                      .arg(available.width())
                      .arg(available.height());
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        // Controls on hidden pages are passed over, and so are those of child windows, which
        // findChildren also returns but whose positions are not relative to this window.
        if (!widget->isVisibleTo(window) || widget->window() != window || !IsControl(widget))
            continue;
        const QAbstractScrollArea* area = ScrolledIn(widget, window);
        const QWidget* judged = area ? static_cast<const QWidget*>(area) : widget;
        if (!ShownWhole(judged, window))
            faults << Describe(widget) + QStringLiteral(" is cut off");
        else if (area && (area->viewport()->width() < minViewport.width() ||
                          area->viewport()->height() < minViewport.height()))
            faults << Describe(widget) + QStringLiteral(" is in a scroll area too small to see");
    }
    return faults;
}
