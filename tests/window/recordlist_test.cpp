// The record list: rows drawn from their records, the preview, Add record,
// Delete record, Change picture and opening the in-place ID editor (what
// happens inside both editors is in widgets/inplaceeditor_test.cpp).
#include "windowtest.h"

#include "filedialog.h"
#include "flyingedit.h"
#include "ownerdrawlist.h"
#include "recordlistmodel.h"
#include "recordpreview.h"
#include "tform1.h"

#include <QFile>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

// Drives the form with simulated clicks, keys and a few direct calls, then compares the stored
// records with the pixels of the list and of the preview. A test with a _data partner runs once
// per row of that table and fetches its columns by name. Tests put their records in first, since a
// row must exist before it can be clicked. Where a dialog matters, a ModalAnswers object is set up
// before the action that could open one, so that the answer is already waiting.
class RecordListTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void addRecord_data();
    void addRecord();
    void addingTwiceWithoutChangingSelectionPutsEachInFront();
    void deleteRecord_data();
    void deleteRecord();
    void insertOrDeleteWithModifiersDoNothing_data();
    void insertOrDeleteWithModifiersDoNothing();
    void rowsAreDrawnFromTheirRecords();
    void rowsAreAsWideAsTheListWithOrWithoutItsScrollBar();
    void previewIsThreeTimesEnlargedAndFollowsTheUser();
    void digitOpensTheEditorOverTheRow();
    void nothingOpensWithoutSelectedRow();
    void clickingAnotherRowStoresIntoTheEditedRow();
    void menusDialogsAndOtherApplicationsDoNotLeaveTheEditor();
    void changePictureWithoutSelectedRowOpensNoDialog();
    void changePicture_data();
    void changePicture();

private:
    // Gives a reference into the form's records, not a copy. A test that needs the state before a
    // change has to copy it first, as changePicture does, while the address itself can show that a
    // record is still the same object.
    const TQLRecord& Record(int row) const { return mForm->Records().Record(row); }
};

namespace {

// Reads pixels from the screen. Where no picture is expected, the tests ask PaintBox1->Shown() for
// a null image instead.
QImage PreviewShown(const TForm1& form)
{
    return OnScreen(form.PaintBox1);
}

// The size is that of one record's picture. The fill is needed because a new QImage starts with
// undefined pixels.
QImage White()
{
    QImage white(48, 50, QImage::Format_RGB32);
    white.fill(Qt::white);
    return white;
}

} // namespace

void RecordListTest::addRecord_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("selected"); // -1: none
    QTest::addColumn<bool>("byKey");   // Insert in the list, or the button
    // Serves twice: the index where the new record must land, and the row that must be selected
    // afterwards.
    QTest::addColumn<int>("position");

    QTest::newRow("empty list") << 0 << -1 << false << 0;
    QTest::newRow("row 2 of five") << 5 << 2 << false << 2;
    QTest::newRow("row 2 of five, Insert key") << 5 << 2 << true << 2;
    QTest::newRow("first row") << 3 << 0 << true << 0;
    // With nothing selected there is no row to go in front of, so the fourth record lands at index
    // 3, behind the others.
    QTest::newRow("no row selected appends") << 3 << -1 << false << 3;
}

// Numbers the old records from 1, so the new one, whose ID is 0, stands out among them.
void RecordListTest::addRecord()
{
    QFETCH(int, rows);
    QFETCH(int, selected);
    QFETCH(bool, byKey);
    QFETCH(int, position);

    std::vector<int> ids;
    for (int i = 1; i <= rows; ++i)
        ids.push_back(i);
    AddRecords(*mForm, ids);
    if (selected >= 0)
        ClickRow(mForm->LBQuillon, selected);
    if (byKey)
        QTest::keyClick(mForm->LBQuillon, Qt::Key_Insert);
    else
        QTest::mouseClick(mForm->BtnAddRecord, Qt::LeftButton);

    // The expected order is built by the same insertion: five rows and position 2 give 1, 2, 0, 3,
    // 4, 5.
    ids.insert(ids.begin() + position, 0);
    QCOMPARE(RowIDs(*mForm), ids);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), position);
    // A byte packs four pixels of two bits each, so 0xFF is four pixels of level 3, which is
    // white.
    PackedPicture blank;
    blank.fill(0xFF);
    QCOMPARE(Record(position).PicData, blank);
    // A white picture in the row and, three times enlarged, in the preview.
    QVERIFY(Holds(Shown(mForm->LBQuillon), White(),
                  mForm->LBQuillon->ItemRect(position).topLeft() + QPoint(5, 5)));
    QCOMPARE(PreviewShown(*mForm), ThreeTimesEnlarged(White()));
}

