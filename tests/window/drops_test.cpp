// Drops on the main window: picture files dropped on the record list go in
// as records through the conversion choices, a dropped base is opened and
// anything else refused, and a row dragged within the list moves its record.
// Driven through drop events as Qt hands them to the window; every change is
// checked to be one step of the history.
#include "windowtest.h"

#include "testpictures.h"

#include "ownerdrawlist.h"
#include "pictureconvert.h"
#include "recorddrops.h"
#include "recordlistmodel.h"
#include "recordpreview.h"
#include "recordtransfer.h"
#include "tform1.h"

#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

// A point under the rows, in viewport coordinates: halfway across and six pixels below the bottom
// of the last row. It needs a list with at least one row, because the last row's rectangle places
// it, and room left under that row for the point to fall inside the viewport. The bases dropped on
// here have three or four rows.
QPoint BelowLastRow(OwnerDrawList* list)
{
    return QPoint(list->viewport()->width() / 2, list->ItemRect(list->Count() - 1).bottom() + 6);
}

} // namespace

// Each test opens a small base, builds the mime data of a drag, sends it with DragAndDrop and
// looks at the DropSeen that comes back, then at the row IDs, the pictures and the history. Where
// a drop changes records, the pictures are copied beforehand so that a single undo can be compared
// with them.
class DropsTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void droppedPictureFiles_data();
    void droppedPictureFiles();
    void aDroppedBaseIsOpenedAnythingElseRefused_data();
    void aDroppedBaseIsOpenedAnythingElseRefused();
    void aRowDraggedWithinTheListMovesItsRecord_data();
    void aRowDraggedWithinTheListMovesItsRecord();
};

void DropsTest::droppedPictureFiles_data()
{
    QTest::addColumn<QString>("on"); // "row", "below", "preview"
    QTest::addColumn<int>("row");    // the row under the drop, for "row"
    QTest::addColumn<int>("files");
    // The IDs of all rows once the drop is done. An inserted record has ID 0, which no row of the
    // opened base has, so a 0 shows where a new record went.
    QTest::addColumn<std::vector<int>>("after");
    QTest::addColumn<int>("changed"); // the first row changed or inserted
    QTest::addColumn<QString>("step");

    const auto ids = [](std::initializer_list<int> list) { return std::vector<int>(list); };
    // One file on a row gives that row a new picture and keeps its ID, so the IDs stay 7, 8, 9.
    // The drop is on row 2 while row 1 is selected, which tells the row under the drop from the
    // selected one.
    QTest::newRow("one on a row") << "row" << 2 << 1 << ids({7, 8, 9}) << 2 << "Drop picture";
    // The preview has no row under the drop, so the selected record, row 1, is the one that
    // changes.
    QTest::newRow("one on the preview")
        << "preview" << -1 << 1 << ids({7, 8, 9}) << 1 << "Drop picture";
    QTest::newRow("one below the last row")
        << "below" << -1 << 1 << ids({7, 8, 9, 0}) << 3 << "Drop picture";
    // Several files are inserted before the row under the drop and replace nothing: on row 0 they
    // become rows 0 to 2, and 7 moves down to row 3.
    QTest::newRow("three on the first row")
        << "row" << 0 << 3 << ids({0, 0, 0, 7, 8, 9}) << 0 << "Drop pictures";
    // Even on the last row the new records go before it: 9 moves from row 2 to row 4. Adding at
    // the end takes a drop below the rows, as in the next case.
    QTest::newRow("two on the last row")
        << "row" << 2 << 2 << ids({7, 8, 0, 0, 9}) << 2 << "Drop pictures";
    QTest::newRow("two below the last row")
        << "below" << -1 << 2 << ids({7, 8, 9, 0, 0}) << 3 << "Drop pictures";
}

