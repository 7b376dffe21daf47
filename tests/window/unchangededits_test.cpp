// Edits that change nothing are no step of the history: after them Undo
// still names the step before and the base still counts as saved. Moves of
// one record by keys, one after the other, are one step, and moving it back
// where it started leaves none.
#include "windowtest.h"

#include "capacitypanel.h"
#include "ownerdrawlist.h"
#include "plainbase.h"
#include "recordlistmodel.h"
#include "recordpreview.h"
#include "tform1.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

namespace {

// A picture of black and white squares that no base picture here holds.
QImage Squares()
{
    QImage image(48, 50, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x / 6 + y / 5) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

// The levels of an image in the four greys, pixel by pixel.
PackedPicture PictureOf(const QImage& image)
{
    PackedPicture picture{};
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            SetLevel(picture, x, y, qRed(image.pixel(x, y)) == 0 ? 0 : 3);
    return picture;
}

} // namespace

class UnchangedEditsTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void anEditThatChangesNothingIsNoStep_data();
    void anEditThatChangesNothingIsNoStep();
    void movesOfOneRecordByKeysAreOneStep_data();
    void movesOfOneRecordByKeysAreOneStep();
    void movesOfAnotherRecordOrAfterASaveAreStepsOfTheirOwn();

private:
    QString Unsaved() const { return mForm->CapacityPanel1->Lines().at(3); }
    // Opens a base of pattern records with these IDs through Open....
    void OpenBase(const std::vector<int>& ids);
};

void UnchangedEditsTest::OpenBase(const std::vector<int>& ids)
{
    const QString path = Path(QStringLiteral("base.bin"));
    QVERIFY(WriteBase(path, ids, {4, 0, 2}));
    QVERIFY(OpenThroughDialog(*mForm, path));
}

void UnchangedEditsTest::anEditThatChangesNothingIsNoStep_data()
{
    QTest::addColumn<QString>("edit");
    for (const char* edit :
         {"Copy, then Paste on the same record", "Copy, then Paste from the menu",
          "Change picture with the file the picture came from",
          "the file the picture came from dropped on its row",
          "the file the picture came from dropped on the preview", "the same ID typed",
          "the same ID typed with a leading zero", "Enter, then Enter on the ID",
          "Move record up on the first row", "Move record up on the first row, from the menu",
          "Move record down on the last row", "the same block-list entry typed",
          "Del on an empty block-list entry", "Sort records by ID in order, from the menu"})
        QTest::newRow(edit) << QString::fromLatin1(edit);
}

void UnchangedEditsTest::anEditThatChangesNothingIsNoStep()
{
    QFETCH(QString, edit);

    // Row 1 takes its picture from a file, and the base is saved: one step,
    // nothing unsaved.
    OpenBase({7, 8, 9});
    const QString file = Path(QStringLiteral("squares.png"));
    QVERIFY(Squares().save(file));
    ClickRow(mForm->LBQuillon, 1);
    {
        ModalAnswers answers(mForm.get());
        answers.TypeFileName(file);
        QTest::mouseClick(mForm->BtnChangePicture, Qt::LeftButton);
        QVERIFY(answers.Finished());
    }
    QCOMPARE(mForm->Records().Record(1).PicData, PictureOf(Squares()));
    ClickRow(mForm->LBQuillon, 1);
    Press(Qt::Key_S);
    QCOMPARE(Unsaved(), QString());
    const int steps = mForm->Base().History().count();
    const QString undo = mForm->Undo1->text();
    const PlainRecords records = RecordsOf(*mForm);
    const BlockList blockIDs = mForm->Base().BlockIDs();
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo Tidy block list"));

    OwnerDrawList* list = mForm->LBQuillon;
    ModalAnswers answers(mForm.get());
    if (edit.startsWith(QStringLiteral("Copy"))) {
        Press(Qt::Key_C);
        if (edit.endsWith(QStringLiteral("menu")))
            QVERIFY(ChooseFromMenu(mForm->Edit1, mForm->Paste1));
        else
            Press(Qt::Key_V);
    } else if (edit.startsWith(QStringLiteral("Change picture"))) {
        answers.TypeFileName(file);
        QTest::mouseClick(mForm->BtnChangePicture, Qt::LeftButton);
    } else if (edit.endsWith(QStringLiteral("on its row"))) {
        QVERIFY(
            DragAndDrop(list->viewport(), list->ItemRect(1).center(), *FileData({file})).dropped);
        QVERIFY(PicturesTakenIn(*mForm));
    } else if (edit.endsWith(QStringLiteral("on the preview"))) {
        QVERIFY(DragAndDrop(mForm->PaintBox1, QPoint(30, 30), *FileData({file})).dropped);
        QVERIFY(PicturesTakenIn(*mForm));
    } else if (edit == QStringLiteral("the same ID typed")) {
        Type(QStringLiteral("8\r"));
    } else if (edit.endsWith(QStringLiteral("leading zero"))) {
        Type(QStringLiteral("08\r"));
    } else if (edit.startsWith(QStringLiteral("Enter"))) {
        Type(QStringLiteral("\r\r"));
    } else if (edit.startsWith(QStringLiteral("Move record up"))) {
        ClickRow(list, 0);
        if (edit.endsWith(QStringLiteral("menu")))
            QVERIFY(ChooseFromMenu(mForm->Edit1, mForm->MoveRecordUp1));
        else
            Press(Qt::Key_Up);
    } else if (edit.startsWith(QStringLiteral("Move record down"))) {
        ClickRow(list, 2);
        Press(Qt::Key_Down);
    } else if (edit.startsWith(QStringLiteral("the same block"))) {
        ClickRow(mForm->LBBlockList, 1);
        Type(QStringLiteral("4\r"));
    } else if (edit.startsWith(QStringLiteral("Del"))) {
        ClickRow(mForm->LBBlockList, 5);
        Press(Qt::Key_Delete, {});
    } else {
        QVERIFY(ChooseFromMenu(mForm->Edit1, mForm->SortRecordsByID1));
    }
    QVERIFY(answers.Finished());

    QVERIFY(SameContent(RecordsOf(*mForm), records));
    QCOMPARE(mForm->Base().BlockIDs(), blockIDs);
    QCOMPARE(mForm->Base().History().count(), steps);
    QCOMPARE(mForm->Undo1->text(), undo);
    QVERIFY(!mForm->Redo1->isEnabled());
    QCOMPARE(Unsaved(), QString());
    QVERIFY(!mForm->Base().Unsaved());
}

