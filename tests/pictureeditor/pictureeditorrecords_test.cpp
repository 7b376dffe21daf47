// The picture editor walking through the base's records, opened from the
// main window and the overview as a user opens it: Page Up and Page Down (and
// their buttons) apply the picture and open the record before or after it,
// each record's change one step of the base's history that the main window's
// undo takes back, an unchanged picture none; the tool, levels, zoom, grid
// and the clipboard stay from record to record (the pattern records' top-left
// pixel is their row's level, so each paints it another), and the window selects the
// row the editor ended on.
#include "pictureeditordriver.h"
#include "windowtest.h"

#include "basedocument.h"
#include "overviewgrid.h"
#include "overviewwindow.h"
#include "ownerdrawlist.h"
#include "picturecanvas.h"
#include "picturedocument.h"
#include "pictureeditor.h"
#include "tform1.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// The editor as a user sees it on a record: its title, which of the record
// buttons are enabled, and whether its own Undo is: "Edit picture - Row 2,
// ID 008 [previous next undo]".
QString Seen(const PictureEditor& editor)
{
    QStringList enabled;
    for (const char* name : {"previousRecord", "nextRecord"})
        if (editor.findChild<QToolButton*>(QLatin1String(name) + "Button")->isEnabled())
            enabled << QString::fromLatin1(name).remove(QStringLiteral("Record"));
    if (editor.findChild<QAction*>(QStringLiteral("undo"))->isEnabled())
        enabled << QStringLiteral("undo");
    return QStringLiteral("%1 [%2]").arg(editor.windowTitle(), enabled.join(u' '));
}

// Clicks Discard in the question before discarding; false when that was
// not the question.
bool Discard(QWidget* modal)
{
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box || box->windowTitle() != QStringLiteral("Discard changes") || !Activate(box))
        return false;
    for (QAbstractButton* button : box->buttons())
        if (button->text() == QStringLiteral("&Discard"))
            QTest::mouseClick(button, Qt::LeftButton);
    return !box->isVisible();
}

} // namespace

class PictureEditorRecordsTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void pageDownAndUpWalkTheBaseEachChangeOneStep();
    void theWalkStopsAtTheFirstAndTheLastRecord();
    void theButtonsWalkAsTheKeysDo();
    void discardingKeepsTheRecordsAppliedBefore();
    void theOverviewSelectsTheRecordTheEditorEndedOn();
    void pasteConvertsWithTheWindowsChoices();
    void theEditorFollowsItsRecordWhileRowsComeAndGo();

private:
    // Selects row, opens the editor with Ctrl+E and runs steps in it, which
    // must close it; true when it opened, closed and left the window active.
    bool Edit(int row, const std::function<void(PictureEditor&)>& steps);
    std::vector<PackedPicture> Pictures() const;
};

bool PictureEditorRecordsTest::Edit(int row, const std::function<void(PictureEditor&)>& steps)
{
    ClickRow(mForm->LBQuillon, row);
    ModalAnswers answers(mForm.get());
    answers.Do([&steps](QWidget* modal) {
        auto* editor = qobject_cast<PictureEditor*>(modal);
        if (!editor || !Activate(editor))
            return false;
        steps(*editor);
        return !editor->isVisible();
    });
    QTest::keyClick(mForm->LBQuillon, Qt::Key_E, Qt::ControlModifier);
    return answers.Finished();
}

std::vector<PackedPicture> PictureEditorRecordsTest::Pictures() const
{
    std::vector<PackedPicture> pictures;
    for (const RecordContent& record : Contents(*mForm))
        pictures.push_back(record.picture);
    return pictures;
}

