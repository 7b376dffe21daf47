// "Edit picture", driven as a user drives it: key presses into the control
// with the focus, mouse strokes on the canvas, clicks on the buttons. Each
// case checks the whole picture the dialog gives back, so that a pixel
// changed anywhere else shows up, and that the canvas and both previews show
// exactly that picture. Every test starts from the editor's default choices
// (tool, levels, zoom, grid), whatever ran before it.
#include "pictureeditordriver.h"
#include "windowtest.h"

#include "basedocument.h"
#include "editorchoices.h"
#include "picturecanvas.h"
#include "pictureeditor.h"
#include "previewbox.h"
#include "standardkeys.h"

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <climits>

namespace {

// What the question before discarding showed, and how it was answered.
struct QuestionSeen {
    // Set by See(), so a default-built value can be told from one filled in from a box that was
    // really on screen.
    bool seen = false;
    QString title;
    QString text;
    QStringList buttons; // as shown, without the & of their keys
    QString defaultButton;
    QString focused; // the button Enter presses
    // True when the box's parent widget is a PictureEditor. A box with no parent, or with another
    // one, leaves it false.
    bool ownedByEditor = false;
};

// The label without its & marks, so that tests can compare plain words. A null button gives an
// empty string, which lets See() pass on a missing default button, or a focus widget that is no
// button, without a check of its own.
QString Shown(const QAbstractButton* button)
{
    return button ? button->text().remove(u'&') : QString();
}

// Copies what the tests need out of the box while it is still open. Poll() calls this before it
// answers, because the answer closes the box and moves the focus, and the focused button could no
// longer be read.
void See(const QMessageBox& box, QuestionSeen& seen)
{
    seen.seen = true;
    seen.title = box.windowTitle();
    seen.text = box.text();
    for (const QAbstractButton* button : box.buttons())
        seen.buttons << Shown(button);
    seen.defaultButton = Shown(box.defaultButton());
    seen.focused = Shown(qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
    seen.ownedByEditor = qobject_cast<PictureEditor*>(box.parentWidget()) != nullptr;
}

// While it lives, answers the question before discarding as a user does,
// each time it is asked: "discard" clicks Discard, "enter" and "esc" press
// those keys. With no answer given, a question is not expected: it is
// counted and answered with Esc, which keeps editing.
class Question : public QObject {
public:
    // Looks for a question every 10 ms from a timer. The tests read Asked() straight after the key
    // or click that closes the editor, so the timer has to fire while that call is still waiting
    // for the answer. For this reason a Question is created before the closing step and not after
    // it.
    explicit Question(const QString& answer) : mAnswer(answer)
    {
        connect(&mTimer, &QTimer::timeout, this, &Question::Poll);
        mTimer.start(10);
    }
    int Asked() const { return mAsked; }
    const QuestionSeen& Seen() const { return mSeen; }

private:
    // One tick of the timer: finds the open message box, brings it to the front, notes what it
    // shows and answers it. When there is no box yet, or Activate() fails, it returns without
    // counting anything and the next tick tries again.
    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The comparison with mAnswered stops a box from being counted and answered twice if
        // another tick comes while it is still visible.
        if (!box || !box->isVisible() || box == mAnswered || !Activate(box))
            return;
        // Noted before the answer is sent, since handling the click or key may run the event loop
        // and let the timer fire again for the same box.
        mAnswered = box;
        ++mAsked;
        See(*box, mSeen);
        // Discard is found by its label and clicked with the mouse, so this answer does not depend
        // on which button has the focus.
        if (mAnswer == QStringLiteral("discard")) {
            for (QAbstractButton* button : box->buttons())
                if (Shown(button) == QStringLiteral("Discard"))
                    QTest::mouseClick(button, Qt::LeftButton);
        } else {
            // The key goes to the widget with the focus and not to the box itself, so "enter"
            // presses whichever button is focused. A test that answers "enter" and finds the work
            // kept has therefore also shown that Discard was not the focused button. An empty
            // answer ends up here as Esc.
            QTest::keyClick(QApplication::focusWidget(),
                            mAnswer == QStringLiteral("enter") ? Qt::Key_Return : Qt::Key_Escape);
        }
        if (!box->isVisible())
            mAnswered = nullptr; // the next question may come in the same place
    }

    QString mAnswer;
    QTimer mTimer;
    // A QPointer turns null when its box is destroyed, so a later box at the same address is not
    // mistaken for the one already answered.
    QPointer<QMessageBox> mAnswered;
    int mAsked = 0;
    QuestionSeen mSeen;
};

// Every button of the editor's window, by its object name.
QStringList ButtonNames(const PictureEditor& editor)
{
    // A button without an object name is listed by its label, as tabReachesEveryButton() does for
    // the buttons it passes, so the two lists can be compared. Hidden buttons are left out because
    // Tab cannot stop at them. The list is sorted since the order of the children need not be the
    // order of Tab.
    QStringList names;
    for (const QAbstractButton* button : editor.findChildren<QAbstractButton*>())
        if (button->isVisible())
            names << (button->objectName().isEmpty() ? Shown(button) : button->objectName());
    names.sort();
    return names;
}

} // namespace

// Qt Test calls each private slot as a test. A slot whose name ends in _data fills a table first,
// and the slot of the same name without that ending then runs once for each row. Most tests open
// an editor of their own, act through keys and mouse, and compare the whole picture afterwards.
// The editor is held by the local result of OpenEditor(), which is checked before it is used
// because the following lines dereference it.
class PictureEditorTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void opensFittingTheScreenWithTheWholeCanvasShown();
    void keyboardAlone_data();
    void keyboardAlone();
    void discardingAsksFirst_data();
    void discardingAsksFirst();
    void theQuestionKeepsTheWorkByDefault();
    void everyCommandIsInTheMenusWithItsKey();
    void theMenusWorkFromTheKeyboard();
    void tabReachesEveryButton();
    void swatchesAreChosenFromTheKeyboard();
    void theFocusComesBackAfterTheQuestion_data();
    void theFocusComesBackAfterTheQuestion();
    void choicesAreKeptForTheNextEditor();
    void screenReadersHearTheCursorAndEveryControl();
    void tools_data();
    void tools();
    void pickerTakesTheLevelForTheButtonUsed();
    void levelsByKeySwatchAndSwap();
    void commands_data();
    void commands();
    void undoAndRedo();
    void undoDuringAStrokeUndoesTheStroke();
    void zoomStaysWithinItsLimits();
    void gridCanBeTurnedOff();
    void badInput_data();
    void badInput();
    void dragOutOfTheWindow();
};

void PictureEditorTest::init()
{
    // The choices outlive the editor that made them, as choicesAreKeptForTheNextEditor() shows.
    // Without this call a zoom or level left by one test would shift the cell positions or the
    // painted levels that the next one expects. Qt Test calls init() before each data row too.
    ForgetEditorChoices();
}

void PictureEditorTest::opensFittingTheScreenWithTheWholeCanvasShown()
{
    PictureEditor editor(Face(), nullptr);
    QCOMPARE(editor.windowTitle(), QStringLiteral("Edit picture"));
    // Room for a title bar and a task bar on a 1280 x 1024 screen.
    const QSize wanted = editor.sizeHint();
    // Leaves 1024 - 80 = 944 pixels for the height. The size hint is checked before the window is
    // shown, and the window is then given exactly that size, so the later checks apply to the size
    // that was measured here.
    QVERIFY2(wanted.width() <= 1280 && wanted.height() <= 1024 - 80,
             qPrintable(QStringLiteral("%1 x %2").arg(wanted.width()).arg(wanted.height())));
    editor.resize(wanted);
    editor.show();
    // The layout gives the scroll area its real size when the window is shown, so the viewport and
    // the focus are read after this wait.
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto* scroll = editor.findChild<QScrollArea*>();
    QVERIFY(scroll);
    // 48 columns and 50 rows at twelve pixels each make 576 x 600.
    QCOMPARE(editor.Canvas()->size(), QSize(48 * 12, 50 * 12)); // twelve times
    const QSize view = scroll->viewport()->size();
    // A viewport at least as large as the canvas means that no part of the picture has to be
    // scrolled to.
    QVERIFY2(view.width() >= editor.Canvas()->width() && view.height() >= editor.Canvas()->height(),
             qPrintable(QStringLiteral("%1 x %2").arg(view.width()).arg(view.height())));
    QCOMPARE(QApplication::focusWidget(), editor.Canvas());
    QCOMPARE(editor.Canvas()->CursorCell(), QPoint(0, 0));
    // ShownWrongly() returns an empty string when the canvas and previews agree with the picture;
    // otherwise its text becomes the failure message.
    const QString wrong = ShownWrongly(editor);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    // For the eye: the dialog as it opens.
    editor.grab().save(QStringLiteral(SCREENSHOT_PATH));
}