// The first new record becomes the selected one at row 1, so the second goes in front of it and
// not in front of record 2.
void RecordListTest::addingTwiceWithoutChangingSelectionPutsEachInFront()
{
    AddRecords(*mForm, {1, 2, 3});
    ClickRow(mForm->LBQuillon, 1);
    mForm->BtnAddRecord->click();
    // Only the address is kept. Both new records have ID 0, so the IDs could not tell which of
    // them moved down to row 2. The check also needs records to keep their address when another is
    // inserted.
    const TQLRecord* first = &Record(1);
    mForm->BtnAddRecord->click();
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{1, 0, 0, 2, 3}));
    QCOMPARE(&Record(2), first);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 1);
}

void RecordListTest::deleteRecord_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<std::vector<int>>("left");
    // The record that moves up into the gap is selected, so the row number stays the same unless
    // the last row was deleted.
    QTest::addColumn<int>("selectedAfter");

    QTest::newRow("middle row") << 5 << 2 << false << std::vector<int>{1, 2, 4, 5} << 2;
    QTest::newRow("middle row, Delete key") << 5 << 2 << true << std::vector<int>{1, 2, 4, 5} << 2;
    // Row 4 no longer exists after the deletion, so the selection falls back to row 3.
    QTest::newRow("last row") << 5 << 4 << true << std::vector<int>{1, 2, 3, 4} << 3;
    QTest::newRow("only row") << 1 << 0 << false << std::vector<int>{} << -1;
    // Without a selection Delete removes nothing, and the preview must stay as it was.
    QTest::newRow("no row selected") << 3 << -1 << true << std::vector<int>{1, 2, 3} << -1;
}

// The preview has three possible outcomes: the newly selected record's picture, no picture once
// the only record is gone, or no change when nothing was deleted.
void RecordListTest::deleteRecord()
{
    QFETCH(int, rows);
    QFETCH(int, selected);
    QFETCH(bool, byKey);
    QFETCH(std::vector<int>, left);
    QFETCH(int, selectedAfter);

    std::vector<int> ids;
    for (int i = 1; i <= rows; ++i)
        ids.push_back(i);
    AddRecords(*mForm, ids);
    if (selected >= 0)
        ClickRow(mForm->LBQuillon, selected);
    const QImage before = PreviewShown(*mForm);
    if (byKey) {
        // When selected is -1 no row has been clicked, so the list is given the focus here.
        mForm->LBQuillon->setFocus();
        QTest::keyClick(mForm->LBQuillon, Qt::Key_Delete);
    } else {
        QTest::mouseClick(mForm->BtnDeleteRecord, Qt::LeftButton);
    }

    QCOMPARE(RowIDs(*mForm), left);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), selectedAfter);
    // The order of the tests matters: a selectedAfter of -1 means an emptied list only if a row
    // had been selected before, otherwise nothing was deleted.
    if (selectedAfter >= 0)
        QCOMPARE(PreviewShown(*mForm), ThreeTimesEnlarged(Record(selectedAfter).Image()));
    else if (selected >= 0)
        QVERIFY(mForm->PaintBox1->Shown().isNull());
    else
        QCOMPARE(PreviewShown(*mForm), before);
}