void DropsTest::droppedPictureFiles()
{
    QFETCH(QString, on);
    QFETCH(int, row);
    QFETCH(int, files);
    QFETCH(std::vector<int>, after);
    QFETCH(int, changed);
    QFETCH(QString, step);

    OpenBase({7, 8, 9}, 1);
    ConvertChoices choices;
    // The form and the expected pictures below must use the same choices, or the comparison of
    // packed pictures would fail for a reason that has nothing to do with the drop.
    choices.scale = ConvertChoices::Scale::Average;
    choices.levels = ConvertChoices::Levels::Diffuse;
    mForm->Choices() = choices;
    // Pictures told apart by their brightness, in several formats.
    QStringList paths;
    std::vector<PackedPicture> expected;
    const char* names[] = {"a.png", "b.bmp", "c.jpg"};
    for (int i = 0; i < files; ++i) {
        // The first file is the source inverted, the second the source mirrored and the third
        // plain dark grey, so files taken in the wrong order would show up in the comparison.
        QImage image = Source();
        image.invertPixels();
        if (i % 2)
            image = Source().mirrored(true, false);
        if (i == 2)
            image.fill(Qt::darkGray);
        paths.append(SavePicture(QString::fromLatin1(names[i]), image));
        QVERIFY(!paths.back().isEmpty());
        // The expected picture is converted from the file read back, not from the image in memory:
        // JPEG loses detail, so c.jpg does not hold quite the pixels that were saved.
        expected.push_back(Converted(QImage(paths.back()), choices));
    }
    const std::vector<PackedPicture> before = Pictures(*mForm);
    const auto data = FileData(paths);

    OwnerDrawList* list = mForm->LBQuillon;
    DropSeen seen;
    if (on == QStringLiteral("preview"))
        seen = DragAndDrop(mForm->PaintBox1, QPoint(20, 20), *data);
    else
        seen = DragAndDrop(list->viewport(),
                           on == QStringLiteral("row") ? RowPoint(list, row) : BelowLastRow(list),
                           *data);
    QVERIFY(seen.taken);
    QVERIFY(seen.dropped);
    // The drop returns at once; the files are read after it.
    QVERIFY(PicturesTakenIn(*mForm));
    QCOMPARE(RowIDs(*mForm), after);
    // The files fill consecutive rows from the first changed one, in the order of the dropped
    // list. With three files on row 0, c.jpg must be in row 2.
    for (int i = 0; i < files; ++i)
        QCOMPARE(mForm->Records().Record(changed + i).PicData, expected[size_t(i)]);
    QCOMPARE(list->ItemIndex(), changed);
    QCOMPARE(OnScreen(mForm->PaintBox1),
             ThreeTimesEnlarged(mForm->Records().Record(changed).Image()));
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo ") + step);
    QCOMPARE(list->ShownDropMark(), OwnerDrawList::DropMark::None);

    // One undo must take back all the files together. Were each file a step of its own, two of
    // three inserted records would still be listed here.
    mForm->Undo1->trigger();
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 8, 9}));
    QCOMPARE(Pictures(*mForm), before);
}

void DropsTest::aDroppedBaseIsOpenedAnythingElseRefused_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("on"); // "row", "preview", "blocks", "button"
    QTest::addColumn<bool>("taken");

    // A base is taken wherever it is dropped, even on a button, because it replaces the whole base
    // and needs no row.
    for (const char* on : {"row", "preview", "blocks", "button"})
        QTest::addRow("a base on the %s", on) << "base" << on << true;
    QTest::newRow("a text file") << "text"
                                 << "row" << false;
    QTest::newRow("a folder") << "folder"
                              << "row" << false;
    // Dropped on the block list, where a single base is taken, so it is the number of files that
    // makes the difference.
    QTest::newRow("two bases") << "two bases"
                               << "blocks" << false;
    QTest::newRow("a base and a picture") << "base and picture"
                                          << "row" << false;
    QTest::newRow("a picture off the list") << "picture"
                                            << "blocks" << false;
    // The preview takes one picture, as droppedPictureFiles shows, but stands for one record and
    // so has no place for a second.
    QTest::newRow("two pictures on the preview") << "two pictures"
                                                 << "preview" << false;
    QTest::newRow("a row on the preview") << "row"
                                          << "preview" << false;
    QTest::newRow("a web address") << "web"
                                   << "row" << false;
    QTest::newRow("plain text") << "plain text"
                                << "row" << false;
}

void DropsTest::aDroppedBaseIsOpenedAnythingElseRefused()
{
    QFETCH(QString, what);
    QFETCH(QString, on);
    QFETCH(bool, taken);

    OpenBase({7, 8}, 0);
    const QString base = Path(QStringLiteral("other.bin"));
    QVERIFY(WriteBase(base, {4, 5, 6}));
    const QString picture = SavePicture(QStringLiteral("p.png"), Source());
    const QString text = Path(QStringLiteral("notes.txt"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture\n");
    file.close();

    // Starts empty for the last two branches, which put a web address or plain text into it; the
    // other branches replace it whole.
    auto data = std::make_unique<QMimeData>();
    if (what == QStringLiteral("base"))
        data = FileData({base});
    else if (what == QStringLiteral("text"))
        data = FileData({text});
    else if (what == QStringLiteral("folder"))
        data = FileData({mDir->path()});
    else if (what == QStringLiteral("two bases"))
        data = FileData({base, Path(QStringLiteral("base.bin"))});
    else if (what == QStringLiteral("base and picture"))
        data = FileData({picture, base});
    else if (what == QStringLiteral("picture"))
        data = FileData({picture});
    else if (what == QStringLiteral("two pictures"))
        data = FileData({picture, picture});
    else if (what == QStringLiteral("row"))
        data = RowDragData(*mForm->LBQuillon, 1, mForm->Records().Record(1));
    else if (what == QStringLiteral("web"))
        data->setUrls({QUrl(QStringLiteral("https://example.org/p.png"))});
    else
        data->setText(QStringLiteral("7"));

    QWidget* over = mForm->LBQuillon->viewport();
    // Each point is in the coordinates of the widget it is dropped on, so the two are changed
    // together. Row 1 of the list is used unless the case names another place.
    QPoint at = RowPoint(mForm->LBQuillon, 1);
    if (on == QStringLiteral("preview")) {
        over = mForm->PaintBox1;
        at = QPoint(5, 5);
    } else if (on != QStringLiteral("row")) {
        over = on == QStringLiteral("blocks") ? mForm->LBBlockList->viewport()
                                              : static_cast<QWidget*>(mForm->BtnChangePicture);
        at = QPoint(8, 8);
    }
    const DropSeen seen = DragAndDrop(over, at, *data);
    // Both answers must agree: what is refused while dragged over the widget must not be dropped
    // either.
    QCOMPARE(seen.taken, taken);
    QCOMPARE(seen.dropped, taken);
    if (taken) {
        // Opened once the drop is over, as Open... opens it.
        QTRY_COMPARE(RowIDs(*mForm), (std::vector<int>{4, 5, 6}));
        QCOMPARE(mForm->windowTitle(), QStringLiteral("GlintbookII - other.bin"));
        QCOMPARE(mForm->BoundFileName(), base);
        // The base just opened starts with an empty history, so there is nothing to undo back into
        // the previous one.
        QCOMPARE(mForm->Base().History().count(), 0);
    } else {
        // What the drop queued has run, as after a real drop, and opened
        // nothing.
        QVERIFY(ModalAnswers(mForm.get()).Settled());
        QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 8}));
        QCOMPARE(mForm->Base().History().count(), 0);
    }
    // Neither opening nor refusing may leave a message box or a question on the screen.
    QVERIFY(!QApplication::activeModalWidget());
}