void PictureEditorTest::keyboardAlone_data()
{
    // Keys are written as words separated by spaces and pressed one after the other. The keys
    // column does the editing and the finish column closes the editor; they are separate because
    // the editor may have to be made active again between two finishing keys.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("finish");
    QTest::addColumn<QString>("answer"); // to the question before discarding; empty: none asked
    QTest::addColumn<PackedPicture>("expected");
    QTest::addColumn<int>("result");

    // Sixty steps are more than the 47 to the right and 49 down that the picture allows, so this
    // ends on (47, 49) from any cell and also presses against both edges.
    const QString toTheEnd =
        QStringLiteral("Right ").repeated(60) + QStringLiteral("Down ").repeated(60);
    // From (0, 0), two steps right and one down lead to (2, 1), which gets level 0; one more to
    // the right, (3, 1) gets level 1. Five steps left and two up are more than needed and stop at
    // (0, 0), which gets level 2. Then the last cell, (47, 49), gets level 0.
    const QString keys = "Right Right Down 0 Space 1 Right Space "                // (2, 1), (3, 1)
                         + QStringLiteral("Left ").repeated(5) + "Up Up 2 Space " // (0, 0)
                         + toTheEnd + "0 Space";                                  // (47, 49)
    // In these patterns a digit is a level and a dot leaves the pixel as it was, so "..01" as the
    // second row sets (2, 1) and (3, 1). The outer call adds the last pixel to the picture made by
    // the inner one.
    const PackedPicture drawn = Drawn({"0"}, {47, 49}, Drawn({"2", "..01"}));
    // Held as int because the result column is declared int and Qt Test checks that the type of a
    // value matches its column.
    const int accepted = QDialog::Accepted;
    const int rejected = QDialog::Rejected;
    QTest::newRow("Enter applies") << keys << "Return"
                                   << "" << drawn << accepted;
    QTest::newRow("Enter on the keypad applies") << keys << "Enter"
                                                 << "" << drawn << accepted;
    QTest::newRow("Esc asks, and Discard throws the changes away")
        << keys << "Esc"
        << "discard" << Uniform(3) << rejected;
    // The first Esc raises the question, whose own Enter comes from the Question object. The
    // Return in this column is a second one, pressed in the editor after the question has gone.
    QTest::newRow("Esc asks, Enter keeps editing, and Enter applies")
        << keys << "Esc Return"
        << "enter" << drawn << accepted;
    // These keys change levels, tool, cursor, grid and zoom but no pixel, so no question is
    // expected and the result is Rejected.
    QTest::newRow("Esc without a change closes at once") << "3 Ctrl+1 L Right G +"
                                                         << "Esc"
                                                         << "" << Uniform(3) << rejected;
    QTest::newRow("Space paints with the level chosen last") << "3 2 1 Space"
                                                             << "Return"
                                                             << "" << Drawn({"1"}) << accepted;
    QTest::newRow("the cursor stops at the top-left edge") << "Left Up 0 Space"
                                                           << "Return"
                                                           << "" << Drawn({"0"}) << accepted;
    QTest::newRow("the cursor stops at the bottom-right edge")
        << toTheEnd + "Right Down 1 Space"
        << "Return"
        << "" << Drawn({"1"}, {47, 49}) << accepted;
}

void PictureEditorTest::keyboardAlone()
{
    QFETCH(QString, keys);
    QFETCH(QString, finish);
    QFETCH(QString, answer);
    QFETCH(PackedPicture, expected);
    QFETCH(int, result);

    // As the window opens it: modal, through exec().
    PictureEditor editor(Uniform(3), nullptr);
    QWidget* focus = nullptr;
    bool active = false;
    const Question question(answer);
    // exec() does not return until the dialog closes, so the keys are queued beforehand and run
    // inside its event loop. The lambda may capture locals by reference since they are still alive
    // while exec() runs.
    QTimer::singleShot(0, &editor, [&] {
        active = Activate(&editor);
        focus = QApplication::focusWidget();
        Keys(keys);
        for (const QString& key : finish.split(u' ')) {
            // Once a question has closed, the window manager makes the
            // editor the active window again.
            if (!editor.isVisible() || (!editor.isActiveWindow() && !Activate(&editor)))
                return;
            // Reached only with the editor visible and active. If it has closed or cannot be
            // activated the loop stops, so that no key goes to another widget.
            Keys(key);
        }
    });
    // Should a key fail to close it, the test fails instead of waiting.
    QTimer::singleShot(10000, &editor, [&editor] { editor.done(-1); });
    // The timer above ends the dialog with -1, which is neither Accepted nor Rejected, so a dialog
    // that did not close by its keys fails this comparison.
    QCOMPARE(editor.exec(), result);
    // Checked here and not in the lambda, because a failing QVERIFY merely returns from the
    // function it stands in and the dialog would stay open.
    QVERIFY(active);
    QCOMPARE(focus, editor.Canvas());
    // Zero matters as much as one: a question nobody expected is counted too, and fails the rows
    // with an empty answer.
    QCOMPARE(question.Asked(), answer.isEmpty() ? 0 : 1);
    QCOMPARE(Rows(editor.Picture()), Rows(expected));
}

void PictureEditorTest::discardingAsksFirst_data()
{
    // A value ending in "stroke held" is not sent as keys. discardingAsksFirst() turns it into a
    // mouse press and a move without a release.
    QTest::addColumn<QString>("change");     // keys, or "stroke held" for a mouse stroke not let go
    QTest::addColumn<QString>("close");      // "Esc", "Cancel" or "window"
    QTest::addColumn<QString>("answer");     // "discard", "enter", "esc"; empty: none asked
    QTest::addColumn<PackedPicture>("kept"); // the picture after the answer

    const PackedPicture painted = Drawn({"0"});
    const PackedPicture white = Uniform(3);
    QTest::newRow("no change: Esc closes") << ""
                                           << "Esc"
                                           << "" << white;
    QTest::newRow("no change: Cancel closes") << ""
                                              << "Cancel"
                                              << "" << white;
    QTest::newRow("no change: the window's close closes") << ""
                                                          << "window"
                                                          << "" << white;
    // Fill is chosen but not used, the levels are set and swapped, and the zoom and grid change.
    // None of this touches the picture, so Esc closes without asking.
    QTest::newRow("tool, levels, zoom and grid are no change") << "F 2 Ctrl+0 X + G"
                                                               << "Esc"
                                                               << "" << white;
    QTest::newRow("a change undone is none") << "Space Ctrl+I Ctrl+Z Ctrl+Z"
                                             << "Cancel"
                                             << "" << white;
    QTest::newRow("Esc, Discard") << "Space"
                                  << "Esc"
                                  << "discard" << white;
    QTest::newRow("Cancel, Discard") << "Space"
                                     << "Cancel"
                                     << "discard" << white;
    QTest::newRow("the window's close, Discard") << "Space"
                                                 << "window"
                                                 << "discard" << white;
    QTest::newRow("Esc, Enter keeps editing") << "Space"
                                              << "Esc"
                                              << "enter" << painted;
    QTest::newRow("Cancel, Esc keeps editing") << "Space"
                                               << "Cancel"
                                               << "esc" << painted;
    QTest::newRow("the window's close, Enter keeps editing") << "Space"
                                                             << "window"
                                                             << "enter" << painted;
    QTest::newRow("a stroke held, Esc, Discard") << "stroke held"
                                                 << "Esc"
                                                 << "discard" << white;
    // The right button paints level 3 on a picture that is all level 3, so no pixel differs. The
    // question is still expected, because a stroke in progress counts as work even before it
    // shows.
    QTest::newRow("a stroke held that changed no pixel yet, Esc, Discard") << "white stroke held"
                                                                           << "Esc"
                                                                           << "discard" << white;
    // The stroke runs from (2, 2) to (5, 2), which is four pixels. They stay after Keep editing
    // although the button was never let go.
    QTest::newRow("a stroke held, Esc, Enter keeps it") << "stroke held"
                                                        << "Esc"
                                                        << "enter" << Drawn({"0000"}, {2, 2});
}

