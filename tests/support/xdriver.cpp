#include "xdriver.h"

#include "tform1.h"

#include <lzoconf.h>

#include <QApplication>
#include <QCursor>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

const QString kTool = QStringLiteral("xdotool");

// Runs xdotool while the event loop goes on, as it does while a user types,
// then lets Qt take in what the X server sent meanwhile.
bool XDoTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(kTool, arguments);
    if (!tool.waitForStarted(kXPatience))
        return false;
    if (!QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, kXPatience))
        return false;
    XCatchUp();
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// A place in logical pixels as xdotool takes it, in the screen's pixels: Qt
// places the screen at the origin of both, and QT_SCALE_FACTOR scales one
// from the other.
QStringList Coordinates(QPoint global)
{
    const qreal scale = QGuiApplication::primaryScreen()->devicePixelRatio();
    return {QString::number(qRound(global.x() * scale)),
            QString::number(qRound(global.y() * scale))};
}

// What the program has seen the pointer do.
enum class Pointer { Press, Move };

struct PointerEvent {
    Pointer kind;
    QPoint at;
};

// A press or a move the program handles, and where on the screen: mouse
// events carry that place, drag events only relative to the window or widget
// that receives them. Once a drag has begun, Qt's drag takes the mouse moves
// itself and sends drag moves to the window below instead.
std::optional<PointerEvent> SeenPointer(QObject* receiver, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return PointerEvent{Pointer::Press,
                            static_cast<QMouseEvent*>(event)->globalPosition().toPoint()};
    case QEvent::MouseMove:
        return PointerEvent{Pointer::Move,
                            static_cast<QMouseEvent*>(event)->globalPosition().toPoint()};
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        const QPoint at = static_cast<QDropEvent*>(event)->position().toPoint();
        if (auto* widget = qobject_cast<QWidget*>(receiver))
            return PointerEvent{Pointer::Move, widget->mapToGlobal(at)};
        if (auto* window = qobject_cast<QWindow*>(receiver))
            return PointerEvent{Pointer::Move, window->mapToGlobal(at)};
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// xdotool runs one after the other, each started once the program has
// handled the pointer event the one before caused. It is driven by the
// program's own events, not by the caller's stack: a drag runs an event loop
// of its own, inside the mouse move that began it, until the button is
// released, and the steps must go on in that loop.
class XSequence : public QObject {
public:
    struct Step {
        QStringList arguments;
        // The pointer event that shows the step was handled, if any.
        std::optional<PointerEvent> awaited;
    };

    explicit XSequence(std::vector<Step> steps) : mSteps(std::move(steps))
    {
        connect(&mTool, &QProcess::finished, this, &XSequence::Poll);
        connect(&mTool, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                Finish(false);
        });
        mLimit.setSingleShot(true);
        connect(&mLimit, &QTimer::timeout, this, [this] { Finish(false); });
    }

    // Sends every step; true when all were handled.
    bool Run()
    {
        qApp->installEventFilter(this);
        Poll();
        const bool ended =
            QTest::qWaitFor([this] { return mDone; }, kXPatience * int(mSteps.size() + 1));
        if (!ended)
            Finish(false);
        qApp->removeEventFilter(this);
        XCatchUp();
        return mSucceeded;
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (const auto seen = SeenPointer(receiver, event)) {
            mSeen.push_back(*seen);
            // After the event was handled, or inside the loop that handling
            // it started.
            QMetaObject::invokeMethod(this, &XSequence::Poll, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool Handled(const Step& step) const
    {
        if (!step.awaited)
            return true;
        return std::any_of(
            mSeen.begin() + std::ptrdiff_t(mMark), mSeen.end(), [&](const PointerEvent& seen) {
                return seen.kind == step.awaited->kind && seen.at == step.awaited->at;
            });
    }

    void Poll()
    {
        if (mDone || mTool.state() != QProcess::NotRunning)
            return;
        if (mStarted) {
            if (mTool.exitStatus() != QProcess::NormalExit || mTool.exitCode() != 0)
                return Finish(false);
            if (!Handled(mSteps[mIndex]))
                return;
            mStarted = false;
            if (++mIndex == mSteps.size())
                return Finish(true);
        }
        mMark = mSeen.size();
        mStarted = true;
        mLimit.start(kXPatience);
        mTool.start(kTool, mSteps[mIndex].arguments);
    }

    void Finish(bool succeeded)
    {
        if (mDone)
            return;
        mDone = true;
        mSucceeded = succeeded;
        mLimit.stop();
        // Never leave a button held down for the tests that follow.
        if (!succeeded)
            QProcess::execute(kTool, {QStringLiteral("mouseup"), QStringLiteral("1")});
    }

    std::vector<Step> mSteps;
    std::vector<PointerEvent> mSeen;
    QProcess mTool;
    QTimer mLimit;
    std::size_t mIndex = 0;
    std::size_t mMark = 0;
    bool mStarted = false;
    bool mDone = false;
    bool mSucceeded = false;
};

} // namespace

TForm1* MainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TForm1*>(widget))
            return form;
    return nullptr;
}