void RecordListTest::insertOrDeleteWithModifiersDoNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    // The first element spells out std::pair so that the list's type can be deduced; the bare
    // braces after it convert to that type. Two keys times three modifiers give six rows, such as
    // "Shift+Insert".
    for (auto [key, keyName] : {std::pair(Qt::Key_Insert, "Insert"), {Qt::Key_Delete, "Delete"}})
        for (auto [modifier, name] : {std::pair(Qt::ShiftModifier, "Shift"),
                                      {Qt::ControlModifier, "Ctrl"},
                                      {Qt::AltModifier, "Alt"}})
            QTest::addRow("%s+%s", name, keyName) << int(key) << Qt::KeyboardModifiers(modifier);
}

// A row is selected first on purpose. Without one, Delete would change nothing even unmodified,
// and the test would pass for the wrong reason.
void RecordListTest::insertOrDeleteWithModifiersDoNothing()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    AddRecords(*mForm, {1, 2, 3});
    ClickRow(mForm->LBQuillon, 1);
    QTest::keyClick(mForm->LBQuillon, Qt::Key(key), modifiers);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{1, 2, 3}));
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 1);
}

void RecordListTest::rowsAreDrawnFromTheirRecords()
{
    // One, two and four digits show that the ID is padded to three digits but never cut.
    AddRecords(*mForm, {7, 42, 1234});
    ClickRow(mForm->LBQuillon, 1);
    OwnerDrawList* list = mForm->LBQuillon;
    const QImage shown = Shown(list);
    const QPalette& palette = list->palette();
    // The colours are taken from the Active group, the one that applies while the window is
    // active.
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor highlightText = palette.color(QPalette::Active, QPalette::HighlightedText);

    const QString texts[] = {QStringLiteral("007"), QStringLiteral("042"), QStringLiteral("1234")};
    for (int row = 0; row < 3; ++row) {
        const QRect rect = list->ItemRect(row);
        QCOMPARE(rect.height(), 60);
        // Rows follow each other without gaps, so the three tops are 0, 60 and 120.
        QCOMPARE(rect.top(), 60 * row);
        const bool selected = row == 1;
        // A picture 50 high placed 5 down leaves 5 free below it in a row of 60.
        QVERIFY(Holds(shown, Record(row).Image().convertToFormat(QImage::Format_RGB32),
                      rect.topLeft() + QPoint(5, 5)));
        // The cell is compared with its background, so the selected row must have both the
        // highlight and the highlighted text colour.
        QVERIFY2(Holds(shown,
                       TextCell(list, texts[row], selected ? highlightText : text,
                                selected ? highlight : base),
                       rect.topLeft() + QPoint(65, 24)),
                 qPrintable(texts[row]));
        // The background between picture and text.
        QCOMPARE(QColor(shown.pixel(rect.left() + 58, rect.top() + 30)),
                 selected ? highlight : base);
    }
    // The row with the focus mark has a dotted frame while the list has the
    // focus.
    const QRect focused = list->ItemRect(1);
    // Counts the pixels on the top edge of row 1 that have the highlighted text colour, which the
    // frame uses there.
    auto framePixels = [&](const QImage& image) {
        int count = 0;
        for (int x = focused.left(); x <= focused.right(); ++x)
            count += QColor(image.pixel(x, focused.top())) == highlightText;
        return count;
    };
    // A dotted line colours only part of the edge, so the check asks for a third of the width and
    // not for an exact count.
    QVERIFY(framePixels(shown) >= focused.width() / 3);
    mForm->BtnAddRecord->setFocus();
    // The list has to be captured again, because the earlier image still shows the frame.
    QCOMPARE(framePixels(Shown(list)), 0);

    // Five whole rows fill the list.
    QCOMPARE(list->viewport()->height(), 300);
}