void PictureEditorTest::discardingAsksFirst()
{
    QFETCH(QString, change);
    QFETCH(QString, close);
    QFETCH(QString, answer);
    QFETCH(PackedPicture, kept);

    const auto editor = OpenEditor(Uniform(3));
    QVERIFY(editor);
    // Matches both kinds of held stroke; the "white" at the front then picks the button. The
    // release is left out on purpose, so that the close arrives in the middle of the stroke.
    if (change.endsWith(QStringLiteral("stroke held"))) {
        // The left button paints black, the right one white on white.
        const Qt::MouseButton button =
            change.startsWith(QStringLiteral("white")) ? Qt::RightButton : Qt::LeftButton;
        QTest::mousePress(editor->Canvas(), button, {}, Centre(*editor, {2, 2}));
        QTest::mouseMove(editor->Canvas(), Centre(*editor, {5, 2}));
    } else {
        Keys(change);
    }
    // Created only now, after the change is made and before the close, which is the one step that
    // may ask.
    const Question question(answer);
    if (close == QStringLiteral("Esc"))
        Keys(QStringLiteral("Esc"));
    else if (close == QStringLiteral("Cancel"))
        QTest::mouseClick(editor->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                          Qt::LeftButton);
    else
        editor->windowHandle()->close(); // as the window manager asks it to
    // Compared as soon as the close returns, so the question has to be over by then.
    QCOMPARE(question.Asked(), answer.isEmpty() ? 0 : 1);
    // A close without a question ends the same way as a discard: the editor is gone, its result is
    // Rejected, and Picture() gives back the picture it started with.
    const bool discarded = answer.isEmpty() || answer == QStringLiteral("discard");
    QCOMPARE(editor->isVisible(), !discarded);
    if (discarded)
        QCOMPARE(editor->result(), int(QDialog::Rejected));
    QCOMPARE(Rows(editor->Picture()), Rows(kept));
    if (discarded)
        return;
    // Kept: the work goes on where it was, and Enter applies it.
    QVERIFY(Activate(editor.get())); // as the window manager does
    QCOMPARE(QApplication::focusWidget(), editor->Canvas());
    // In the row with the held stroke this Return comes while the button is still down, and the
    // four pixels have to be applied as well.
    Keys(QStringLiteral("Return"));
    QCOMPARE(editor->result(), int(QDialog::Accepted));
    QCOMPARE(Rows(editor->Picture()), Rows(kept));
}

void PictureEditorTest::theQuestionKeepsTheWorkByDefault()
{
    const auto editor = OpenEditor(Uniform(3));
    QVERIFY(editor);
    Keys(QStringLiteral("Space"));
    const Question answered(QStringLiteral("enter"));
    Keys(QStringLiteral("Esc"));
    QCOMPARE(answered.Asked(), 1);
    QVERIFY(editor->isVisible());
    // Copied because Seen() returns a const reference and the labels are sorted below. The sort
    // keeps the check independent of the order in which the box lists its buttons.
    QuestionSeen question = answered.Seen();
    question.buttons.sort();
    QCOMPARE(question.buttons, (QStringList{"Discard", "Keep editing"}));
    QCOMPARE(question.defaultButton, QStringLiteral("Keep editing"));
    // Checked apart from the default button, since Question sends Enter to the focused widget. If
    // the two differed, Enter could do something other than the default suggests.
    QCOMPARE(question.focused, QStringLiteral("Keep editing"));
    QVERIFY(question.ownedByEditor);
}

void PictureEditorTest::tools_data()
{
    // A value ending in "Tool" is a button to click, any other is a key to press, so the table
    // covers both ways of choosing each of its tools.
    QTest::addColumn<QString>("choose"); // the tool's key, or the name of its button to click
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<QPoint>>("cells"); // pressed at the first, released at the last
    QTest::addColumn<PackedPicture>("start");
    QTest::addColumn<PackedPicture>("expected");

    // The start is level 2 because the two buttons paint levels 0 and 3 by default. On a white
    // picture a stroke with the right button would leave no trace.
    const PackedPicture silver = Uniform(2);
    const int left = Qt::LeftButton;
    const int right = Qt::RightButton;
    // Along row 1 from column 1 to 4, then down column 4 to row 3. The pattern is placed at (1,
    // 1), so its fourth character is column 4.
    QTest::newRow("pencil along a path")
        << "P" << left << QList<QPoint>{{1, 1}, {2, 1}, {4, 1}, {4, 3}} << silver
        << Drawn({"0000", "...0", "...0"}, {1, 1}, silver);
    QTest::newRow("pencil with the right button")
        << "pencilTool" << right << QList<QPoint>{{1, 1}, {4, 1}, {4, 3}} << silver
        << Drawn({"3333", "...3", "...3"}, {1, 1}, silver);
    // One move from (0, 0) to (6, 3) must paint the cells between: one in each of the seven
    // columns, two to a row until the last. Column 1 lies halfway between rows 0 and 1 and stays
    // in row 0.
    QTest::newRow("pencil leaves no gap in a fast move")
        << "P" << left << QList<QPoint>{{0, 0}, {6, 3}} << silver
        << Drawn({"00", "..00", "....00", "......0"}, {}, silver);
    QTest::newRow("pencil click") << "P" << left << QList<QPoint>{{7, 8}} << silver
                                  << Drawn({"0"}, {7, 8}, silver);
    // The moves over (10, 10) and (30, 2) must leave nothing behind. What remains runs from (1, 1)
    // to (5, 3): columns 1 and 2 in row 1, 3 and 4 in row 2, 5 in row 3.
    QTest::newRow("line: only where it is let go")
        << "L" << left << QList<QPoint>{{1, 1}, {10, 10}, {30, 2}, {5, 3}} << silver
        << Drawn({"00", "..00", "....0"}, {1, 1}, silver);
    // The same line drawn from its other end. It has to cover the same five pixels, so a halfway
    // point must not be rounded differently by direction.
    QTest::newRow("line with the right button")
        << "lineTool" << right << QList<QPoint>{{5, 3}, {1, 1}} << silver
        << Drawn({"33", "..33", "....3"}, {1, 1}, silver);
    QTest::newRow("rectangle") << "R" << left << QList<QPoint>{{2, 2}, {20, 20}, {5, 4}} << silver
                               << Drawn({"0000", "0..0", "0000"}, {2, 2}, silver);
    QTest::newRow("rectangle with the right button, dragged up and left")
        << "rectangleTool" << right << QList<QPoint>{{5, 4}, {2, 2}} << silver
        << Drawn({"3333", "3..3", "3333"}, {2, 2}, silver);
    // The drag passes over (0, 0) before it ends at (2, 2). The corner pixels outside the final
    // rectangle have to be silver again.
    QTest::newRow("filled rectangle") << "Shift+R" << left << QList<QPoint>{{5, 4}, {0, 0}, {2, 2}}
                                      << silver << Drawn({"0000", "0000", "0000"}, {2, 2}, silver);
    QTest::newRow("filled rectangle with the right button")
        << "filledRectangleTool" << right << QList<QPoint>{{2, 4}, {5, 2}} << silver
        << Drawn({"3333", "3333", "3333"}, {2, 2}, silver);
    // A full column at x = 3, all 50 rows high. It leaves columns 0 to 2 on its left and 4 to 47
    // on its right, with no way around it for a fill.
    const PackedPicture wall = Drawn(QStringList(50, QStringLiteral("0")), {3, 0}, silver);
    QTest::newRow("fill up to a wall") << "F" << right << QList<QPoint>{{1, 7}} << wall
                                       << Drawn(QStringList(50, QStringLiteral("333")), {}, wall);
    // Pressed at (10, 7), right of the wall, so the 44 columns from 4 to 47 are filled. The
    // release at (1, 1) lies on the other side and must not start a second fill there.
    QTest::newRow("fill ignores where the mouse goes")
        << "fillTool" << left << QList<QPoint>{{10, 7}, {0, 0}, {1, 1}} << wall
        << Drawn(QStringList(50, QString(44, u'0')), {4, 0}, wall);
}

