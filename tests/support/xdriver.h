#pragma once

// A person at the keyboard and mouse of a real X display: input goes through
// the X server (xdotool and the XTEST extension), so the window manager, the
// focus and Qt's own event handling see exactly what they see from a user.
//
// Nothing here waits a fixed time. Each call returns once the X server has
// taken the input and Qt has handled every event the server sent it up to
// then (XCatchUp), with the event loop running meanwhile; what the input
// causes later (a dialog reading its folder, a repaint) is for the caller to
// wait for, as a condition: QTRY_VERIFY_WITH_TIMEOUT(..., kXPatience) or
// QTest::qWaitFor(..., kXPatience).
#include <QPoint>
#include <QString>

#include <functional>

class TForm1;

class QWidget;

// How long any wait on the program may take before it counts as a failure.
// Every wait ends as soon as its condition holds, so this limit is reached
// only when something is wrong; it is generous for a loaded machine and the
// sanitizer build.
inline constexpr int kXPatience = 20000;

// Key chords in xdotool's names, one after the other: "ctrl+o", "Return".
[[nodiscard]] bool XKeys(const QString& chords);
// Types text into whatever has the keyboard focus.
[[nodiscard]] bool XType(const QString& text);
// Moves the pointer to at in widget and clicks the button (1 left, 3 right)
// count times. Places are the widget's logical pixels, put on the screen's
// own pixels at the screen scale the program runs with.
[[nodiscard]] bool XClick(QWidget* widget, QPoint at, int button = 1, int count = 1);
// Clicks the left button (or button: 4 and 5 turn the wheel) at at in
// widget with keys held down meanwhile, in xdotool's names: "ctrl", "shift".
[[nodiscard]] bool XClickHolding(QWidget* widget, QPoint at, const QString& keys, int button = 1);
// Presses the left button at from in widget, moves the pointer to to in a
// few steps and releases it there, as a user drags. Each step is sent once
// the program has handled the one before (a mouse move, or a drag move once
// its drag has begun), so it works the same however fast the machine is.
[[nodiscard]] bool XDrag(QWidget* widget, QPoint from, QPoint to);
// The program's main window; null before it is made.
TForm1* MainWindow();
// The same once it is shown on the X display and is the active window; null
// when the program runs on another platform or the window never got there.
TForm1* ActiveMainWindow();

// The start-up check of a real-window test program (it stands in for the
// program's own, after the library's): once the program has started,
// runTests runs inside it and returns how many tests failed; the window is
// then closed (exit code 0) only when none did, else the program ends with 1.
bool StartTestsInProgram(std::function<int()> runTests);

// Waits until Qt has handled every event the X server has sent the program
// so far: a round trip to the server, then the events that came before its
// answer. The X server handles the input of one xdotool run before that run
// ends, so after it everything that input caused directly has been handled.
void XCatchUp();

#include <QObject>
#include <QTimer>

// Answers the next modal window as a keyboard user does, once it is the
// active window and ready: the command that opens it runs it modally, so the
// answer comes from the event loop inside it.
class XModalAnswer : public QObject {
    Q_OBJECT
public:
    // ready: the modal window can take the answer; answer: sends the input,
    // true when all of it was sent.
    XModalAnswer(std::function<bool(QWidget*)> ready, std::function<bool()> answer);
    // True once the answer was sent.
    bool Done() const { return mDone; }
    bool Failed() const { return mFailed; }

private:
    void Poll();

    std::function<bool(QWidget*)> mReady;
    std::function<bool()> mAnswer;
    QTimer mTimer;
    bool mDone = false;
    bool mFailed = false;
};

// In the next file dialog, with its name field focused: selects the field's
// text, types name and presses Enter.
class XFileDialogAnswer : public XModalAnswer {
    Q_OBJECT
public:
    explicit XFileDialogAnswer(const QString& name);
};

// In the next modal window titled title: the key chords, as XKeys sends them.
class XKeysAnswer : public XModalAnswer {
    Q_OBJECT
public:
    XKeysAnswer(const QString& title, const QString& chords);
};