void PictureEditorRecordsTest::pageDownAndUpWalkTheBaseEachChangeOneStep()
{
    AddRecords(*mForm, {7, 8, 9, 10});
    const std::vector<PackedPicture> before = Pictures();
    QStringList seen;
    PictureTool tool{};
    int zoomed = 0; // on the first record
    int zoom = 0;
    bool grid = true;
    int left = 0;
    QVERIFY(Edit(1, [&](PictureEditor& editor) {
        seen << Seen(editor);
        // The line tool, Silver, a larger zoom and no grid; silver at the
        // top-left pixel of row 2.
        Keys(QStringLiteral("L 2 + G Space"));
        zoomed = editor.Canvas()->Zoom();
        seen << Seen(editor);
        Keys(QStringLiteral("PgDown"));
        seen << Seen(editor);
        // Row 3: unchanged; its picture copied whole.
        Keys(QStringLiteral("Ctrl+A Ctrl+C PgDown"));
        seen << Seen(editor);
        tool = editor.Tool();
        zoom = editor.Canvas()->Zoom();
        grid = editor.Canvas()->GridShown();
        left = editor.LeftLevel();
        // Past the last row nothing opens; row 4 takes row 3's picture, and
        // then back up on row 3 nothing changed.
        Keys(QStringLiteral("PgDown Ctrl+V Return PgUp"));
        seen << Seen(editor);
        Keys(QStringLiteral("Return"));
    }));
    QCOMPARE(seen, (QStringList{"Edit picture - Row 2, ID 008 [previous next]",
                                "Edit picture - Row 2, ID 008 [previous next undo]",
                                "Edit picture - Row 3, ID 009 [previous next]",
                                "Edit picture - Row 4, ID 010 [previous]",
                                "Edit picture - Row 3, ID 009 [previous next]"}));
    QCOMPARE(tool, PictureTool::Line);
    QCOMPARE(zoom, zoomed);
    QVERIFY(!grid);
    QCOMPARE(left, kLevelSilver);

    std::vector<PackedPicture> edited = before;
    SetLevel(edited[1], 0, 0, kLevelSilver);
    edited[3] = before[2];
    for (std::size_t k = 0; k < edited.size(); ++k)
        QCOMPARE(Rows(Pictures()[k]), Rows(edited[k]));
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 2); // where the editor ended
    // One step a record changed, each undone by the window's Ctrl+Z with its
    // row selected.
    QCOMPARE(mForm->Base().History().count(), 2);
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo Edit picture"));
    QTest::keyClick(mForm->LBQuillon, Qt::Key_Z, Qt::ControlModifier);
    edited[3] = before[3];
    QCOMPARE(Pictures(), edited);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 3);
    QTest::keyClick(mForm->LBQuillon, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Pictures(), before);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 1);
    QVERIFY(!mForm->Undo1->isEnabled());
}

void PictureEditorRecordsTest::theWalkStopsAtTheFirstAndTheLastRecord()
{
    AddRecords(*mForm, {1, 2});
    QStringList seen;
    QVERIFY(Edit(0, [&](PictureEditor& editor) {
        seen << Seen(editor);
        Keys(QStringLiteral("PgUp"));
        seen << Seen(editor);
        Keys(QStringLiteral("PgDown PgDown"));
        seen << Seen(editor);
        Keys(QStringLiteral("Esc"));
    }));
    QCOMPARE(seen, (QStringList{"Edit picture - Row 1, ID 001 [next]",
                                "Edit picture - Row 1, ID 001 [next]",
                                "Edit picture - Row 2, ID 002 [previous]"}));
    // Nothing changed: no step, and Esc asked nothing; the window selects
    // the row the editor ended on all the same.
    QVERIFY(!mForm->Undo1->isEnabled());
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 1);

    // A base of one record: neither way goes anywhere.
    mForm->Base().DeleteRecords({1}, QStringLiteral("Delete record"));
    seen.clear();
    QVERIFY(Edit(0, [&](PictureEditor& editor) {
        Keys(QStringLiteral("PgUp PgDown"));
        seen << Seen(editor);
        Keys(QStringLiteral("Return"));
    }));
    QCOMPARE(seen, QStringList{"Edit picture - Row 1, ID 001 []"});
}

void PictureEditorRecordsTest::theButtonsWalkAsTheKeysDo()
{
    AddRecords(*mForm, {1, 2, 3});
    const std::vector<PackedPicture> before = Pictures();
    QStringList titles;
    QStringList tips;
    QVERIFY(Edit(1, [&](PictureEditor& editor) {
        for (const char* name : {"previousRecord", "nextRecord"})
            tips << editor.findChild<QToolButton*>(QLatin1String(name) + "Button")->toolTip();
        Keys(QStringLiteral("3 Space"));
        Click(editor, "nextRecord");
        titles << editor.windowTitle();
        Keys(QStringLiteral("0 Space"));
        Click(editor, "previousRecord");
        Click(editor, "previousRecord");
        titles << editor.windowTitle();
        // The keys stayed with the canvas.
        titles << (QApplication::focusWidget() == editor.Canvas() ? "canvas" : "elsewhere");
        Keys(QStringLiteral("Return"));
    }));
    QCOMPARE(tips, (QStringList{"Previous record (PgUp)", "Next record (PgDown)"}));
    QCOMPARE(titles, (QStringList{"Edit picture - Row 3, ID 003", "Edit picture - Row 1, ID 001",
                                  "canvas"}));
    std::vector<PackedPicture> edited = before;
    SetLevel(edited[1], 0, 0, kLevelWhite);
    SetLevel(edited[2], 0, 0, kLevelBlack);
    QCOMPARE(Pictures(), edited);
    QCOMPARE(mForm->Base().History().count(), 2);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 0);
}