void PictureEditorTest::tools()
{
    QFETCH(QString, choose);
    QFETCH(int, button);
    QFETCH(QList<QPoint>, cells);
    QFETCH(PackedPicture, start);
    QFETCH(PackedPicture, expected);

    const auto editor = OpenEditor(start);
    QVERIFY(editor);

    if (choose.endsWith(QStringLiteral("Tool")))
        Click(*editor, qPrintable(choose));
    else
        Keys(choose);
    // The button travels through the table as an int and is turned back into its enum here.
    StrokeCells(*editor, Qt::MouseButton(button), cells);
    QCOMPARE(Rows(editor->Picture()), Rows(expected));
    const QString wrong = ShownWrongly(*editor);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    Keys(QStringLiteral("Return"));
    QCOMPARE(editor->result(), int(QDialog::Accepted));
    // Compared a second time after Return, since applying the picture must give back exactly what
    // was shown.
    QCOMPARE(Rows(editor->Picture()), Rows(expected));
}

void PictureEditorTest::pickerTakesTheLevelForTheButtonUsed()
{
    const PackedPicture start = Drawn({"12"});
    const auto editor = OpenEditor(start);
    QVERIFY(editor);
    Keys(QStringLiteral("I"));
    StrokeCells(*editor, Qt::RightButton, {{0, 0}});
    // Pressed on level 2 and dragged on to level 1. The left level stays 2.
    StrokeCells(*editor, Qt::LeftButton, {{1, 0}, {0, 0}}); // taken at the press
    QCOMPARE(editor->RightLevel(), 1);
    QCOMPARE(editor->LeftLevel(), 2);
    QCOMPARE(Rows(editor->Picture()), Rows(start));  // picking changes no pixel
    StrokeCells(*editor, Qt::LeftButton, {{-1, 0}}); // outside: nothing picked
    QCOMPARE(editor->LeftLevel(), 2);

    Keys(QStringLiteral("P"));
    StrokeCells(*editor, Qt::LeftButton, {{5, 5}});
    StrokeCells(*editor, Qt::RightButton, {{6, 5}});
    // The pencil now uses the two picked levels: 2 from the left button at (5, 5) and 1 from the
    // right button at (6, 5).
    QCOMPARE(Rows(editor->Picture()), Rows(Drawn({"21"}, {5, 5}, start)));
}

void PictureEditorTest::levelsByKeySwatchAndSwap()
{
    const auto editor = OpenEditor(Uniform(3));
    QVERIFY(editor);
    QCOMPARE(editor->LeftLevel(), 0);
    QCOMPARE(editor->RightLevel(), 3);
    // The left level starts at 0, so beginning with 3 and ending with 0 makes every one of the
    // four keys a real change.
    for (int level : {3, 1, 2, 0}) {
        Keys(QString::number(level));
        QCOMPARE(editor->LeftLevel(), level);
    }
    // The swatches: the left button chooses the left level, the right one the right.
    auto* grey = editor->findChild<QWidget*>(QStringLiteral("swatch1"));
    auto* silver = editor->findChild<QWidget*>(QStringLiteral("swatch2"));
    QVERIFY(grey && silver);
    QTest::mouseClick(grey, Qt::RightButton);
    QTest::mouseClick(silver, Qt::LeftButton);
    QCOMPARE(editor->LeftLevel(), 2);
    QCOMPARE(editor->RightLevel(), 1);
    QCOMPARE(QApplication::focusWidget(), editor->Canvas()); // the keys stay with the canvas
    // The swatches left 2 and 1; the swap makes them 1 and 2, and the button below swaps them
    // back. Both ways of swapping are therefore seen to change something.
    Keys(QStringLiteral("X"));
    QCOMPARE(editor->LeftLevel(), 1);
    QCOMPARE(editor->RightLevel(), 2);
    Click(*editor, "swapLevels");
    QCOMPARE(editor->LeftLevel(), 2);
    QCOMPARE(editor->RightLevel(), 1);
    StrokeCells(*editor, Qt::LeftButton, {{0, 0}});
    StrokeCells(*editor, Qt::RightButton, {{1, 0}});
    // The cursor went where the mouse pressed last.
    Keys(QStringLiteral("Right Right Space"));
    // The mouse painted 2 at (0, 0) and 1 at (1, 0). From (1, 0) two steps right lead to (3, 0),
    // where Space paints the left level 2, and column 2 keeps its 3.
    QCOMPARE(Rows(editor->Picture()), Rows(Drawn({"2132"})));
}

void PictureEditorTest::commands_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("button");
    QTest::addColumn<PackedPicture>("expected");

    // Applied to three pixels at the top-left corner (see commands()).
    QTest::newRow("flip horizontally") << "H"
                                       << "flipHorizontally" << Drawn({"310", "332"}, {45, 0});
    // Row y goes to 49 - y: the top row "01" becomes row 49 and the 2 below it row 48.
    QTest::newRow("flip vertically") << "V"
                                     << "flipVertically" << Drawn({"23", "01"}, {0, 48});
    // A shift wraps around. The 0 and the 2 leave column 0 and come back in column 47, while the 1
    // moves from column 1 to column 0.
    QTest::newRow("shift left") << "Shift+Left"
                                << "shiftLeft" << Drawn({"0", "2"}, {47, 0}, Drawn({"1"}));
    QTest::newRow("shift right") << "Shift+Right"
                                 << "shiftRight" << Drawn({"301", "32"});
    // The top row "01" wraps to row 49, and the 2 moves up from row 1 to row 0.
    QTest::newRow("shift up") << "Shift+Up"
                              << "shiftUp" << Drawn({"01"}, {0, 49}, Drawn({"2"}));
    QTest::newRow("shift down") << "Shift+Down"
                                << "shiftDown" << Drawn({"33", "01", "2"});
    // Level n becomes 3 - n, so 0, 1 and 2 turn into 3, 2 and 1, and the white around them into 0.
    QTest::newRow("invert") << "Ctrl+I"
                            << "invert" << Drawn({"32", "1"}, {}, Uniform(0));
    QTest::newRow("clear to white") << "Ctrl+Del"
                                    << "clear" << Uniform(3);
}

void PictureEditorTest::commands()
{
    QFETCH(QString, key);
    QFETCH(QString, button);
    QFETCH(PackedPicture, expected);

    // Three different levels in an uneven corner shape, so that each flip and shift in the table
    // gives a picture of its own and one command cannot pass for another.
    const PackedPicture corner = Drawn({"01", "2"});
    // A new editor for each way, so that the button starts from the same picture as the key did.
    for (const bool byKey : {true, false}) {
        const auto editor = OpenEditor(corner);
        QVERIFY(editor);
        if (byKey)
            Keys(key);
        else
            Click(*editor, qPrintable(button));
        QCOMPARE(Rows(editor->Picture()), Rows(expected));
        const QString wrong = ShownWrongly(*editor);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // The cursor did not move: a shift is no arrow key for the canvas.
        QCOMPARE(editor->Canvas()->CursorCell(), QPoint(0, 0));
        // A single undo has to bring back the whole picture, which shows that the command was
        // recorded as one step.
        Keys(QStringLiteral("Ctrl+Z"));
        QCOMPARE(Rows(editor->Picture()), Rows(corner));
    }
}

void PictureEditorTest::undoAndRedo()
{
    const auto editor = OpenEditor(Uniform(3));
    QVERIFY(editor);
    const PackedPicture stroked = Drawn({"000"});
    const PackedPicture inverted = Drawn({"333"}, {}, Uniform(0));
    const PackedPicture painted = Drawn({"1"}, {10, 11}, inverted); // below the last press
    StrokeCells(*editor, Qt::LeftButton, {{0, 0}, {2, 0}});
    // The stroke records no step, but its press still moves the cursor to (10, 10). The Down in
    // the next line therefore leads to (10, 11), where the pixel in painted is expected.
    StrokeCells(*editor, Qt::RightButton, {{10, 10}, {12, 10}}); // white on white: no step
    Keys(QStringLiteral("Ctrl+I Down 1 Space"));
    QCOMPARE(Rows(editor->Picture()), Rows(painted));

    // Three steps were recorded: the stroke, the inversion and the pixel. They are taken back here
    // by key and by button in turn.
    Keys(QStringLiteral("Ctrl+Z"));
    QCOMPARE(Rows(editor->Picture()), Rows(inverted));
    Click(*editor, "undo");
    QCOMPARE(Rows(editor->Picture()), Rows(stroked));
    Keys(QStringLiteral("Ctrl+Z"));
    QCOMPARE(Rows(editor->Picture()), Rows(Uniform(3)));
    Keys(QStringLiteral("Ctrl+Z")); // nothing left to undo
    QCOMPARE(Rows(editor->Picture()), Rows(Uniform(3)));
    const QString wrong = ShownWrongly(*editor);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    // The redo keys are both tried, then the button, which walks forward through the same three
    // pictures in the opposite order.
    Keys(QStringLiteral("Ctrl+Shift+Z"));
    QCOMPARE(Rows(editor->Picture()), Rows(stroked));
    Keys(QStringLiteral("Ctrl+Y"));
    QCOMPARE(Rows(editor->Picture()), Rows(inverted));
    Click(*editor, "redo");
    QCOMPARE(Rows(editor->Picture()), Rows(painted));
    Keys(QStringLiteral("Ctrl+Y")); // nothing left to redo
    QCOMPARE(Rows(editor->Picture()), Rows(painted));

    // Del alone clears nothing: it is too easily pressed by accident.
    Keys(QStringLiteral("Del"));
    QCOMPARE(Rows(editor->Picture()), Rows(painted));
    // A new step after an undo drops what could have been redone.
    Keys(QStringLiteral("Ctrl+Z Ctrl+Z Ctrl+Del Ctrl+Y"));
    // Two undos lead back to the stroke, and clearing then makes a new step. The Ctrl+Y finds
    // nothing to redo, so the picture stays white and the inversion does not return.
    QCOMPARE(Rows(editor->Picture()), Rows(Uniform(3)));
    Keys(QStringLiteral("Ctrl+Z"));
    QCOMPARE(Rows(editor->Picture()), Rows(stroked));
    // What the dialog gives back on Enter is what it shows after the undo.
    Keys(QStringLiteral("Return"));
    QCOMPARE(editor->result(), int(QDialog::Accepted));
    QCOMPARE(Rows(editor->Picture()), Rows(stroked));
}

