// Move record up and down and Duplicate record through their keys, each one
// step that undo takes back.
#include "windowtest.h"

#include "capacitypanel.h"
#include "ownerdrawlist.h"
#include "tform1.h"

#include <QTest>

// OpenBase gives the IDs 5, 3, 9, 1 and the test follows the record with ID 3: down one row, up
// two, then duplicated, with ID order, selection and Undo text checked along the way.
class MoveDuplicateTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void recordsMoveAndDuplicateByKeysAndComeBackWithUndo();

private:
    QStringList PanelLines() const { return mForm->CapacityPanel1->Lines(); }
};

void MoveDuplicateTest::recordsMoveAndDuplicateByKeysAndComeBackWithUndo()
{
    OpenBase({5, 3, 9, 1});
    // Read back from the file, so pictures[1] belongs to ID 3 and shows that the picture travels
    // with its ID.
    const std::vector<PackedPicture> pictures = ReadBase(Path(QStringLiteral("base.bin"))).pictures;
    ClickRow(mForm->LBQuillon, 1);

    Press(Qt::Key_Down);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{5, 9, 3, 1}));
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 2);
    QCOMPARE(mForm->Records().Record(2).PicData, pictures[1]);
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{3, 5, 9, 1}));
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 0);
    Press(Qt::Key_Up); // already at the top: no step
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo Move record up"));

    Press(Qt::Key_D);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{3, 3, 5, 9, 1}));
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 1);
    QCOMPARE(mForm->Records().Record(1).PicData, pictures[1]);
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo Duplicate record"));

    // Row 4 holds ID 1, the last of five, so Down has nowhere to move it.
    ClickRow(mForm->LBQuillon, 4);
    Press(Qt::Key_Down); // already at the bottom
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{3, 3, 5, 9, 1}));

    // One move down, two up and one duplicate make four steps. Had a refused key press added one,
    // four undos would not reach the start.
    for (int step = 0; step < 4; ++step)
        Press(Qt::Key_Z);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{5, 3, 9, 1}));
    QVERIFY(!mForm->Undo1->isEnabled());
    QCOMPARE(PanelLines().at(3), QString());
}

QTEST_MAIN(MoveDuplicateTest)
#include "moveduplicate_test.moc"