TForm1* ActiveMainWindow()
{
    TForm1* form =
        QGuiApplication::platformName() == QStringLiteral("xcb") ? MainWindow() : nullptr;
    if (!form || !QTest::qWaitForWindowExposed(form, kXPatience))
        return nullptr;
    // The window manager gives the new window the focus; now and then, on a
    // busy machine, it does not, and the window asks for it, as a click on
    // it would.
    if (!QTest::qWaitFor([form] { return form->isActiveWindow(); }, kXPatience / 4))
        form->activateWindow();
    return QTest::qWaitFor([form] { return form->isActiveWindow(); }, kXPatience) ? form : nullptr;
}

bool StartTestsInProgram(std::function<int()> runTests)
{
    if (lzo_init() != LZO_E_OK)
        return false;
    QTimer::singleShot(0, qApp, [runTests = std::move(runTests)] {
        if (runTests() != 0) {
            QCoreApplication::exit(1);
            return;
        }
        // The tests leave changes unsaved, which Exit would ask about: the
        // program ends without the question (the tests that end it as a
        // user does answer it).
        QCoreApplication::exit(0);
    });
    return true;
}

void XCatchUp()
{
    QGuiApplication::sync();
}

bool XKeys(const QString& chords)
{
    return XDoTool(
        QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} +
        chords.split(QLatin1Char(' ')));
}

bool XType(const QString& text)
{
    // After "--", text is typed even when it begins with "-", as "-9" does.
    return XDoTool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                    QStringLiteral("--"), text});
}

bool XClick(QWidget* widget, QPoint at, int button, int count)
{
    // No --sync: it waits until the pointer has moved, which it never does
    // when it is there already, and gives up only after 15 seconds (two
    // clicks on the same row cost 30 of the tests' 42 seconds). The X server
    // takes the move before the click in any case.
    return XDoTool(QStringList{QStringLiteral("mousemove")} + Coordinates(widget->mapToGlobal(at)) +
                   QStringList{QStringLiteral("click"), QStringLiteral("--repeat"),
                               QString::number(count), QString::number(button)});
}

bool XDrag(QWidget* widget, QPoint from, QPoint to)
{
    const QPoint start = widget->mapToGlobal(from);
    const QPoint end = widget->mapToGlobal(to);
    const QString move = QStringLiteral("mousemove");
    std::vector<XSequence::Step> steps;
    // A pointer already at the start makes no motion to wait for.
    if (QCursor::pos() != start)
        steps.push_back(
            {QStringList{move} + Coordinates(start), PointerEvent{Pointer::Move, start}});
    steps.push_back(
        {{QStringLiteral("mousedown"), QStringLiteral("1")}, PointerEvent{Pointer::Press, start}});
    // Steps of a few pixels each, then the drop point.
    constexpr int kSteps = 8;
    QPoint last = start;
    for (int step = 1; step <= kSteps; ++step) {
        const QPoint at = start + (end - start) * step / kSteps;
        if (at != last)
            steps.push_back({QStringList{move} + Coordinates(at), PointerEvent{Pointer::Move, at}});
        last = at;
    }
    // The release ends the drag; what the drop does is for the caller to
    // wait for.
    steps.push_back({{QStringLiteral("mouseup"), QStringLiteral("1")}, std::nullopt});
    return XSequence(std::move(steps)).Run();
}

bool XClickHolding(QWidget* widget, QPoint at, const QString& keys, int button)
{
    return XDoTool(QStringList{QStringLiteral("mousemove")} + Coordinates(widget->mapToGlobal(at)) +
                   QStringList{QStringLiteral("keydown"), keys, QStringLiteral("click"),
                               QString::number(button), QStringLiteral("keyup"), keys});
}

XModalAnswer::XModalAnswer(std::function<bool(QWidget*)> ready, std::function<bool()> answer)
    : mReady(std::move(ready)), mAnswer(std::move(answer))
{
    connect(&mTimer, &QTimer::timeout, this, &XModalAnswer::Poll);
    mTimer.start(20);
}

void XModalAnswer::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isActiveWindow() || !mReady(modal))
        return;
    mTimer.stop();
    mFailed = !mAnswer();
    mDone = true;
}

XFileDialogAnswer::XFileDialogAnswer(const QString& name)
    : XModalAnswer(
          [](QWidget* modal) {
              auto* dialog = qobject_cast<QFileDialog*>(modal);
              const auto* field =
                  dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
              return field && QApplication::focusWidget() == field;
          },
          [name] {
              return XKeys(QStringLiteral("ctrl+a")) && XType(name) &&
                     XKeys(QStringLiteral("Return"));
          })
{
}

XKeysAnswer::XKeysAnswer(const QString& title, const QString& chords)
    : XModalAnswer([title](QWidget* modal) { return modal->windowTitle() == title; },
                   [chords] { return XKeys(chords); })
{
}
