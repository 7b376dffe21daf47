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

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

XFileDialogAnswer::XFileDialogAnswer(const QString& name) : mName(name)
{
    connect(&mTimer, &QTimer::timeout, this, &XFileDialogAnswer::Poll);
    mTimer.start(20);
}

void XFileDialogAnswer::Poll()
{
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isActiveWindow())
        return;
    const auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name || QApplication::focusWidget() != name)
        return;
    mTimer.stop();
    mFailed = !XKeys(QStringLiteral("ctrl+a")) || !XType(mName) || !XKeys(QStringLiteral("Return"));
    mDone = true;
}
