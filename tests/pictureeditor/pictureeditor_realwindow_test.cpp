// The picture editor in the real program, in a real X window under Xvfb with
// the openbox window manager, driven through the X server as a user drives it
// (xdriver.h): opened from the main window with its key, by the keyboard
// alone a level, the tool and the commands chosen with their keys and with
// Tab, Esc answered with Keep editing, then Enter; and with the mouse a
// rectangle selected, copied, pasted, dragged and moved by a key, dropped,
// then Page Down twice and Enter, and the main window's Ctrl+Z taking the
// paste back. The program runs at the screen scale of QT_SCALE_FACTOR (the
// test is registered at 1 and 2) and leaves screenshots of the editor in the
// build folder.
#include "screenfit.h"
#include "testpictures.h"
#include "windowtest.h"
#include "xdriver.h"

#include "basedocument.h"
#include "editorchoices.h"
#include "lzodll.h"
#include "ownerdrawlist.h"
#include "picturecanvas.h"
#include "picturedocument.h"
#include "pictureeditor.h"
#include "pictureedits.h"
#include "recordlistmodel.h"
#include "tform1.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {

QString Scale()
{
    return QString::number(QGuiApplication::primaryScreen()->devicePixelRatio());
}

// Tab until the button named name has the focus; false when Tab never gets
// there.
bool TabTo(const QString& name)
{
    for (int step = 0; step < 40; ++step) {
        if (!XKeys(QStringLiteral("Tab")))
            return false;
        const QWidget* focus = QApplication::focusWidget();
        if (focus && focus->objectName() == name)
            return true;
    }
    return false;
}

} // namespace

class PictureEditorRealWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void editedByKeysKeptAtTheQuestionAndApplied();
    void aRegionCopiedPastedMovedAndTheRecordsWalked();
    void screenshotOfTheEditorAsItOpens();

private:
    // The keys typed into the open editor; what went wrong, empty when
    // nothing did.
    QString EditByKeys(PictureEditor& editor);
    // The region's path through the open editor, then Page Down twice and
    // Enter; what went wrong, empty when nothing did.
    QString PasteAndWalk(PictureEditor& editor);

    TForm1* mForm = nullptr;
    QTemporaryDir mDir;
};

void PictureEditorRealWindowTest::initTestCase()
{
    mForm = ActiveMainWindow();
    QVERIFY2(mForm, "the main window is not shown active on an X display");
    QVERIFY(mDir.isValid());
}

QString PictureEditorRealWindowTest::EditByKeys(PictureEditor& editor)
{
    // Silver at the top-left pixel; Grey for the right button and the two
    // levels swapped, so that Grey paints the pixel right of it.
    if (!XKeys(QStringLiteral("2 space ctrl+1 x Right space")))
        return QStringLiteral("keys not sent");
    if (editor.LeftLevel() != kLevelGrey || editor.RightLevel() != kLevelSilver)
        return QStringLiteral("the levels are not Grey and Silver");
    // A tool by its key, a command by its key, Del alone changing nothing.
    if (!XKeys(QStringLiteral("l h Delete")) || editor.Tool() != PictureTool::Line)
        return QStringLiteral("the line tool was not chosen");
    // A command's button reached with Tab and pressed with Space; Tab goes
    // on round to the canvas.
    if (!TabTo(QStringLiteral("invertButton")) || !XKeys(QStringLiteral("space")))
        return QStringLiteral("Tab did not reach Invert");
    for (int step = 0; step < 40 && QApplication::focusWidget() != editor.Canvas(); ++step)
        if (!XKeys(QStringLiteral("Tab")))
            return QStringLiteral("keys not sent");
    if (QApplication::focusWidget() != editor.Canvas())
        return QStringLiteral("Tab did not come back to the canvas");

    // For the eye, and the check that the window fits the screen, frame and
    // all, with every control reachable.
    const QWindow* window = editor.windowHandle();
    if (!QTest::qWaitFor([&] { return window->frameGeometry().contains(window->geometry()); }))
        return QStringLiteral("the editor's frame is not known");
    LetRepaintsThrough(); // for the eye only: the last paint done
    const QImage shot = editor.screen()->grabWindow(editor.winId()).toImage();
    if (!shot.save(
            QDir(QStringLiteral(SCREENSHOT_FOLDER))
                .filePath(QStringLiteral("glintbook-pictureeditor-real-scale%1.png").arg(Scale()))))
        return QStringLiteral("screenshot not saved");
    const QStringList unreachable = Unreachable(&editor);
    if (!unreachable.isEmpty())
        return unreachable.join(QStringLiteral("; "));

    // Esc asks first; Enter keeps editing, and the next Enter applies.
    XKeysAnswer keep(QStringLiteral("Discard changes"), QStringLiteral("Return"));
    if (!XKeys(QStringLiteral("Escape")) || !QTest::qWaitFor([&] { return keep.Done(); }) ||
        keep.Failed())
        return QStringLiteral("the question was not asked and answered");
    if (!QTest::qWaitFor([&] { return editor.isActiveWindow() && editor.isVisible(); }))
        return QStringLiteral("the editor did not stay open and active (visible %1, active %2, "
                              "active window %3)")
                   .arg(editor.isVisible())
                   .arg(editor.isActiveWindow())
                   .arg(QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle()
                                                     : QStringLiteral("none")) +
               QStringLiteral(" focus window %1")
                   .arg(QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->title()
                                                       : QStringLiteral("none"));
    if (!XKeys(QStringLiteral("Return")))
        return QStringLiteral("keys not sent");
    return {};
}