void PictureEditorRecordsTest::discardingKeepsTheRecordsAppliedBefore()
{
    AddRecords(*mForm, {1, 2});
    const std::vector<PackedPicture> before = Pictures();
    // Esc asks about the record shown, and Discard throws away its change
    // alone. The question is answered from its own event loop.
    bool asked = false;
    QVERIFY(Edit(0, [&asked](PictureEditor& editor) {
        Keys(QStringLiteral("1 Space PgDown 3 Space"));
        QTimer::singleShot(0, &editor,
                           [&asked] { asked = Discard(QApplication::activeModalWidget()); });
        Keys(QStringLiteral("Esc"));
    }));
    QVERIFY(asked);
    std::vector<PackedPicture> edited = before;
    SetLevel(edited[0], 0, 0, kLevelGrey);
    QCOMPARE(Pictures(), edited);
    QCOMPARE(mForm->Base().History().count(), 1);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 1);
}

void PictureEditorRecordsTest::theOverviewSelectsTheRecordTheEditorEndedOn()
{
    AddRecords(*mForm, {5, 6, 7});
    const std::vector<PackedPicture> before = Pictures();
    OverviewWindow* overview = OpenOverview(*mForm);
    QVERIFY(overview);
    ClickCell(overview->Grid(), 0);
    ModalAnswers answers(overview);
    // The second record changed, the third shown last: the step asks for
    // the second row, the editor ended on the third.
    answers.TypeKeys(QStringLiteral("Edit picture - Row 1, ID 005"),
                     QStringLiteral("{PgDown}0 {PgDown}{Return}"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    QVERIFY(answers.Finished());
    std::vector<PackedPicture> edited = before;
    SetLevel(edited[1], 0, 0, kLevelBlack);
    QCOMPARE(Pictures(), edited);
    QCOMPARE(overview->Grid()->CurrentRow(), 2);
    QCOMPARE(overview->Grid()->SelectedRows(), std::vector<int>{2});
}

void PictureEditorRecordsTest::pasteConvertsWithTheWindowsChoices()
{
    AddRecords(*mForm, {1});
    mForm->Choices().invert = true;
    // A black and a white pixel as a PNG, from another program.
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(1, 0, qRgb(255, 255, 255));
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("image/png"), png);
    QGuiApplication::clipboard()->setMimeData(data.release());
    const PackedPicture before = Pictures()[0];
    QVERIFY(Edit(0, [](PictureEditor&) { Keys(QStringLiteral("Ctrl+V Return Return")); }));
    QCOMPARE(Rows(Pictures()[0]), Rows(Drawn({"30"}, {}, before)));
}

void PictureEditorRecordsTest::theEditorFollowsItsRecordWhileRowsComeAndGo()
{
    AddRecords(*mForm, {1, 2, 3});
    std::vector<PackedPicture> expected = Pictures();
    QStringList titles;
    QVERIFY(Edit(1, [&](PictureEditor& editor) {
        // A record put in front of it, as a file dropped meanwhile is.
        mForm->Base().InsertRecords(0, {ContentOf(*PatternRecord(40, 5))}, QStringLiteral("Drop"),
                                    {});
        titles << editor.windowTitle();
        Keys(QStringLiteral("0 Space PgUp"));
        titles << editor.windowTitle();
        // The record shown deleted: nothing to apply to, and nothing before it.
        mForm->Base().DeleteRecords({1}, QStringLiteral("Delete record"));
        titles << editor.windowTitle();
        titles << (editor.findChild<QAction*>(QStringLiteral("previousRecord"))->isEnabled()
                       ? "previous"
                       : "no previous");
        Keys(QStringLiteral("3 Space Return"));
    }));
    QCOMPARE(titles, (QStringList{"Edit picture - Row 3, ID 002", "Edit picture - Row 2, ID 001",
                                  "Edit picture", "no previous"}));
    SetLevel(expected[1], 0, 0, kLevelBlack);
    expected.insert(expected.begin(), PatternRecord(40, 5)->PicData);
    expected.erase(expected.begin() + 1);
    QCOMPARE(Pictures(), expected);
}

QTEST_MAIN(PictureEditorRecordsTest)
#include "pictureeditorrecords_test.moc"
