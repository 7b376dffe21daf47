/*
 * Plays user input into an X display by running xdotool, and answers modal dialogs while they are
 * open. The X functions turn widget positions or text into one argument list and hand it to
 * XDoTool, which holds its caller but lets Qt events run. XModalAnswer polls from a timer until
 * its ready test accepts the modal widget, then runs its answer a single time. The two derived
 * constructors supply just those two callables.
 */
#include "xdriver.h"

#include <QProcess>
#include <QTest>
#include <QWidget>

namespace {

// Runs xdotool while the event loop goes on, as it does while a user types.
bool XDoTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForStarted(5000))
        return false;
    // Blocking in waitForFinished would stop the event loop, and the widgets could not react to
    // the input while it arrives.
    if (!QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, 30000))
        return false;
    // The input is in the X server; let Qt take it in.
    QTest::qWait(50);
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

} // namespace

bool XKeys(const QString& chords)
{
    return XDoTool(
        QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} +
        chords.split(QLatin1Char(' ')));
}

bool XType(const QString& text)
{
    return XDoTool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

bool XClick(QWidget* widget, QPoint at, int button, int count)
{
    const QPoint global = widget->mapToGlobal(at);
    return XDoTool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                    QString::number(global.x()), QString::number(global.y()),
                    QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count),
                    QString::number(button)});
}

bool XDrag(QWidget* widget, QPoint from, QPoint to)
{
    const QPoint start = widget->mapToGlobal(from);
    const QPoint end = widget->mapToGlobal(to);
    QStringList arguments{QStringLiteral("mousemove"), QStringLiteral("--sync"),
                          QString::number(start.x()),  QString::number(start.y()),
                          QStringLiteral("mousedown"), QStringLiteral("1")};
    // Steps of a few pixels each, then the drop point, with short pauses so
    // that the program sees each one.
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step) {
        // Multiplying before dividing makes the last step land exactly on end: from (100, 100) to
        // (180, 140), step 1 is (110, 105) and step 8 is (180, 140).
        const QPoint at = start + (end - start) * step / kSteps;
        arguments << QStringLiteral("sleep") << QStringLiteral("0.05")
                  << QStringLiteral("mousemove") << QString::number(at.x())
                  << QString::number(at.y());
    }
    arguments << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup")
              << QStringLiteral("1");
    return XDoTool(arguments);
}

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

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
    // The answer runs the event loop itself, so a timer still running would enter Poll again and
    // send the keys twice.
    mTimer.stop();
    // mDone is set after a failed answer too, so success needs mFailed read as well.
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
              // Each call must succeed before the next, so Return is not pressed on a half-typed
              // name.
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
