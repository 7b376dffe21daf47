// After every question and every dialog the keyboard focus is back on the
// control that had it, in the window that had it, with and without the
// overview open beside the main window. Nothing here gives the focus back as
// a window manager would: the offscreen platform activates no window once a
// dialog closes, so what the tests see is what the program did itself.
#include "windowtest.h"

#include "overviewactions.h"
#include "overviewgrid.h"
#include "overviewwindow.h"
#include "ownerdrawlist.h"
#include "tform1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

// Runs commands that open dialogs or questions and checks afterwards that the active window and
// focus widget are those from before. The data rows carry a command's text, whether the overview
// is open and whether the command starts there. For each row the test writes its files, opens a
// base, puts the focus on the list or the overview's grid, and hands over to Run, which picks a
// branch by that same text. Run queues the answers in the ModalAnswers before the key or menu
// choice that opens the dialog, and the caller compares the focus once they are settled.
class FocusReturnTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void focusComesBackAfterEachQuestion_data();
    void focusComesBackAfterEachQuestion();

private:
    // Starts the command as a user does, with the answers its dialogs need
    // queued in answers.
    void Run(const QString& command, ModalAnswers& answers);
};

void FocusReturnTest::focusComesBackAfterEachQuestion_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("overviewOpen");
    QTest::addColumn<bool>("fromOverview"); // the command is the overview's
    const char* commands[] = {
        "replace: Export picture... over a file",
        "replace: Save As... over a file",
        "discard: New with unsaved changes, Cancel",
        "the editor's discard",
        "Go to ID",
        "Go to ID, not found",
        "the import messages",
        "the save failure",
    };
    // Eight commands, each with the overview closed and open, give 16 rows; the three started from
    // the overview below make 19.
    for (const char* command : commands) {
        QTest::addRow("%s", command) << QString::fromLatin1(command) << false << false;
        QTest::addRow("%s, the overview open", command)
            << QString::fromLatin1(command) << true << false;
    }
    for (const char* command :
         {"Set IDs", "replace: Export selected pictures... over a file", "the editor's discard"})
        QTest::addRow("the overview's %s", command) << QString::fromLatin1(command) << true << true;
}

