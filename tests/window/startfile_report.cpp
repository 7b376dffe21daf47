// The editor's own program start, linked with a start-up check that runs the
// library's check and then reports on standard output what the window holds
// once the file named on the command line was opened: the title, the records,
// the bound file, the platform and any message box (its lines joined by " / "),
// which it answers with OK.
// Then it closes the window, which ends the program.
#include "windowtest.h"

#include "lzodll.h"
#include "recordlistmodel.h"
#include "tform1.h"

#include <lzoconf.h>

#include <QApplication>
#include <QTest>

#include <cstdio>

namespace {

void Report(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
}

TForm1* MainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TForm1*>(widget))
            return form;
    return nullptr;
}

void ReportWindow(TForm1& form, const BoxSeen& box)
{
    Report(QStringLiteral("platform: ") + QGuiApplication::platformName());
    Report(QStringLiteral("title: ") + form.windowTitle());
    QStringList ids;
    for (int id : RowIDs(form))
        ids << QString::number(id);
    Report(QStringLiteral("records: ") + ids.join(QLatin1Char(' ')));
    Report(QStringLiteral("file: ") + form.BoundFileName());
    if (box.seen)
        Report(QStringLiteral("box: %1 | %2 | %3")
                   .arg(box.title,
                        QString(box.text).replace(QLatin1Char('\n'), QStringLiteral(" / ")),
                        QLatin1String(box.hasOwner ? "owned by the window" : "no owner")));
}

// Runs as the first step of the event loop, before the open that program
// start queued behind it.
void WaitForTheOpenThenReport()
{
    TForm1* form = MainWindow();
    if (!form) {
        Report(QStringLiteral("no window"));
        QCoreApplication::exit(1);
        return;
    }
    ModalAnswers answers(form);
    BoxSeen box;
    answers.PressOk(&box);
    // Queued behind the open: once it ran, so did the open, whole. A message
    // box runs its own loop, which may run this step too, but the wait below
    // looks only after the open returned.
    bool passed = false;
    QMetaObject::invokeMethod(
        qApp, [&passed] { passed = true; }, Qt::QueuedConnection);
    if (!QTest::qWaitFor([&passed] { return passed; }, 60000)) {
        Report(QStringLiteral("the open did not end"));
        QCoreApplication::exit(1);
        return;
    }
    ReportWindow(*form, box);
    if (answers.Unexpected() > 0)
        Report(QStringLiteral("more message boxes: %1").arg(answers.Unexpected()));
    std::fflush(stdout);
    form->close();
}

} // namespace

bool LzoLibraryUsable()
{
    if (lzo_init() != LZO_E_OK)
        return false;
    QMetaObject::invokeMethod(qApp, WaitForTheOpenThenReport, Qt::QueuedConnection);
    return true;
}
