// The selection follows its record: through Sort, moves by keys and by a row
// dragged with the mouse, records put in front of it, and back through undo
// and redo, with the preview and the list's highlight showing that record.
#include "windowtest.h"

#include "basebytes.h"
#include "ownerdrawlist.h"
#include "plainbase.h"
#include "recordlistmodel.h"
#include "recordpreview.h"
#include "tform1.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>

namespace {

// Starts from a base in the order 50, 10, 40, 20, 30 with 40 selected, performs one action from a
// table, then undoes and redoes it. After each step the order of the IDs is compared first, then
// the selection, the drawn rows and the preview. The pictures are remembered by ID at the start,
// so a record that moved can be recognised by more than its number. A separate test clicks where
// there is no row.
QPoint Along(OwnerDrawList* list, int row, double along)
{
    const QRect rect = list->ItemRect(row);
    // The fraction runs from the top of the row: in a row of 60, 0.25 gives 15 pixels and 0.75
    // gives 45, one in each half.
    return {rect.center().x(), rect.top() + int(rect.height() * along)};
}

} // namespace

class SelectionFollowsTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void theSelectionFollowsItsRecord_data();
    void theSelectionFollowsItsRecord();
    void aClickBelowTheRowsKeepsTheSelection();

private:
    // The record selected and shown: row, its ID, and its picture the one
    // that record came with.
    QString SelectionDiffers(int row, int id, const std::map<int, PackedPicture>& pictures);
};

// Returns an empty string when all is right and otherwise the first difference found, so comparing
// with QString() prints the reason in the test log.
QString SelectionFollowsTest::SelectionDiffers(int row, int id,
                                               const std::map<int, PackedPicture>& pictures)
{
    if (mForm->LBQuillon->ItemIndex() != row)
        return QStringLiteral("row %1 is selected, should be %2")
            .arg(mForm->LBQuillon->ItemIndex())
            .arg(row);
    const TQLRecord& record = mForm->Records().Record(row);
    // New records, such as ID 0 or 77, have no entry in pictures, so for them only the ID is
    // compared here. count() comes first because at() throws for a missing key.
    if (record.ID != id || (pictures.count(id) && record.PicData != pictures.at(id)))
        return QStringLiteral("row %1 holds ID %2, should hold the record of ID %3")
            .arg(row)
            .arg(record.ID)
            .arg(id);
    const PlainRecords records = RecordsOf(*mForm);
    const QString rows = ShownRowsDiffer(*mForm, records, row);
    // The preview is looked at only once the rows agree.
    return rows.isEmpty() ? ShownPreviewDiffers(*mForm, records, row) : rows;
}

void SelectionFollowsTest::theSelectionFollowsItsRecord_data()
{
    QTest::addColumn<QString>("action");
    // The IDs from top to bottom after the action; the entry at the selected row also gives the ID
    // expected there.
    QTest::addColumn<std::vector<int>>("after");
    QTest::addColumn<int>("row"); // selected afterwards

    // From 50 10 40 20 30 with 40, in row 2, selected.
    const auto ids = [](std::initializer_list<int> list) { return std::vector<int>(list); };
    QTest::newRow("Sort records by ID") << "sort" << ids({10, 20, 30, 40, 50}) << 3;
    QTest::newRow("Ctrl+Up") << "up" << ids({50, 40, 10, 20, 30}) << 1;
    QTest::newRow("Ctrl+Down") << "down" << ids({50, 10, 20, 40, 30}) << 3;
    // The test splits this text at the spaces into a row and a fraction of its height. Dropping on
    // an upper half puts the record in front of that row.
    QTest::newRow("dragged onto the upper half of the first row")
        << "drag to 0 0.25" << ids({40, 50, 10, 20, 30}) << 0;
    QTest::newRow("dragged onto the lower half of the last row")
        << "drag to 4 0.75" << ids({50, 10, 20, 30, 40}) << 4;
    // The place behind row 3 becomes index 3 again once the record has left row 2, so 40 and 20
    // just change places.
    QTest::newRow("dragged onto the lower half of the next row")
        << "drag to 3 0.75" << ids({50, 10, 20, 40, 30}) << 3;
    // The selection goes to the new record, which takes row 2 while 40 moves down to row 3.
    QTest::newRow("Paste as new record in front of it")
        << "paste new" << ids({50, 10, 77, 40, 20, 30}) << 2;
    QTest::newRow("Add record in front of it") << "ins" << ids({50, 10, 0, 40, 20, 30}) << 2;
    QTest::newRow("two pictures dropped on the first row")
        << "drop" << ids({0, 0, 50, 10, 40, 20, 30}) << 0;
    // The copy goes behind the original and is the one selected. Both have ID 40, so only the row
    // tells them apart.
    QTest::newRow("Duplicate record") << "duplicate" << ids({50, 10, 40, 40, 20, 30}) << 3;
}