void RecordListTest::rowsAreAsWideAsTheListWithOrWithoutItsScrollBar()
{
    OwnerDrawList* list = mForm->LBQuillon;
    // True for an empty list as well, so it says something only after records were added.
    const auto rowsFit = [list] {
        for (int row = 0; row < list->Count(); ++row)
            if (list->ItemRect(row).width() != list->viewport()->width())
                return false;
        return true;
    };
    // Rows come until the scroll bar shows, and go until it hides again: the
    // rows take the width the list has left each time.
    AddRecords(*mForm, {1, 2, 3});
    QVERIFY(!list->verticalScrollBar()->isVisible());
    // QTRY_VERIFY keeps running the event loop until the condition holds or time runs out, since
    // the layout may settle only after the call returns.
    QTRY_VERIFY(rowsFit());
    // Twelve rows of 60 need 720 pixels, more than the 300 the viewport has.
    AddRecords(*mForm, {4, 5, 6, 7, 8, 9, 10, 11, 12});
    QTRY_VERIFY(list->verticalScrollBar()->isVisible());
    QTRY_VERIFY(rowsFit());
    // Nine of the twelve records go; the three rows left need 180 pixels and fit again.
    mForm->Base().DeleteRecords({3, 4, 5, 6, 7, 8, 9, 10, 11}, QStringLiteral("Delete"));
    QTRY_VERIFY(!list->verticalScrollBar()->isVisible());
    QTRY_VERIFY(rowsFit());
}

void RecordListTest::previewIsThreeTimesEnlargedAndFollowsTheUser()
{
    AddRecords(*mForm, {1, 2, 3});
    // Adding records selects none of them, so there is no picture to show yet.
    QVERIFY(mForm->PaintBox1->Shown().isNull());
    ClickRow(mForm->LBQuillon, 1);
    QCOMPARE(PreviewShown(*mForm), ThreeTimesEnlarged(Record(1).Image()));
    // Three times 48 by 50.
    QCOMPARE(PreviewShown(*mForm).size(), QSize(144, 150));

    // Arrow keys are a change by the user...
    QTest::keyClick(mForm->LBQuillon, Qt::Key_Down);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 2);
    QCOMPARE(PreviewShown(*mForm), ThreeTimesEnlarged(Record(2).Image()));
    // ... a selection set from code is not, but the preview shows the
    // selected record whoever selected it.
    int clicks = 0;
    // The assignment replaces the handler that was there, so a preview that still follows the
    // selection below cannot depend on OnClick.
    mForm->LBQuillon->OnClick = [&clicks] { ++clicks; };
    mForm->LBQuillon->SetItemIndex(0);
    QCOMPARE(clicks, 0);
    QCOMPARE(PreviewShown(*mForm), ThreeTimesEnlarged(Record(0).Image()));
    // The preview paints its last picture again whenever the window repaints.
    mForm->hide();
    // Hiding and showing makes the window repaint without any change of the selection.
    mForm->show();
    QCOMPARE(PreviewShown(*mForm), ThreeTimesEnlarged(Record(0).Image()));
}

// The digit that opens the editor must also end up in it, and Return must store the number, close
// the editor and give the focus back to the list.
void RecordListTest::digitOpensTheEditorOverTheRow()
{
    AddRecords(*mForm, {1, 2, 7});
    ClickRow(mForm->LBQuillon, 2);
    Type(QStringLiteral("5"));
    FlyingEdit* edit = mForm->EdFlying;
    QVERIFY(edit->isVisible());
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->text(), QStringLiteral("5"));
    QCOMPARE(edit->cursorPosition(), 1);
    // With the cursor behind the 5 and nothing selected, the next digit is appended. A selected
    // text would be replaced by it.
    QVERIFY(!edit->hasSelectedText());
    const QRect row = mForm->LBQuillon->ItemRect(2);
    // The offset 65, 24 is where the row draws its ID, so the editor lies over the number. Row 2
    // starts at 120, which puts the editor 144 below the top of the list.
    QCOMPARE(edit->pos(), mForm->LBQuillon->pos() + row.topLeft() + QPoint(65, 24));
    QCOMPARE(edit->size(), QSize(79, 19));

    Type(QStringLiteral("0\r"));
    // QCOMPARE wants the same type on both sides, hence the cast to the type of ID.
    QCOMPARE(Record(2).ID, std::uint16_t(50));
    QVERIFY(edit->isHidden());
    QCOMPARE(QApplication::focusWidget(), mForm->LBQuillon);
    QVERIFY(Holds(
        Shown(mForm->LBQuillon),
        TextCell(mForm->LBQuillon, QStringLiteral("050"),
                 mForm->LBQuillon->palette().color(QPalette::Active, QPalette::HighlightedText),
                 mForm->LBQuillon->palette().color(QPalette::Active, QPalette::Highlight)),
        row.topLeft() + QPoint(65, 24)));
}

