#pragma once

// A person at the keyboard and mouse of a real X display: input goes through
// the X server (xdotool and the XTEST extension), so the window manager, the
// focus and Qt's own event handling see exactly what they see from a user.
// Each call waits, with the event loop running, until the input is sent.
#include <QPoint>
#include <QString>

class QWidget;

// Key chords in xdotool's names, one after the other: "ctrl+o", "Return".
[[nodiscard]] bool XKeys(const QString& chords);
// Types text into whatever has the keyboard focus.
[[nodiscard]] bool XType(const QString& text);
// Moves the pointer to at in widget and clicks the button (1 left, 3 right)
// count times.
[[nodiscard]] bool XClick(QWidget* widget, QPoint at, int button = 1, int count = 1);

#include <QObject>
#include <QTimer>

// Answers the next file dialog as a keyboard user does: once it is the
// active window with its name field focused, selects the field's text, types
// name and presses Enter. The command that opens the dialog runs it modally,
// so the answer comes from the event loop inside it.
class XFileDialogAnswer : public QObject {
    Q_OBJECT
public:
    explicit XFileDialogAnswer(const QString& name);
    // True once the name was typed and Enter pressed, all of it sent.
    bool Done() const { return mDone; }
    bool Failed() const { return mFailed; }

private:
    void Poll();

    QString mName;
    QTimer mTimer;
    bool mDone = false;
    bool mFailed = false;
};