void PictureEditorTest::undoDuringAStrokeUndoesTheStroke()
{
    const PackedPicture start = Drawn({"1"});
    const auto editor = OpenEditor(start);
    QVERIFY(editor);
    PictureCanvas* canvas = editor->Canvas();
    QTest::mousePress(canvas, Qt::LeftButton, {}, Centre(*editor, {5, 5}));
    QTest::mouseMove(canvas, Centre(*editor, {9, 5}));
    QCOMPARE(Rows(editor->Picture()), Rows(Drawn({"00000"}, {5, 5}, start)));
    // The button is still down here. The undo has to end the stroke and take back all five of its
    // pixels at once.
    Keys(QStringLiteral("Ctrl+Z"));
    QCOMPARE(Rows(editor->Picture()), Rows(start));
    // The rest of that stroke draws nothing; the next one draws again.
    QTest::mouseMove(canvas, Centre(*editor, {9, 9}));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, Centre(*editor, {9, 9}));
    QCOMPARE(Rows(editor->Picture()), Rows(start));
    Keys(QStringLiteral("Ctrl+Y"));
    // The redo brings back columns 5 to 9 of row 5 and nothing at (9, 9), so the moves after the
    // undo did not find their way into the recorded step.
    QCOMPARE(Rows(editor->Picture()), Rows(Drawn({"00000"}, {5, 5}, start)));
}

void PictureEditorTest::zoomStaysWithinItsLimits()
{
    const auto editor = OpenEditor(Uniform(3));
    QVERIFY(editor);
    PictureCanvas* canvas = editor->Canvas();
    // Builds a wheel event by hand and sends it straight to the canvas, with the turn in the
    // vertical angle. An angle of 120 is one notch of a usual wheel. The point (40, 40) lies on
    // the canvas even at a zoom of 4, where it is 192 x 200 pixels.
    auto wheel = [canvas](int angle, Qt::KeyboardModifiers modifiers) {
        const QPointF at(40, 40);
        QWheelEvent event(at, canvas->mapToGlobal(at), {}, {0, angle}, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &event);
    };
    // Compares the widget's size as well as the number, since the canvas has to grow and shrink
    // along with its zoom.
    auto zoomIs = [canvas](int zoom) {
        return canvas->Zoom() == zoom && canvas->size() == QSize(48 * zoom, 50 * zoom);
    };
    QVERIFY(zoomIs(12));
    QTest::keyClick(canvas, Qt::Key_Plus);
    QVERIFY(zoomIs(14));
    Keys(QStringLiteral("Ctrl++"));
    QVERIFY(zoomIs(16));
    QTest::keyClick(canvas, Qt::Key_Minus);
    QVERIFY(zoomIs(14));
    Click(*editor, "zoomIn");
    QVERIFY(zoomIs(16));
    // Ten steps of 2 from 16 would reach 36, so the later presses must have no effect once 24 is
    // reached.
    for (int k = 0; k < 10; ++k)
        QTest::keyClick(canvas, Qt::Key_Plus);
    QVERIFY(zoomIs(24));
    QVERIFY(!editor->findChild<QToolButton*>(QStringLiteral("zoomInButton"))->isEnabled());
    // From 24, twenty steps down would go below zero; the zoom stops at 4.
    for (int k = 0; k < 20; ++k)
        QTest::keyClick(canvas, Qt::Key_Minus);
    QVERIFY(zoomIs(4));
    QVERIFY(!editor->findChild<QToolButton*>(QStringLiteral("zoomOutButton"))->isEnabled());

    wheel(120, Qt::ControlModifier);
    QVERIFY(zoomIs(6));
    // An angle of 60 is too small for a step and must be remembered, so that the second one
    // completes the notch.
    wheel(60, Qt::ControlModifier); // half a notch, twice
    QVERIFY(zoomIs(6));
    wheel(60, Qt::ControlModifier);
    QVERIFY(zoomIs(8));
    wheel(-120, Qt::NoModifier); // scrolls, does not zoom
    QVERIFY(zoomIs(8));
    // The largest and smallest int have to end at the limits like any long turn, which they would
    // not if the sum of the angles overflowed.
    wheel(INT_MAX, Qt::ControlModifier);
    QVERIFY(zoomIs(24));
    wheel(INT_MIN, Qt::ControlModifier);
    QVERIFY(zoomIs(4));
    for (int k = 0; k < 20; ++k)
        wheel(-120, Qt::ControlModifier);
    QVERIFY(zoomIs(4));
    const QString wrong = ShownWrongly(*editor);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void PictureEditorTest::gridCanBeTurnedOff()
{
    const auto editor = OpenEditor(Uniform(3));
    QVERIFY(editor);
    PictureCanvas* canvas = editor->Canvas();
    // A point on the line between the second and third columns, away from the cursor.
    const QPoint onLine(2 * canvas->Zoom(), 10 * canvas->Zoom() + canvas->Zoom() / 2);
    // Draws the canvas anew for each call, so the colour is the one after the latest change. At a
    // zoom of 12 the point is (24, 126): the left edge of column 2, halfway down row 10.
    auto shown = [&] { return QColor(canvas->grab().toImage().pixel(onLine)); };
    QVERIFY(canvas->GridShown());
    // The picture is white at this place, so any other colour comes from the grid.
    QVERIFY(shown() != Qt::white);
    Keys(QStringLiteral("G"));
    QVERIFY(!canvas->GridShown());
    QCOMPARE(shown(), QColor(Qt::white));
    Click(*editor, "grid");
    QVERIFY(canvas->GridShown());
    QVERIFY(shown() != Qt::white);
}

void PictureEditorTest::badInput_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("zoom");
    // Canvas pixels and not cells, because these rows are about how positions are turned into
    // cells at and beyond the edges.
    QTest::addColumn<QList<QPoint>>("points"); // on the canvas, at this zoom
    QTest::addColumn<PackedPicture>("expected");

    const PackedPicture white = Uniform(3);
    // The part of a 45 degree line from cell (2, 2) that lies on the picture. It ends at (47, 47)
    // because the picture is 48 columns wide. Both rows with a far line end use it.
    PackedPicture diagonal = white;
    for (int k = 2; k < 48; ++k)
        SetLevel(diagonal, k, k, 0);
    // Points in canvas pixels at a zoom of 12: cell (x, y) spans 12x..12x+11.
    const QList<QPoint> none;
    // Pixel 30 lies in cell 30 / 12 = 2. From (2, 2) to the left edge that makes three cells, and
    // the part outside is dropped.
    QTest::newRow("pencil dragged out to the left and let go there")
        << "P" << 12 << QList<QPoint>{{30, 30}, {-5, 30}, {-100000, 30}} << Drawn({"000"}, {0, 2});
    // Pixel 560 is column 46. Going out paints columns 46 and 47 of row 0. The way back comes from
    // column 83333 and has reached row 1 long before it enters the picture, so the same two
    // columns are painted there.
    QTest::newRow("pencil dragged out to the right and back in")
        << "P" << 12 << QList<QPoint>{{560, 6}, {700, 6}, {1000000, 6}, {560, 18}}
        << Drawn({"00", "00"}, {46, 0});
    QTest::newRow("pencil dragged out at the top")
        << "P" << 12 << QList<QPoint>{{6, 30}, {6, -1}, {6, -1000000}} << Drawn({"0", "0", "0"});
    // Pixel 590 is in row 49, the last one, and 601 is already in row 50, so one pixel is all that
    // can be painted.
    QTest::newRow("pencil dragged out at the bottom")
        << "P" << 12 << QList<QPoint>{{6, 590}, {6, 601}, {6, 100000}} << Drawn({"0"}, {0, 49});
    QTest::newRow("line to far beyond the bottom-right")
        << "L" << 12 << QList<QPoint>{{30, 30}, {12000, 12000}} << diagonal;
    // The corners are the cells (-10, -10) and (60, 60), so the whole outline lies outside.
    // Pulling the corners in to the edge instead would draw a frame on the picture.
    QTest::newRow("rectangle from outside to outside around the picture")
        << "R" << 12 << QList<QPoint>{{-120, -120}, {720, 720}} << white;
    // The press is on cell (40, 45). What remains on the picture is columns 40 to 47 and rows 0 to
    // 45, which is 8 wide and 46 high.
    QTest::newRow("filled rectangle out at the top-right")
        << "Shift+R" << 12 << QList<QPoint>{{486, 546}, {1200, -1200}}
        << Drawn(QStringList(46, QStringLiteral("00000000")), {40, 0});
    // Dividing -6 by 12 in C++ gives 0, which would make this a press on cell (0, 0). Negative
    // positions have to count as outside for the picture to stay white.
    QTest::newRow("pencil pressed outside")
        << "P" << 12 << QList<QPoint>{{-6, -6}, {-6, 30}, {-30, 30}} << white;
    QTest::newRow("fill pressed outside") << "F" << 12 << QList<QPoint>{{700, 700}} << white;
    // The point (191, 199) is the very last pixel of a canvas of 192 x 200.
    QTest::newRow("pencil at the smallest zoom")
        << "P" << 4 << QList<QPoint>{{4 * 47 + 3, 4 * 49 + 3}} << Drawn({"0"}, {47, 49});
    // The first point is the first pixel of the last cell. The second is just past the canvas and
    // adds nothing.
    QTest::newRow("pencil at the largest zoom")
        << "P" << 24 << QList<QPoint>{{24 * 47, 24 * 49}, {24 * 48, 24 * 50}}
        << Drawn({"0"}, {47, 49});
    // The end lies more than 44 million cells away, so the line has to be worked out without
    // overflow and without effect beyond the edge.
    QTest::newRow("line at the largest zoom, out at the far end")
        << "L" << 24 << QList<QPoint>{{24 * 2, 24 * 2}, {INT_MAX / 2, INT_MAX / 2}} << diagonal;
}