void RecordListTest::nothingOpensWithoutSelectedRow()
{
    AddRecords(*mForm, {1, 2});
    mForm->LBQuillon->setFocus();
    QCOMPARE(mForm->LBQuillon->ItemIndex(), -1);
    Type(QStringLiteral("4\r"));
    QVERIFY(mForm->EdFlying->isHidden());
    QCOMPARE(mForm->LBQuillon->ItemIndex(), -1);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{1, 2}));
    // Two rows end at 120, so a double click at height 250 is inside the list but on no row.
    QTest::mouseDClick(mForm->LBQuillon->viewport(), Qt::LeftButton, {}, QPoint(80, 250));
    QVERIFY(mForm->EdFlying->isHidden());
}

void RecordListTest::clickingAnotherRowStoresIntoTheEditedRow()
{
    AddRecords(*mForm, {7, 8, 9});
    ClickRow(mForm->LBQuillon, 0);
    // No Return is typed, so the number is still unsaved when the other row is clicked.
    Type(QStringLiteral("55"));
    ClickRow(mForm->LBQuillon, 2);
    // The 55 must go to row 0, where the editing began, although row 2 is selected by then.
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{55, 8, 9}));
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 2);
    QCOMPARE(PreviewShown(*mForm), ThreeTimesEnlarged(Record(2).Image()));
    QVERIFY(mForm->EdFlying->isHidden());
}

// Losing the focus to a menu, a dialog or another program must neither store nor drop the text.
// The record therefore keeps ID 7 until Return is typed at the end.
void RecordListTest::menusDialogsAndOtherApplicationsDoNotLeaveTheEditor()
{
    AddRecords(*mForm, {7});
    ClickRow(mForm->LBQuillon, 0);
    Type(QStringLiteral("12"));
    FlyingEdit* edit = mForm->EdFlying;

    // A menu opened with the mouse, then closed.
    QTest::mouseClick(mForm->MainMenu1, Qt::LeftButton, {},
                      mForm->MainMenu1->actionGeometry(mForm->File1->menuAction()).center());
    QTRY_VERIFY(mForm->File1->isVisible());
    QTest::keyClick(mForm->File1, Qt::Key_Escape);
    // Closing a menu with Escape can leave the menu bar active, so a second Escape goes to
    // whichever widget has the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!mForm->File1->isVisible());
    QVERIFY(edit->isVisible());

    // A dialog.
    ModalAnswers answers(mForm.get());
    answers.PressOk();
    mForm->About1->trigger();
    QVERIFY(answers.Finished());
    QVERIFY(edit->isVisible());

    // Another application takes the focus, then gives it back.
    QApplication::setActiveWindow(nullptr);
    // The window learns of the change through events, so the test waits for it.
    QTRY_VERIFY(!mForm->isActiveWindow());
    QVERIFY(edit->isVisible());
    QVERIFY(Activate(mForm.get()));

    QCOMPARE(Record(0).ID, std::uint16_t(7));
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->text(), QStringLiteral("12"));
    Type(QStringLiteral("\r"));
    QCOMPARE(Record(0).ID, std::uint16_t(12));
}

void RecordListTest::changePictureWithoutSelectedRowOpensNoDialog()
{
    AddRecords(*mForm, {1});
    // Nothing is queued, so a dialog would find no answer here.
    ModalAnswers answers(mForm.get());
    QTest::mouseClick(mForm->BtnChangePicture, Qt::LeftButton);
    // No dialog, also from work the click left queued.
    QVERIFY(answers.Finished());
}

void RecordListTest::changePicture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("changes");

    QTest::newRow("bitmap") << "picture.bmp" << true;
    // Only picture.bmp and picture.png exist, so the name leads to a picture only once the default
    // suffix is added.
    QTest::newRow("typed without extension gets .bmp") << "picture" << true;
    QTest::newRow("PNG through All files") << "picture.png" << true;
    QTest::newRow("text file") << "notes.txt" << false;
    QTest::newRow("no such file") << "missing.bmp" << false;
    QTest::newRow("cancelled") << "" << false;
}