void DropsTest::aRowDraggedWithinTheListMovesItsRecord_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("over");     // the row under the drop; -1 below the last row
    QTest::addColumn<double>("along"); // where on it, from its top
    QTest::addColumn<std::vector<int>>("after");
    // The row the record ends in, counted after it has left its old place. The first row onto the
    // lower half of row 2 aims at the gap before row 3; with row 0 taken out, that gap is row 2,
    // which gives 2, 3, 1, 4.
    QTest::addColumn<int>("to"); // -1: refused, nothing moves

    const auto ids = [](std::initializer_list<int> list) { return std::vector<int>(list); };
    QTest::newRow("first onto the upper half of the third")
        << 0 << 2 << 0.25 << ids({2, 1, 3, 4}) << 1;
    QTest::newRow("first onto the lower half of the third")
        << 0 << 2 << 0.75 << ids({2, 3, 1, 4}) << 2;
    QTest::newRow("last onto the upper half of the first")
        << 3 << 0 << 0.25 << ids({4, 1, 2, 3}) << 0;
    QTest::newRow("second below the last row") << 1 << -1 << 0.0 << ids({1, 3, 4, 2}) << 3;
    // This case and the next aim at the same gap, between rows 1 and 2. Row 1 already borders on
    // it, so the move would change nothing and must not become a step of the history.
    QTest::newRow("onto its own lower half") << 1 << 1 << 0.75 << ids({1, 2, 3, 4}) << -1;
    QTest::newRow("onto the upper half of the next") << 1 << 2 << 0.25 << ids({1, 2, 3, 4}) << -1;
}

void DropsTest::aRowDraggedWithinTheListMovesItsRecord()
{
    QFETCH(int, from);
    QFETCH(int, over);
    QFETCH(double, along);
    QFETCH(std::vector<int>, after);
    QFETCH(int, to);

    OpenBase({1, 2, 3, 4}, from);
    OwnerDrawList* list = mForm->LBQuillon;
    const std::vector<PackedPicture> before = Pictures(*mForm);
    // Copied before the drop, because afterwards the row numbers mean other records.
    const PackedPicture moved = before[size_t(from)];
    const auto data = RowDragData(*list, from, mForm->Records().Record(from));
    const QPoint at = over < 0 ? BelowLastRow(list) : RowPoint(list, over, along);

    const DropSeen seen = DragAndDrop(list->viewport(), at, *data, Qt::MoveAction);
    QCOMPARE(seen.dropped, to >= 0);
    QCOMPARE(RowIDs(*mForm), after);
    if (to < 0) {
        QCOMPARE(mForm->Base().History().count(), 0);
        return;
    }
    QCOMPARE(mForm->Records().Record(to).PicData, moved);
    QCOMPARE(list->ItemIndex(), to);
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo Move record"));

    Press(Qt::Key_Z);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{1, 2, 3, 4}));
    QCOMPARE(Pictures(*mForm), before);
    // Undo also brings the selection back to the row the record came from.
    QCOMPARE(list->ItemIndex(), from);

    // Dragged into another window's list, a row is refused there.
    auto other = ShowForm();
    QVERIFY(other);
    // The data still names a row of the first window's list. The other window has a row under the
    // drop, so the refusal is not for want of a place.
    AddRecords(*other, {5});
    QVERIFY(!DragAndDrop(other->LBQuillon->viewport(), RowPoint(other->LBQuillon, 0), *data,
                         Qt::MoveAction)
                 .dropped);
    QCOMPARE(RowIDs(*other), (std::vector<int>{5}));
}

QTEST_MAIN(DropsTest)
#include "drops_test.moc"