void PictureEditorTest::badInput()
{
    QFETCH(QString, tool);
    QFETCH(int, zoom);
    QFETCH(QList<QPoint>, points);
    QFETCH(PackedPicture, expected);

    const auto editor = OpenEditor(Uniform(3));
    QVERIFY(editor);

    PictureCanvas* canvas = editor->Canvas();
    // Twenty presses reach the smallest zoom from any other, and the next loop counts up from
    // there. For a zoom of 12 it presses four times: at 4, 6, 8 and 10.
    for (int k = 0; k < 20; ++k)
        QTest::keyClick(canvas, Qt::Key_Minus);
    for (int k = PictureCanvas::kMinZoom; k < zoom; k += PictureCanvas::kZoomStep)
        QTest::keyClick(canvas, Qt::Key_Plus);
    QCOMPARE(canvas->Zoom(), zoom);
    Keys(tool);
    Stroke(canvas, Qt::LeftButton, points);
    QCOMPARE(Rows(editor->Picture()), Rows(expected));
    const QString wrong = ShownWrongly(*editor);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // The right button pressed and let go during a left stroke does nothing.
    QTest::mousePress(canvas, Qt::LeftButton, {}, Centre(*editor, {20, 20}));
    // The right button would paint white at (21, 20), or end the left stroke early, if it were not
    // ignored.
    QTest::mousePress(canvas, Qt::RightButton, {}, Centre(*editor, {21, 20}));
    QTest::mouseRelease(canvas, Qt::RightButton, {}, Centre(*editor, {21, 20}));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, Centre(*editor, {20, 20}));
    // A click is one pixel for the pencil, the line and both rectangles; the
    // fill fills the white picture.
    PackedPicture afterClick = expected;
    // The one fill row leaves the picture white, so filling at (20, 20) turns all of it to level
    // 0. For the other tools only that pixel changes; in the diagonal it is black already.
    if (tool == QStringLiteral("F"))
        afterClick = Uniform(0);
    else
        SetLevel(afterClick, 20, 20, 0);
    QCOMPARE(Rows(editor->Picture()), Rows(afterClick));
}

void PictureEditorTest::dragOutOfTheWindow()
{
    // Through the window as the platform delivers it: the press goes to the
    // widget under the mouse, and the moves follow it wherever the mouse goes.
    const auto editor = OpenEditor(Uniform(3));
    QVERIFY(editor);
    // The events go to the window here and not to the canvas. Qt then picks the widget under the
    // press and keeps sending it the moves, which is what this test is about.
    QWindow* window = editor->windowHandle();
    PictureCanvas* canvas = editor->Canvas();
    // From a cell to a position in the editor's window, since the window and the canvas have
    // different origins.
    auto inWindow = [&](QPoint cell) { return canvas->mapTo(editor.get(), Centre(*editor, cell)); };
    QTest::mousePress(window, Qt::LeftButton, {}, inWindow({1, 1}));
    QTest::mouseMove(window, inWindow({3, 1}));
    QTest::mouseMove(window, QPoint(-3000, inWindow({0, 1}).y()));
    QTest::mouseMove(window, QPoint(inWindow({0, 0}).x(), -3000));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(-3000, -3000));
    // The moves inside paint columns 1 to 3 of row 1, and the way out to the left adds column 0.
    // The sweep from far left to far above passes the corner outside and must paint nothing more.
    const PackedPicture row = Drawn({"0000"}, {0, 1});
    QCOMPARE(Rows(editor->Picture()), Rows(row));

    // A press beside the canvas paints nothing, wherever the mouse goes then.
    const QPoint beside = editor->findChild<QScrollArea*>()->geometry().topLeft() - QPoint(2, 2);
    QTest::mousePress(window, Qt::LeftButton, {}, beside);
    QTest::mouseMove(window, inWindow({5, 5}));
    QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow({6, 6}));
    QCOMPARE(Rows(editor->Picture()), Rows(row));
}