// A QVERIFY or QFAIL that fails in here returns from Run only: the failure is recorded, but the
// caller still goes on to its own checks.
void FocusReturnTest::Run(const QString& command, ModalAnswers& answers)
{
    const QString existing = Path(QStringLiteral("001_ID00007.png"));
    // The prefixes have to stay distinct: "Export selected pictures..." does not begin with
    // "Export picture", so it passes on to its own branch.
    if (command.startsWith(QLatin1String("replace: Export picture"))) {
        answers.TypeExistingFileName(existing, true);
        TypeKeys(QStringLiteral("{Ctrl+Shift+E}"));
    } else if (command.startsWith(QLatin1String("replace: Save As"))) {
        answers.TypeExistingFileName(Path(QStringLiteral("other.bin")), true);
        TypeKeys(QStringLiteral("{Ctrl+Alt+S}"));
    } else if (command.startsWith(QLatin1String("replace: Export selected"))) {
        // A folder is typed here, not a file. The caller has put 001_ID00007.png in it, and the
        // selected first record has ID 7, which is what brings up the question.
        answers.TypeFileName(mDir->path());
        answers.Do([](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !Activate(box))
                return false;
            // The box may be deleted while the wait below runs events; the QPointer then turns
            // null, which counts as closed.
            const QPointer<QMessageBox> shown(box);
            TypeKeys(QStringLiteral("{Alt+R}")); // Replace, a moment later
            return QTest::qWaitFor([shown] { return !shown || !shown->isVisible(); });
        });
        answers.PressOk(); // how many were written
        OverviewWindow* overview = mForm->Overview();
        QVERIFY(ChooseFromMenu(overview->findChild<QMenu*>(QStringLiteral("OverviewEdit")),
                               overview->Commands().ExportSelected));
    } else if (command.startsWith(QLatin1String("discard"))) {
        // This makes the unsaved change, without which Ctrl+N would have nothing to ask about.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
        answers.Do([](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !Activate(box))
                return false;
            QTest::keyClick(box, Qt::Key_Escape);
            return !box->isVisible();
        });
        TypeKeys(QStringLiteral("{Ctrl+N}"));
    } else if (command == QLatin1String("the editor's discard")) {
        answers.Do([](QWidget* editor) {
            if (!Activate(editor))
                return false;
            // A change, then Esc: the question whether to discard it.
            TypeKeys(QStringLiteral("{Ctrl+I}"));
            // Set up before Escape is typed, because the question runs its own event loop inside
            // that key press: the timer fires in there and answers it. With the editor as context,
            // the timer is dropped if the editor goes first.
            QTimer::singleShot(0, editor, [] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box && Activate(box))
                    TypeKeys(QStringLiteral("{Alt+D}")); // Discard
            });
            TypeKeys(QStringLiteral("{Escape}"));
            return !editor->isVisible();
        });
        TypeKeys(QStringLiteral("{Ctrl+E}"));
    } else if (command == QLatin1String("Go to ID")) {
        // The base holds 7, 8 and 9, so 8 is found and no message follows; 99 in the next branch
        // is not, hence its extra PressOk.
        answers.TypeKeys(QStringLiteral("Go to ID"), QStringLiteral("{Ctrl+A}8{Return}"));
        TypeKeys(QStringLiteral("{Ctrl+G}"));
    } else if (command == QLatin1String("Go to ID, not found")) {
        answers.TypeKeys(QStringLiteral("Go to ID"), QStringLiteral("{Ctrl+A}99{Return}"));
        answers.PressOk();
        TypeKeys(QStringLiteral("{Ctrl+G}"));
    } else if (command == QLatin1String("the import messages")) {
        const QString notAPicture = Path(QStringLiteral("notes.png"));
        QFile notes(notAPicture);
        // Five bytes of text under a picture's name: the file can be opened but not decoded, so
        // the import has something to report.
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("notes") == 5);
        notes.close();
        answers.TypeFileName(notAPicture);
        answers.PressOk();
        TypeKeys(QStringLiteral("{Ctrl+Shift+I}"));
    } else if (command == QLatin1String("the save failure")) {
        // The base's folder is gone by the time of the save.
        QVERIFY(QDir(Path(QStringLiteral("gone"))).removeRecursively());
        answers.PressOk();
        TypeKeys(QStringLiteral("{Ctrl+S}"));
    } else if (command == QLatin1String("Set IDs")) {
        answers.TypeKeys(QStringLiteral("Set IDs"), QStringLiteral("{Return}"));
        OverviewWindow* overview = mForm->Overview();
        QVERIFY(ChooseFromMenu(overview->findChild<QMenu*>(QStringLiteral("OverviewEdit")),
                               overview->Commands().SetIDs));
    } else {
        QFAIL("unknown command");
    }
}

void FocusReturnTest::focusComesBackAfterEachQuestion()
{
    QFETCH(QString, command);
    QFETCH(bool, overviewOpen);
    QFETCH(bool, fromOverview);
    // The save failure gets a folder of its own, so that Run can remove it without touching the
    // other files of the test.
    const QString base = command == QLatin1String("the save failure")
                             ? Path(QStringLiteral("gone/base.bin"))
                             : Path(QStringLiteral("base.bin"));
    QVERIFY(QDir().mkpath(QFileInfo(base).path()));
    QVERIFY(WriteBase(base, {7, 8, 9}));
    QVERIFY(WriteBase(Path(QStringLiteral("other.bin")), {1}));
    // The pixels are left uninitialised; only the presence of a file with this name matters.
    QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(Path(QStringLiteral("001_ID00007.png"))));
    QVERIFY(OpenThroughDialog(*mForm, base));
    ClickRow(mForm->LBQuillon, 0);

    QWidget* control = mForm->LBQuillon;
    if (overviewOpen) {
        OverviewWindow* overview = OpenOverview(*mForm);
        QVERIFY(overview);
        if (fromOverview) {
            control = overview->Grid();
            ClickCell(overview->Grid(), 0);
        } else {
            // Opening the overview can take the activation with it, and setFocus takes effect only
            // in the active window, so the main window is activated first.
            QVERIFY(Activate(mForm.get()));
            mForm->LBQuillon->setFocus();
        }
    }
    // The starting point must hold, or the comparison at the end would prove nothing.
    QCOMPARE(QApplication::focusWidget(), control);

    ModalAnswers answers(mForm.get());
    Run(command, answers);
    QVERIFY(answers.Settled());
    // Activation may arrive with a later event, so this one waits; the focus is then compared at
    // once, with no second wait.
    QTRY_COMPARE(QApplication::activeWindow(), control->window());
    QCOMPARE(QApplication::focusWidget(), control);
}

QTEST_MAIN(FocusReturnTest)
#include "focusreturn_test.moc"
