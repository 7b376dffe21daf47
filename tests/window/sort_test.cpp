// Sort records by ID, chosen from the Edit menu by its keys: records with
// equal IDs keep their order, and undo gives the order back.
#include "windowtest.h"

#include "ownerdrawlist.h"
#include "tform1.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

class SortTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void sortByIdKeepsTheOrderOfEqualIds();
};

void SortTest::sortByIdKeepsTheOrderOfEqualIds()
{
    OpenBase({7, 2, 7, 0, 2, 7});
    const std::vector<PackedPicture> pictures = ReadBase(Path(QStringLiteral("base.bin"))).pictures;
    ClickRow(mForm->LBQuillon, 2);

    // Through the menu by keys: Alt+E, then the item's letter.
    Press(Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) == mForm->Edit1);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_S);
    QTRY_COMPARE(RowIDs(*mForm), (std::vector<int>{0, 2, 2, 7, 7, 7}));
    const std::vector<std::size_t> from = {3, 1, 4, 0, 2, 5};
    for (std::size_t row = 0; row < from.size(); ++row)
        QCOMPARE(mForm->Records().Record(int(row)).PicData, pictures[from[row]]);
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo Sort records by ID"));

    Press(Qt::Key_Z);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 2, 7, 0, 2, 7}));
    for (std::size_t row = 0; row < pictures.size(); ++row)
        QCOMPARE(mForm->Records().Record(int(row)).PicData, pictures[row]);
}

QTEST_MAIN(SortTest)
#include "sort_test.moc"