void PictureEditorRealWindowTest::editedByKeysKeptAtTheQuestionAndApplied()
{
    const QString base = mDir.filePath(QStringLiteral("edited.bin"));
    QVERIFY(WriteBase(base, {7, 8}));
    mForm->OpenFile(base);
    // The second record clicked, at the screen's scale.
    OwnerDrawList* list = mForm->LBQuillon;
    QVERIFY(XClick(list->viewport(), list->ItemRect(1).center()));
    QTRY_COMPARE(list->ItemIndex(), 1);
    QTRY_VERIFY(list->hasFocus());
    PackedPicture expected = mForm->Records().Record(1).PicData;
    SetLevel(expected, 0, 0, kLevelSilver);
    SetLevel(expected, 1, 0, kLevelGrey);
    expected = InvertLevels(FlipHorizontally(expected));

    QString failed;
    XModalAnswer answer(
        [](QWidget* modal) {
            auto* editor = qobject_cast<PictureEditor*>(modal);
            return editor && QApplication::focusWidget() == editor->Canvas();
        },
        [&] {
            auto* editor = qobject_cast<PictureEditor*>(QApplication::activeModalWidget());
            failed = editor ? EditByKeys(*editor) : QStringLiteral("no picture editor");
            if (!failed.isEmpty() && editor)
                editor->done(QDialog::Rejected);
            return failed.isEmpty();
        });
    QVERIFY(XKeys(QStringLiteral("ctrl+e")));
    QTRY_VERIFY_WITH_TIMEOUT(answer.Done(), 30000);
    QVERIFY2(!answer.Failed(), qPrintable(failed));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_VERIFY2(
        mForm->isActiveWindow(),
        qPrintable(QStringLiteral("focus window %1")
                       .arg(QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->title()
                                                           : QStringLiteral("none"))));
    QCOMPARE(mForm->Records().Record(1).PicData, expected);
}

QString PictureEditorRealWindowTest::PasteAndWalk(PictureEditor& editor)
{
    PictureCanvas* canvas = editor.Canvas();
    const auto centre = [canvas](QPoint cell) { return canvas->CellRect(cell).center(); };
    // The cells (2, 2) to (6, 5) selected with the selection tool and copied;
    // Esc lets the selection go.
    if (!XKeys(QStringLiteral("s")) || !XDrag(canvas, centre({2, 2}), centre({6, 5})) ||
        !XKeys(QStringLiteral("ctrl+c Escape")))
        return QStringLiteral("input not sent");
    if (editor.Document().Selection())
        return QStringLiteral("Esc did not let the selection go");
    // Pasted at the top-left, dragged by its pixel (1, 1) to (11, 21), one
    // more to the right with the arrow key.
    if (!XKeys(QStringLiteral("ctrl+v")) || !editor.Document().Floats())
        return QStringLiteral("nothing pasted");
    if (!XDrag(canvas, centre({1, 1}), centre({11, 21})) || !XKeys(QStringLiteral("Right")))
        return QStringLiteral("input not sent");
    if (editor.Document().Selection() != QRect(11, 20, 5, 4))
        return QStringLiteral("the pasted region is not where it was moved");
    // For the eye: the region floating over the picture.
    LetRepaintsThrough(); // for the eye only: the last paint done
    if (!editor.screen()
             ->grabWindow(editor.winId())
             .toImage()
             .save(QDir(QStringLiteral(SCREENSHOT_FOLDER))
                       .filePath(QStringLiteral("glintbook-pictureeditor-paste-real-scale%1.png")
                                     .arg(Scale()))))
        return QStringLiteral("screenshot not saved");
    // Enter drops it; Page Down twice applies the picture and walks on two
    // records; Enter applies the last, unchanged, and closes.
    if (!XKeys(QStringLiteral("Return")) || editor.Document().Floats())
        return QStringLiteral("Enter did not drop the region");
    if (!XKeys(QStringLiteral("Next")) ||
        editor.windowTitle() != QStringLiteral("Edit picture - Row 2, ID 008"))
        return QStringLiteral("Page Down did not open row 2: %1").arg(editor.windowTitle());
    if (!XKeys(QStringLiteral("Next")) ||
        editor.windowTitle() != QStringLiteral("Edit picture - Row 3, ID 009"))
        return QStringLiteral("Page Down did not open row 3: %1").arg(editor.windowTitle());
    if (!XKeys(QStringLiteral("Return")))
        return QStringLiteral("keys not sent");
    return {};
}