void PictureEditorTest::everyCommandIsInTheMenusWithItsKey()
{
    const auto editor = OpenEditor(Uniform(3));
    QVERIFY(editor);
    auto* bar = editor->findChild<QMenuBar*>();
    QVERIFY(bar);
    // Each menu's items as shown: the text, a tab, the key.
    QMap<QString, QStringList> menus;
    // A std::function because the function calls itself for submenus, which a lambda held by auto
    // could not do by its own name.
    const std::function<void(const QMenu*, const QString&)> list = [&](const QMenu* menu,
                                                                       const QString& path) {
        for (const QAction* item : menu->actions()) {
            // A submenu gets an entry of its own under a path such as "Tools > Left button level"
            // and is not listed as an item of its parent.
            if (item->menu())
                list(item->menu(), path + QStringLiteral(" > ") + item->text().remove(u'&'));
            else if (!item->isSeparator())
                menus[path] << item->text() + u'\t' +
                                   item->shortcut().toString(QKeySequence::NativeText);
        }
    };
    for (const QAction* top : bar->actions()) {
        QVERIFY(top->menu());
        list(top->menu(), top->text().remove(u'&'));
    }
    const QMap<QString, QStringList> expected = {
        {"Edit",
         {"Undo\t" + UndoKeys().first().toString(QKeySequence::NativeText),
          "Redo\t" + RedoKeys().first().toString(QKeySequence::NativeText), "Cut\tCtrl+X",
          "Copy\tCtrl+C", "Paste\tCtrl+V", "Select all\tCtrl+A", "Drop selection\tEsc"}},
        {"Tools",
         {"Pencil\tP", "Line\tL", "Rectangle\tR", "Filled rectangle\tShift+R", "Fill\tF",
          "Picker\tI", "Select\tS", "Swap levels\tX"}},
        {"Tools > Left button level", {"Black\t0", "Grey\t1", "Silver\t2", "White\t3"}},
        {"Tools > Right button level",
         {"Black\tCtrl+0", "Grey\tCtrl+1", "Silver\tCtrl+2", "White\tCtrl+3"}},
        {"Picture",
         {"Flip horizontally\tH", "Flip vertically\tV", "Shift left\tShift+Left",
          "Shift right\tShift+Right", "Shift up\tShift+Up", "Shift down\tShift+Down",
          "Invert\tCtrl+I", "Clear to white\tCtrl+Del"}},
        {"View", {"Zoom in\t+", "Zoom out\t-", "Grid\tG"}},
        {"Record", {"Previous record\tPgUp", "Next record\tPgDown"}},
    };
    // Compares the items of each menu in their order. The map is sorted by name, so the order of
    // the menus in the bar does not count here; the screen reader test compares that.
    QCOMPARE(menus, expected);
    // The editor's undo and redo keys are those of the whole program.
    QCOMPARE(editor->findChild<QAction*>(QStringLiteral("undo"))->shortcuts(), UndoKeys());
    QCOMPARE(editor->findChild<QAction*>(QStringLiteral("redo"))->shortcuts(), RedoKeys());
    // Every button with a key names it in its tooltip.
    for (const QToolButton* button : editor->findChildren<QToolButton*>()) {
        if (!button->defaultAction())
            continue; // the menu bar's own
        const QKeySequence key = button->defaultAction()->shortcut();
        // An action without a key passes at once. Otherwise the tooltip has to end with the key in
        // brackets, written as the platform writes it.
        QVERIFY2(key.isEmpty() || button->toolTip().endsWith(QStringLiteral(" (%1)").arg(
                                      key.toString(QKeySequence::NativeText))),
                 qPrintable(button->toolTip()));
    }
}

void PictureEditorTest::theMenusWorkFromTheKeyboard()
{
    const auto editor = OpenEditor(Uniform(3));
    QVERIFY(editor);
    // Alt and a menu's letter opens it; the arrow keys and Enter choose.
    const auto choose = [](const QString& menuKey, const QString& item) {
        Keys(menuKey);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // No popup means that the letter opened no menu, and the failure is reported instead of
        // sending keys to a null widget.
        if (!menu)
            return false;
        // Presses Down until the wanted item is the active one. The limit of 20 ends the loop if
        // the menu does not have it.
        for (int step = 0;
             step < 20 && (!menu->activeAction() || menu->activeAction()->text() != item); ++step)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        return !QApplication::activePopupWidget();
    };
    QVERIFY(choose(QStringLiteral("Alt+V"), QStringLiteral("Zoom in")));
    QCOMPARE(editor->Canvas()->Zoom(), 14);
    QVERIFY(choose(QStringLiteral("Alt+P"), QStringLiteral("Invert")));
    QCOMPARE(Rows(editor->Picture()), Rows(Uniform(0)));
    QVERIFY(choose(QStringLiteral("Alt+T"), QStringLiteral("Line")));
    QCOMPARE(editor->Tool(), PictureTool::Line);
    // The item is looked up as "Undo Invert": once there is a step to take back, the entry names
    // it.
    QVERIFY(choose(QStringLiteral("Alt+E"), QStringLiteral("Undo Invert")));
    QCOMPARE(Rows(editor->Picture()), Rows(Uniform(3)));
    // The keys are back with the canvas.
    QCOMPARE(QApplication::focusWidget(), editor->Canvas());
}

void PictureEditorTest::tabReachesEveryButton()
{
    // The middle one of three records, so that both record buttons can be used.
    const auto base = BaseOf({Uniform(3), Uniform(3), Uniform(3)});
    const auto editor = OpenEditor(*base, 1);
    QVERIFY(editor);
    // One step is left to undo and one to redo, so both buttons are enabled. Tab passes over
    // disabled ones, and the count below would be short.
    Keys(QStringLiteral("Space Ctrl+I Ctrl+Z")); // so that Undo and Redo can be used
    // Tab goes round every button and back to the canvas.
    QStringList reached;
    for (int step = 0; step < 100; ++step) {
        Keys(QStringLiteral("Tab"));
        auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        // The first widget that is no button ends the round. It has to be the canvas, so the
        // buttons must follow one another without another kind of control between them. The limit
        // of 100 keeps a round that misses the canvas from going on forever.
        if (!button)
            break;
        reached << (button->objectName().isEmpty() ? Shown(button) : button->objectName());
    }
    QCOMPARE(QApplication::focusWidget(), editor->Canvas());
    const QStringList all = ButtonNames(*editor);
    QCOMPARE(reached.size(), all.size()); // each once
    reached.sort();
    QCOMPARE(reached, all);

    // Space uses the button Tab has reached; a click leaves the keys where
    // they were.
    while (QApplication::focusWidget()->objectName() != QStringLiteral("invertButton"))
        Keys(QStringLiteral("Tab"));
    Keys(QStringLiteral("Space"));
    // The black pixel painted at the start is still there, so the inversion gives one white pixel
    // on black.
    QCOMPARE(Rows(editor->Picture()), Rows(Drawn({"3"}, {}, Uniform(0))));
    Keys(QStringLiteral("Shift+Tab"));
    QVERIFY(QApplication::focusWidget()->objectName() != QStringLiteral("invertButton"));
    editor->Canvas()->setFocus();
    // The focus was put on the canvas first, so the check below shows that a click on a button
    // does not take it away.
    Click(*editor, "lineTool");
    QCOMPARE(editor->Tool(), PictureTool::Line);
    QCOMPARE(QApplication::focusWidget(), editor->Canvas());
}

void PictureEditorTest::swatchesAreChosenFromTheKeyboard()
{
    const auto editor = OpenEditor(Uniform(3));
    QVERIFY(editor);
    const auto tabTo = [](const QString& name) {
        for (int step = 0; step < 60; ++step) {
            Keys(QStringLiteral("Tab"));
            if (QApplication::focusWidget()->objectName() == name)
                return true;
        }
        return false;
    };
    // Space on a swatch chooses it for the left button, and so does Enter,
    // which applies nothing there; the right button's level stays.
    QVERIFY(tabTo(QStringLiteral("swatch2")));
    Keys(QStringLiteral("Space"));
    QCOMPARE(editor->LeftLevel(), 2);
    QVERIFY(tabTo(QStringLiteral("swatch1")));
    // Return would normally apply the picture and close the editor. On a swatch it chooses the
    // level instead, and the editor must still be open; the keypad's Enter, sent below, is held to
    // the same.
    Keys(QStringLiteral("Return"));
    QCOMPARE(editor->LeftLevel(), 1);
    QVERIFY(editor->isVisible());
    Keys(QStringLiteral("Enter"));
    QCOMPARE(editor->LeftLevel(), 1);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->RightLevel(), 3);
    // The swatch says which button paints with it.
    auto* grey = QApplication::focusWidget();
    QCOMPARE(AccessibleName(grey), QStringLiteral("Grey"));
    QCOMPARE(AccessibleDescription(grey), QStringLiteral("Paints with the left button"));
    // The left level is already Grey, and this sets the right one to it too. The next two keys
    // move first the left and then the right level away, so the description passes through all its
    // four wordings.
    Keys(QStringLiteral("Ctrl+1"));
    QCOMPARE(AccessibleDescription(grey),
             QStringLiteral("Paints with the left and the right button"));
    Keys(QStringLiteral("0"));
    QCOMPARE(AccessibleDescription(grey), QStringLiteral("Paints with the right button"));
    Keys(QStringLiteral("Ctrl+2"));
    QCOMPARE(AccessibleDescription(grey), QStringLiteral("Paints with neither button"));
    // A screen reader presses it as it presses any button.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(grey);
    QCOMPARE(face->role(), QAccessible::Button);
    // The press may take effect later from the event loop, so the next line waits for the level.
    // It was 0 before, which makes the 1 a real change.
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(editor->LeftLevel(), 1);
    // Painting with it, then Enter elsewhere applies as before.
    editor->Canvas()->setFocus();
    Keys(QStringLiteral("Space Return"));
    QCOMPARE(editor->result(), int(QDialog::Accepted));
    QCOMPARE(Rows(editor->Picture()), Rows(Drawn({"1"})));
}