// Writes the picture and the text file, leaves missing.bmp unwritten, and answers the dialog with
// the name from the table. A file that cannot be read as a picture has to leave the record exactly
// as it was.
void RecordListTest::changePicture()
{
    QFETCH(QString, file);
    QFETCH(bool, changes);

    // A picture of four bands, darkest on the left, twice the record's size.
    QImage picture(96, 100, QImage::Format_RGB32);
    QPainter painter(&picture);
    // The two greys differ from the 128 and 192 drawn later, so the test can tell a picture
    // reduced to levels from one merely copied.
    const QColor bands[] = {Qt::black, QColor(120, 120, 120), QColor(200, 200, 200), Qt::white};
    for (int band = 0; band < 4; ++band)
        painter.fillRect(band * 24, 0, 24, 100, bands[band]);
    // Painting must be finished before the image is saved.
    painter.end();
    QVERIFY(picture.save(Path(QStringLiteral("picture.bmp")), "BMP"));
    QVERIFY(picture.save(Path(QStringLiteral("picture.png")), "PNG"));
    QFile notes(Path(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("no picture here\n");
    notes.close();

    AddRecords(*mForm, {3, 4});
    ClickRow(mForm->LBQuillon, 1);
    // These are copies, since a reference would show the new picture after the change.
    const PackedPicture before = Record(1).PicData;
    const QImage imageBefore = Record(1).Image();

    ModalAnswers answers(mForm.get());
    DialogSeen seen;
    if (file.isEmpty())
        answers.CancelDialog(&seen);
    else
        answers.TypeFileName(Path(file), &seen);
    QTest::mouseClick(mForm->BtnChangePicture, Qt::LeftButton);
    // No message, whatever the file.
    QVERIFY(answers.Finished());
    QCOMPARE(seen.filters,
             (QStringList{QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("All files (*.*)")}));
    QCOMPARE(seen.defaultSuffix, QStringLiteral("bmp"));

    QCOMPARE(Record(1).ID, std::uint16_t(4));
    if (!changes) {
        QCOMPARE(Record(1).PicData, before);
        QCOMPARE(Record(1).Image(), imageBefore);
        return;
    }
    // Halved to 48 x 50, every row holds twelve pixels of each level, darkest
    // first: 120 greys to level 1 and 200 to level 2.
    const std::uint8_t row[12] = {0x00, 0x00, 0x00, 0x55, 0x55, 0x55,
                                  0xAA, 0xAA, 0xAA, 0xFF, 0xFF, 0xFF};
    PackedPicture expected;
    // Twelve bytes hold the 48 pixels of a row, so row y starts at byte 12 * y. 0x55 is four
    // pixels of level 1, 0xAA four of level 2.
    for (int y = 0; y < kPictureHeight; ++y)
        std::copy(std::begin(row), std::end(row), expected.begin() + 12 * y);
    QCOMPARE(Record(1).PicData, expected);
    // The row and the preview show the new picture at once, in the four
    // levels' colours.
    QImage drawn(48, 50, QImage::Format_RGB32);
    QPainter levels(&drawn);
    const QColor colours[] = {Qt::black, QColor(128, 128, 128), QColor(192, 192, 192), Qt::white};
    for (int level = 0; level < 4; ++level)
        levels.fillRect(level * 12, 0, 12, 50, colours[level]);
    levels.end();
    QVERIFY(Holds(Shown(mForm->LBQuillon), drawn,
                  mForm->LBQuillon->ItemRect(1).topLeft() + QPoint(5, 5)));
    QCOMPARE(PreviewShown(*mForm), ThreeTimesEnlarged(drawn));
    // The first record is untouched.
    QCOMPARE(Record(0).PicData, PatternRecord(3, 0)->PicData);
}

// Supplies main() with a QApplication. The .moc file is included after it because a class with
// Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(RecordListTest)
#include "recordlist_test.moc"