void UnchangedEditsTest::movesOfOneRecordByKeysAreOneStep_data()
{
    QTest::addColumn<QString>("keys"); // U: Ctrl+Up, D: Ctrl+Down, u and d: from the menu
    QTest::addColumn<std::vector<int>>("after");
    QTest::addColumn<int>("row");      // where the record is then
    QTest::addColumn<QString>("step"); // the one step's name; empty: none

    const auto ids = [](std::initializer_list<int> list) { return std::vector<int>(list); };
    QTest::newRow("up") << "U" << ids({1, 2, 4, 3, 5}) << 2 << "Move record up";
    QTest::newRow("up, up") << "UU" << ids({1, 4, 2, 3, 5}) << 1 << "Move record up";
    QTest::newRow("up, up from the menu") << "Uu" << ids({1, 4, 2, 3, 5}) << 1 << "Move record up";
    // At the bottom the second key finds no row to pass: no move, no change.
    QTest::newRow("down, down at the bottom")
        << "DD" << ids({1, 2, 3, 5, 4}) << 4 << "Move record down";
    QTest::newRow("up, up, down") << "UUD" << ids({1, 2, 4, 3, 5}) << 2 << "Move record";
    QTest::newRow("up, down") << "UD" << ids({1, 2, 3, 4, 5}) << 3 << "";
    QTest::newRow("up, up, down, down") << "UUdD" << ids({1, 2, 3, 4, 5}) << 3 << "";
    // Back where it started the step is gone; the next move is a new one.
    QTest::newRow("down, up, up") << "DUU" << ids({1, 2, 4, 3, 5}) << 2 << "Move record up";
}

void UnchangedEditsTest::movesOfOneRecordByKeysAreOneStep()
{
    QFETCH(QString, keys);
    QFETCH(std::vector<int>, after);
    QFETCH(int, row);
    QFETCH(QString, step);

    const std::vector<int> start = {1, 2, 3, 4, 5};
    OpenBase(start);
    ClickRow(mForm->LBQuillon, 3);
    for (const QChar key : keys) {
        if (key == u'u')
            QVERIFY(ChooseFromMenu(mForm->Edit1, mForm->MoveRecordUp1));
        else if (key == u'd')
            QVERIFY(ChooseFromMenu(mForm->Edit1, mForm->MoveRecordDown1));
        else
            Press(key == u'U' ? Qt::Key_Up : Qt::Key_Down);
    }
    QCOMPARE(RowIDs(*mForm), after);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), row);
    QCOMPARE(ShownPreviewDiffers(*mForm, RecordsOf(*mForm), row), QString());
    if (step.isEmpty()) {
        QCOMPARE(mForm->Base().History().count(), 0);
        QVERIFY(!mForm->Undo1->isEnabled());
        QCOMPARE(Unsaved(), QString());
        return;
    }
    QCOMPARE(mForm->Base().History().count(), 1);
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo ") + step);
    QCOMPARE(Unsaved(), QStringLiteral("Unsaved changes"));

    // One undo takes the record back where it started, selected.
    Press(Qt::Key_Z);
    QCOMPARE(RowIDs(*mForm), start);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 3);
    QCOMPARE(Unsaved(), QString());
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(RowIDs(*mForm), after);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), row);
}

void UnchangedEditsTest::movesOfAnotherRecordOrAfterASaveAreStepsOfTheirOwn()
{
    OpenBase({1, 2, 3, 4, 5});
    ClickRow(mForm->LBQuillon, 3);
    Press(Qt::Key_Up);
    // Another record: a step of its own.
    ClickRow(mForm->LBQuillon, 0);
    Press(Qt::Key_Down);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{2, 1, 4, 3, 5}));
    QCOMPARE(mForm->Base().History().count(), 2);

    // Saved, the base as it is counts as the file's: moving the record on is
    // a new step, and moving it back undoes exactly that step.
    Press(Qt::Key_S);
    QCOMPARE(Unsaved(), QString());
    const int steps = mForm->Base().History().count();
    Press(Qt::Key_Down);
    QCOMPARE(mForm->Base().History().count(), steps + 1);
    QCOMPARE(Unsaved(), QStringLiteral("Unsaved changes"));
    Press(Qt::Key_Up);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{2, 1, 4, 3, 5}));
    QCOMPARE(mForm->Base().History().count(), steps);
    QCOMPARE(Unsaved(), QString());
}

QTEST_MAIN(UnchangedEditsTest)
#include "unchangededits_test.moc"