void PictureEditorTest::theFocusComesBackAfterTheQuestion_data()
{
    // An empty name stands for the canvas, which has the focus from the start. Cancel is given by
    // its label because reached() accepts either an object name or a label.
    QTest::addColumn<QString>("control"); // the control with the focus
    QTest::addColumn<QString>("close");   // the key pressed there

    QTest::newRow("the canvas, Esc") << ""
                                     << "Esc";
    QTest::newRow("a command's button, Esc") << "invertButton"
                                             << "Esc";
    QTest::newRow("a swatch, Esc") << "swatch2"
                                   << "Esc";
    QTest::newRow("Cancel, Space") << "Cancel"
                                   << "Space";
}

void PictureEditorTest::theFocusComesBackAfterTheQuestion()
{
    QFETCH(QString, control);
    QFETCH(QString, close);

    const auto editor = OpenEditor(Uniform(3));
    QVERIFY(editor);
    // Without a painted pixel the editor would close at once and there would be no question to
    // come back from.
    Keys(QStringLiteral("Space"));
    const auto reached = [&control] {
        const QWidget* focus = QApplication::focusWidget();
        const auto* button = qobject_cast<const QAbstractButton*>(focus);
        return focus->objectName() == control || (button && Shown(button) == control);
    };
    for (int step = 0; step < 60 && !control.isEmpty() && !reached(); ++step)
        Keys(QStringLiteral("Tab"));
    // The widget itself is remembered, so the last check asks for exactly the same control and not
    // just one of the same kind.
    QWidget* had = QApplication::focusWidget();
    QVERIFY(control.isEmpty() ? had == editor->Canvas() : reached());
    const Question keep(QStringLiteral("enter"));
    Keys(close);
    QCOMPARE(keep.Asked(), 1);
    QVERIFY(editor->isVisible());
    QVERIFY(Activate(editor.get())); // as the window manager does
    QCOMPARE(QApplication::focusWidget(), had);
}

void PictureEditorTest::choicesAreKeptForTheNextEditor()
{
    // The editor is destroyed when the lambda returns, so what the next one opens with must have
    // been kept outside it. Any question is counted and answered with Esc, which makes this return
    // false instead of waiting.
    const auto open = [](const QString& keys, const QString& close) {
        const auto editor = OpenEditor(Uniform(3));
        if (!editor)
            return false;
        const Question unexpected({});
        Keys(keys);
        Keys(close);
        return unexpected.Asked() == 0 && !editor->isVisible();
    };
    // The grid is checked twice, on the canvas and on its action, since a kept choice has to reach
    // both the drawing and the check mark.
    const auto opensWith = [](PictureTool tool, int left, int right, int zoom, bool grid) {
        const auto editor = OpenEditor(Uniform(3));
        return editor && editor->Tool() == tool && editor->LeftLevel() == left &&
               editor->RightLevel() == right && editor->Canvas()->Zoom() == zoom &&
               editor->Canvas()->GridShown() == grid &&
               editor->findChild<QAction*>(QStringLiteral("grid"))->isChecked() == grid;
    };
    QVERIFY(opensWith(PictureTool::Pencil, 0, 3, 12, true));
    // Closed without a change, or applied: the choices stay either way.
    QVERIFY(open(QStringLiteral("L 2 Ctrl+1 + G"), QStringLiteral("Esc")));
    QVERIFY(opensWith(PictureTool::Line, 2, 1, 14, false));
    QVERIFY(open(QStringLiteral("F X - - - G Space"), QStringLiteral("Return")));
    // These values build on the ones before: the swap turns 2 and 1 into 1 and 2, three steps out
    // take the zoom from 14 to 8, and G turns the grid on again.
    QVERIFY(opensWith(PictureTool::Fill, 1, 2, 8, true));
    // Tests start from the defaults.
    ForgetEditorChoices();
    QVERIFY(opensWith(PictureTool::Pencil, 0, 3, 12, true));
}

void PictureEditorTest::screenReadersHearTheCursorAndEveryControl()
{
    const auto base = BaseOf({Drawn({"12"})});
    const auto editor = OpenEditor(*base, 0);
    QVERIFY(editor);
    PictureCanvas* canvas = editor->Canvas();
    // The cursor cell counted from 1, as every row and record is, on the
    // canvas and in the label under it.
    QLabel* label = nullptr;
    // The label is found by what it shows. Should several match, the last one is used.
    for (QLabel* shown : editor->findChildren<QLabel*>())
        if (shown->text().startsWith(QStringLiteral("Cursor")))
            label = shown;
    QVERIFY(label);
    // The first pixel is level 1 and the second level 2, so moving the cursor one to the right
    // must change both the position and the name of the level.
    QCOMPARE(AccessibleName(canvas), QStringLiteral("Cursor 1, 1: Grey"));
    QCOMPARE(label->text(), QStringLiteral("Cursor 1, 1"));
    QVERIFY(
        !QAccessible::queryAccessibleInterface(canvas)->text(QAccessible::Description).isEmpty());
    // Qt tells a screen reader of each new name (QWidget::setAccessibleName
    // sends QAccessible::NameChanged); the offscreen platform has no bridge
    // to one, so what is checked here is the name it would read.
    Keys(QStringLiteral("Right"));
    QCOMPARE(AccessibleName(canvas), QStringLiteral("Cursor 2, 1: Silver"));
    QCOMPARE(label->text(), QStringLiteral("Cursor 2, 1"));
    Keys(QStringLiteral("0 Space")); // the pixel under the cursor changes
    QCOMPARE(AccessibleName(canvas), QStringLiteral("Cursor 2, 1: Black"));
    // The undo turns (2, 1) back to silver, but the cursor has moved on to the white pixel below
    // it by the time the name is read.
    Keys(QStringLiteral("Ctrl+Z Down"));
    QCOMPARE(AccessibleName(canvas), QStringLiteral("Cursor 2, 2: White"));
    QCOMPARE(label->text(), QStringLiteral("Cursor 2, 2"));
    Keys(QStringLiteral("Right ").repeated(60) + QStringLiteral("Down ").repeated(60));
    QCOMPARE(AccessibleName(canvas), QStringLiteral("Cursor 48, 50: White"));
    QCOMPARE(label->text(), QStringLiteral("Cursor 48, 50"));

    // Every control has a name, as a screen reader reads it: no padding, no
    // & of a key; the buttons take their action's.
    for (QWidget* widget : editor->findChildren<QWidget*>()) {
        // Counts as a control when it is a button, can take the focus in some way, or is a
        // preview, which is recognised by its class name. Plain labels and containers are skipped.
        const bool control = qobject_cast<QAbstractButton*>(widget) ||
                             widget->focusPolicy() != Qt::NoFocus || widget->inherits("PreviewBox");
        const QString name = AccessibleName(widget);
        if (control && widget->isVisible())
            QVERIFY2(!name.isEmpty() && name == name.trimmed() && !name.contains(u'&'),
                     qPrintable(widget->objectName() + QStringLiteral(": '%1'").arg(name)));
    }
    for (const char* name : {"pencilTool", "selectTool", "shiftLeft", "clear", "zoomIn",
                             "swapLevels", "previousRecord", "nextRecord"}) {
        auto* button = editor->findChild<QToolButton*>(QLatin1String(name) + "Button");
        // Compared with the action's iconText(), which has no & in it, so the button is read by
        // the same words the action shows.
        QCOMPARE(AccessibleName(button), button->defaultAction()->iconText());
    }
    // The swatches by their levels (a widget without a name of its own would
    // be read by its group's title, "Levels").
    QStringList swatches;
    for (int level = 0; level < 4; ++level)
        swatches << AccessibleName(
            editor->findChild<QWidget*>(QStringLiteral("swatch%1").arg(level)));
    QCOMPARE(swatches, (QStringList{"Black", "Grey", "Silver", "White"}));
    QAccessibleInterface* bar =
        QAccessible::queryAccessibleInterface(editor->findChild<QMenuBar*>());
    QStringList menus;
    // Read in the order of the bar, so this also fixes the order of the five menus.
    for (int k = 0; k < bar->childCount(); ++k)
        menus << bar->child(k)->text(QAccessible::Name).remove(u'&');
    QCOMPARE(menus, (QStringList{"Edit", "Tools", "Picture", "View", "Record"}));
}

// Runs the tests under a QApplication, which widgets need. The include after it brings in the code
// moc makes for the class, because a class with Q_OBJECT that is declared in a .cpp file has no
// header for moc to read.
QTEST_MAIN(PictureEditorTest)
#include "pictureeditor_test.moc"