void SelectionFollowsTest::theSelectionFollowsItsRecord()
{
    QFETCH(QString, action);
    QFETCH(std::vector<int>, after);
    QFETCH(int, row);

    const std::vector<int> start = {50, 10, 40, 20, 30};
    const QString path = Path(QStringLiteral("base.bin"));
    QVERIFY(WriteBase(path, start));
    QVERIFY(OpenThroughDialog(*mForm, path));
    std::map<int, PackedPicture> pictures;
    // The ID can serve as key because the five starting IDs are all different.
    for (int i = 0; i < int(start.size()); ++i)
        pictures[start[std::size_t(i)]] = mForm->Records().Record(i).PicData;
    OwnerDrawList* list = mForm->LBQuillon;
    ClickRow(list, 2);
    // Checks the starting state, so that a later failure can be put down to the action.
    QCOMPARE(SelectionDiffers(2, 40, pictures), QString());

    if (action == QStringLiteral("sort")) {
        QVERIFY(ChooseFromMenu(mForm->Edit1, mForm->SortRecordsByID1));
    } else if (action == QStringLiteral("up") || action == QStringLiteral("down")) {
        Press(action == QStringLiteral("up") ? Qt::Key_Up : Qt::Key_Down);
    } else if (action.startsWith(QStringLiteral("drag"))) {
        // "drag to 0 0.25" splits into four parts, so the row is at index 2 and the fraction at
        // index 3.
        const QStringList to = action.split(QLatin1Char(' '));
        const DropSeen seen =
            DragRowWithMouse(list, 2, Along(list, to[2].toInt(), to[3].toDouble()));
        QVERIFY(seen.taken);
        QVERIFY(seen.dropped);
    } else if (action == QStringLiteral("paste new")) {
        // The length is given because the second byte is zero and would otherwise end the string.
        // The low byte comes first: 0x4d is 77.
        QByteArray bytes("\x4d\x00", 2); // ID 77
        bytes.append(reinterpret_cast<const char*>(StripedPicture().data()), kPackedSize);
        auto data = std::make_unique<QMimeData>();
        data->setData(QStringLiteral("application/x-glintbook-record"), bytes);
        // The clipboard takes ownership of the data, so the unique_ptr must let go of it.
        QGuiApplication::clipboard()->setMimeData(data.release());
        Press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    } else if (action == QStringLiteral("ins")) {
        // The empty braces ask for no modifiers, where the other keys rely on Press's default.
        Press(Qt::Key_Insert, {});
    } else if (action == QStringLiteral("drop")) {
        const QString first = Path(QStringLiteral("first.png"));
        const QString second = Path(QStringLiteral("second.png"));
        QVERIFY(PictureImageOf(StripedPicture()).save(first));
        QVERIFY(PictureImageOf(AllWhite()).save(second));
        QVERIFY(
            DragAndDrop(list->viewport(), list->ItemRect(0).center(), *FileData({first, second}))
                .dropped);
        QVERIFY(PicturesTakenIn(*mForm));
    } else {
        Press(Qt::Key_D);
    }
    const int selectedID = after[std::size_t(row)];
    QCOMPARE(RowIDs(*mForm), after);
    QCOMPARE(SelectionDiffers(row, selectedID, pictures), QString());

    // A single undo has to take back the whole action, even both pictures of one drop, and bring
    // the selection back to 40 in row 2.
    Press(Qt::Key_Z);
    QCOMPARE(RowIDs(*mForm), start);
    QCOMPARE(SelectionDiffers(2, 40, pictures), QString());
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(RowIDs(*mForm), after);
    QCOMPARE(SelectionDiffers(row, selectedID, pictures), QString());
}

void SelectionFollowsTest::aClickBelowTheRowsKeepsTheSelection()
{
    AddRecords(*mForm, {7, 8});
    OwnerDrawList* list = mForm->LBQuillon;
    ClickRow(list, 1);
    // Row 1 ends at 119, so the point is at height 149, still inside the viewport.
    const QPoint below(list->viewport()->width() / 2, list->ItemRect(1).bottom() + 30);
    // Makes sure that the click really hits no row; otherwise the test would prove nothing.
    QVERIFY(!list->indexAt(below).isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
    QCOMPARE(list->ItemIndex(), 1);
    QCOMPARE(ShownPreviewDiffers(*mForm, RecordsOf(*mForm), 1), QString());
    // Add record still goes in front of it.
    QTest::keyClick(list, Qt::Key_Insert);
    // Had the selection been lost, the new record would have been appended: 7, 8, 0.
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 0, 8}));
}

QTEST_MAIN(SelectionFollowsTest)
#include "selectionfollows_test.moc"