void PictureEditorRealWindowTest::aRegionCopiedPastedMovedAndTheRecordsWalked()
{
    const QString base = mDir.filePath(QStringLiteral("walked.bin"));
    QVERIFY(WriteBase(base, {7, 8, 9}));
    mForm->OpenFile(base);
    OwnerDrawList* list = mForm->LBQuillon;
    QVERIFY(XClick(list->viewport(), list->ItemRect(0).center()));
    QTRY_COMPARE(list->ItemIndex(), 0);
    QTRY_VERIFY(list->hasFocus());
    std::vector<PackedPicture> before;
    for (int row = 0; row < 3; ++row)
        before.push_back(mForm->Records().Record(row).PicData);
    const PackedPicture pasted = Placed(before[0], RegionOf(before[0], {2, 2, 5, 4}), {11, 20});
    QVERIFY(pasted != before[0]);

    QString failed;
    XModalAnswer answer(
        [](QWidget* modal) {
            auto* editor = qobject_cast<PictureEditor*>(modal);
            return editor && QApplication::focusWidget() == editor->Canvas();
        },
        [&] {
            auto* editor = qobject_cast<PictureEditor*>(QApplication::activeModalWidget());
            failed = editor ? PasteAndWalk(*editor) : QStringLiteral("no picture editor");
            if (!failed.isEmpty() && editor)
                editor->done(QDialog::Rejected);
            return failed.isEmpty();
        });
    QVERIFY(XKeys(QStringLiteral("ctrl+e")));
    QTRY_VERIFY_WITH_TIMEOUT(answer.Done(), 30000);
    QVERIFY2(!answer.Failed(), qPrintable(failed));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_VERIFY(mForm->isActiveWindow());
    // The paste applied to the first record alone, as one step; the window
    // selects the row the editor ended on.
    QCOMPARE(mForm->Records().Record(0).PicData, pasted);
    QCOMPARE(mForm->Records().Record(1).PicData, before[1]);
    QCOMPARE(mForm->Records().Record(2).PicData, before[2]);
    QTRY_COMPARE(list->ItemIndex(), 2);
    QCOMPARE(mForm->Base().History().count(), 1);
    QVERIFY(XKeys(QStringLiteral("ctrl+z")));
    QTRY_COMPARE(mForm->Records().Record(0).PicData, before[0]);
    QTRY_COMPARE(list->ItemIndex(), 0);
}

void PictureEditorRealWindowTest::screenshotOfTheEditorAsItOpens()
{
    // With the editor's choices as a new user has them.
    ForgetEditorChoices();
    const QString base = mDir.filePath(QStringLiteral("face.bin"));
    QVERIFY(WriteBase(base, {7}));
    mForm->OpenFile(base);
    mForm->Base().SetPicture(0, Face(), QStringLiteral("Face"));
    OwnerDrawList* list = mForm->LBQuillon;
    list->SetItemIndex(0);
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());

    // Shot once the window manager has framed it and it has painted; Esc
    // then closes it, nothing changed.
    QString failed;
    XModalAnswer answer(
        [](QWidget* modal) {
            auto* editor = qobject_cast<PictureEditor*>(modal);
            return editor && QApplication::focusWidget() == editor->Canvas();
        },
        [&] {
            auto* editor = qobject_cast<PictureEditor*>(QApplication::activeModalWidget());
            const QWindow* window = editor ? editor->windowHandle() : nullptr;
            if (!window || !QTest::qWaitFor([&] {
                    return window->frameGeometry().contains(window->geometry());
                }))
                failed = QStringLiteral("the editor's frame is not known");
            XCatchUp();
            if (editor)
                editor->repaint();
            if (failed.isEmpty() &&
                !editor->screen()
                     ->grabWindow(editor->winId())
                     .toImage()
                     .save(QDir(QStringLiteral(SCREENSHOT_FOLDER))
                               .filePath(QStringLiteral("glintbook-pictureeditor-face-scale%1.png")
                                             .arg(Scale()))))
                failed = QStringLiteral("screenshot not saved");
            return XKeys(QStringLiteral("Escape")) && failed.isEmpty();
        });
    QVERIFY(XKeys(QStringLiteral("ctrl+e")));
    QTRY_VERIFY_WITH_TIMEOUT(answer.Done(), 30000);
    QVERIFY2(!answer.Failed(), qPrintable(failed));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_VERIFY(mForm->isActiveWindow());
    QCOMPARE(mForm->Records().Record(0).PicData, Face());
}

// The start-up check of this program: these tests, run inside it.
bool LzoLibraryUsable()
{
    return StartTestsInProgram([] {
        PictureEditorRealWindowTest test;
        return QTest::qExec(&test, QStringList{QStringLiteral("test_realwindow_pictureeditor")});
    });
}

#include "pictureeditor_realwindow_test.moc"
