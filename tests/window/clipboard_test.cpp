// Copy, Paste and Paste as new record in the main window: a record through
// the system clipboard exactly, images pasted through the conversion choices,
// bad clipboard contents refused whole, and the keys inside an ID editor.
// Every change is checked to be one step of the history.
#include "windowtest.h"

#include "imagebytes.h"
#include "testpictures.h"

#include "flyingedit.h"
#include "ownerdrawlist.h"
#include "pictureconvert.h"
#include "recordlistmodel.h"
#include "recordpreview.h"
#include "recordtransfer.h"
#include "tform1.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

namespace {

// The paste tests also use this name to tell our own record bytes from image bytes.
const QString kOwnType = QStringLiteral("application/x-glintbook-record");

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name without it, which then runs once per row. The tests share mForm and the
// clipboard, so each one opens its own base and puts its own contents on the clipboard where it
// needs them.
class ClipboardTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void editMenuListsTheClipboardCommands();
    void copyThenPasteTakesTheRecordExactly();
    void pasteAsNewRecordGoesInFrontOfTheSelection_data();
    void pasteAsNewRecordGoesInFrontOfTheSelection();
    void aPastedImageGoesThroughTheChoices_data();
    void aPastedImageGoesThroughTheChoices();
    void badInputIsRefusedAndChangesNothing_data();
    void badInputIsRefusedAndChangesNothing();
    void aCutShortPictureIsTakenAsChangePictureTakesIt();
    void insideAnIdEditorCopyAndPasteStayText();
};

void ClipboardTest::editMenuListsTheClipboardCommands()
{
    const QList<QAction*> items = mForm->Edit1->actions();
    const qsizetype copy = items.indexOf(mForm->Copy1);
    // indexOf gives -1 for a missing action, so this rules out both a missing Copy and a Copy in
    // first place, where items[copy - 1] would be out of range.
    QVERIFY(copy > 0);
    QVERIFY(items[copy - 1]->isSeparator());
    // mid returns a shorter list when fewer than three items are left, so a missing command fails
    // the comparison rather than reading past the end.
    QCOMPARE(items.mid(copy, 3),
             (QList<QAction*>{mForm->Copy1, mForm->Paste1, mForm->PasteAsNewRecord1}));
    QCOMPARE(mForm->Copy1->text(), QStringLiteral("&Copy"));
    QCOMPARE(mForm->Paste1->text(), QStringLiteral("&Paste"));
    QCOMPARE(mForm->PasteAsNewRecord1->text(), QStringLiteral("Paste as &new record"));
    QCOMPARE(mForm->Copy1->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    QCOMPARE(mForm->Paste1->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
    QCOMPARE(mForm->PasteAsNewRecord1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+V")));
}

void ClipboardTest::copyThenPasteTakesTheRecordExactly()
{
    // The ID 300 needs both of its bytes, so a swapped or truncated ID shows up in the comparison
    // below.
    OpenBase({7, 300, 9}, 1);
    // Held by value, since the pastes below change the record list that it is compared with.
    const TQLRecord copied = mForm->Records().Record(1);
    Press(Qt::Key_C);

    // Our own format: the ID, low byte first, then PicData as stored.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    // 300 is 1 * 256 + 44, hence 0x2c and then 0x01. The length is given explicitly, so the bytes
    // are taken by count and not as a terminated string.
    QByteArray own = QByteArray("\x2c\x01", 2);
    own.append(reinterpret_cast<const char*>(copied.PicData.data()), kPackedSize);
    QCOMPARE(data->data(kOwnType), own);
    // The image: 48 x 50 PNG in the four exact greys, level by level.
    const QImage image = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
    // A PNG may decode to another pixel format, so it is brought to RGB32 before the levels are
    // read back and compared with the packed picture.
    QCOMPARE(LevelsShown(image.convertToFormat(QImage::Format_RGB32), 1), copied.PicData);

    // Paste on row 0: its picture becomes the copied one, its ID stays.
    ClickRow(mForm->LBQuillon, 0);
    const int steps = Steps();
    Press(Qt::Key_V);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 300, 9}));
    QCOMPARE(mForm->Records().Record(0).PicData, copied.PicData);
    QCOMPARE(mForm->Records().Record(0).Image(), copied.Image());
    QCOMPARE(Steps(), steps + 1);
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo Paste"));

    // Paste as new record at row 2: ID and picture, in front of the selection.
    ClickRow(mForm->LBQuillon, 2);
    // The clipboard still holds the record from the one Copy above; the first paste must not have
    // used it up.
    Press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    // The new record takes row 2 and pushes 9 down to row 3. Its ID equals the one in row 1, and a
    // duplicate ID is accepted as it is.
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 300, 300, 9}));
    QCOMPARE(mForm->Records().Record(2).PicData, copied.PicData);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 2);
    QCOMPARE(Steps(), steps + 2);

    // Each undone as one step.
    Press(Qt::Key_Z);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 300, 9}));
    Press(Qt::Key_Z);
    // The original picture is built again from PatternRecord, so this relies on OpenBase having
    // filled row 0 with the same pattern.
    QCOMPARE(mForm->Records().Record(0).PicData, PatternRecord(7, 0)->PicData);
}

void ClipboardTest::pasteAsNewRecordGoesInFrontOfTheSelection_data()
{
    // The column names and types must match the QFETCH calls in the test, and each row below
    // streams its values in this order.
    QTest::addColumn<std::vector<int>>("ids");
    QTest::addColumn<int>("selected"); // -1: none
    QTest::addColumn<bool>("own");     // our own record, else an image
    QTest::addColumn<std::vector<int>>("after");
    QTest::addColumn<int>("row"); // where the new record is

    QTest::newRow("own, empty base")
        << std::vector<int>{} << -1 << true << std::vector<int>{42} << 0;
    QTest::newRow("own, first row")
        << std::vector<int>{7, 8} << 0 << true << std::vector<int>{42, 7, 8} << 0;
    QTest::newRow("own, last row")
        << std::vector<int>{7, 8} << 1 << true << std::vector<int>{7, 42, 8} << 1;
    // An image carries no ID, so the record made from it gets ID 0, where our own record brings
    // its 42.
    QTest::newRow("image, empty base")
        << std::vector<int>{} << -1 << false << std::vector<int>{0} << 0;
    QTest::newRow("image, middle row")
        << std::vector<int>{7, 8, 9} << 1 << false << std::vector<int>{7, 0, 8, 9} << 1;
}

void ClipboardTest::pasteAsNewRecordGoesInFrontOfTheSelection()
{
    QFETCH(std::vector<int>, ids);
    QFETCH(int, selected);
    QFETCH(bool, own);
    QFETCH(std::vector<int>, after);
    QFETCH(int, row);

    OpenBase(ids, selected);
    // ID 42 is in none of the starting lists, so finding it in a row proves that it came from the
    // clipboard.
    const std::unique_ptr<TQLRecord> record = PatternRecord(42, 3);
    const QImage image = Source();
    if (own)
        PutOnClipboard(RecordsMimeData({ContentOf(*record)}));
    else
        PutOnClipboard(ImageData(Encoded(image, "png"), QStringLiteral("image/png")));
    const std::vector<PackedPicture> before = Pictures(*mForm);

    Press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(RowIDs(*mForm), after);
    // Our own record must arrive byte for byte, while an image is expected as the default
    // conversion gives it, since this test sets no choices.
    QCOMPARE(mForm->Records().Record(row).PicData,
             own ? record->PicData : Converted(image, ConvertChoices{}));
    QCOMPARE(mForm->LBQuillon->ItemIndex(), row);
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo Paste as new record"));

    // A single undo has to take back the whole paste, so both the IDs and the pictures are
    // compared with the state before it.
    Press(Qt::Key_Z);
    QCOMPARE(RowIDs(*mForm), ids);
    QCOMPARE(Pictures(*mForm), before);
}

void ClipboardTest::aPastedImageGoesThroughTheChoices_data()
{
    QTest::addColumn<ConvertChoices>("choices");
    QTest::addColumn<QString>("type");

    ConvertChoices fine;
    fine.scale = ConvertChoices::Scale::Average;
    fine.levels = ConvertChoices::Levels::Diffuse;
    fine.fit = ConvertChoices::Fit::Contain;
    ConvertChoices toned;
    toned.levels = ConvertChoices::Levels::Ordered;
    toned.fit = ConvertChoices::Fit::Cover;
    toned.contrast = 40;
    toned.brightness = -20;
    toned.invert = true;
    QTest::newRow("default, PNG") << ConvertChoices{} << "image/png";
    QTest::newRow("average, diffuse, contain, PNG") << fine << "image/png";
    QTest::newRow("ordered, cover, toned, inverted, BMP") << toned << "image/bmp";
}

void ClipboardTest::aPastedImageGoesThroughTheChoices()
{
    QFETCH(ConvertChoices, choices);
    QFETCH(QString, type);

    OpenBase({7, 8}, 1);
    // Set before the key is pressed, because the paste converts with the choices the window holds
    // at that moment.
    mForm->Choices() = choices;
    const QImage image = Source();
    PutOnClipboard(
        ImageData(Encoded(image, type == QStringLiteral("image/png") ? "png" : "bmp"), type));
    Press(Qt::Key_V);
    // PNG and BMP both keep the pixels exactly, so converting the source image directly gives what
    // the pasted copy must give.
    const PackedPicture expected = Converted(image, choices);
    QCOMPARE(mForm->Records().Record(1).PicData, expected);
    QCOMPARE(mForm->Records().Record(1).ID, std::uint16_t(8));
    // The choices make a difference here, so the picture is theirs.
    if (!choices.IsDefault())
        QVERIFY(expected != Converted(image, ConvertChoices{}));
}

void ClipboardTest::badInputIsRefusedAndChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("type");

    QTest::newRow("huge declared bitmap") << HugeBitmap() << "image/bmp";
    QTest::newRow("huge declared bitmap as PNG") << HugeBitmap() << "image/png";
    QTest::newRow("no picture") << QByteArray(5000, 'x') << "image/png";
    QTest::newRow("empty") << QByteArray() << "image/png";
    // A whole record is 602 bytes: 2 for the ID and 600 for the picture, 48 * 50 pixels at 2 bits
    // each. 601 and 603 are the nearest wrong sizes on either side.
    QTest::newRow("own record, a byte short") << QByteArray(601, '\x55') << kOwnType;
    QTest::newRow("own record, a byte over") << QByteArray(603, '\x55') << kOwnType;
}

void ClipboardTest::badInputIsRefusedAndChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, type);

    // A row is selected so that Paste has a record it could change; with none selected, an
    // unchanged base would prove nothing.
    OpenBase({7, 8}, 0);
    const std::vector<PackedPicture> pictures = Pictures(*mForm);
    const int steps = Steps();
    PutOnClipboard(ImageData(bytes, type));
    Press(Qt::Key_V);
    Press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    // Bytes of our own record type are clipboard data and not a picture file, so those rows skip
    // the drops.
    if (type != kOwnType) {
        // The same bytes as a file, dropped on a row and on the preview.
        QFile file(Path(QStringLiteral("bad.bmp")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        // The drop is taken at once, the file read after it: refused then,
        // silently, as Change picture refuses it.
        const auto data = FileData({file.fileName()});
        DragAndDrop(mForm->LBQuillon->viewport(), RowPoint(mForm->LBQuillon, 1), *data);
        // The drop returns before the file is read, so this has to come before the next drop and
        // the final checks, which could otherwise pass too early.
        QVERIFY(PicturesTakenIn(*mForm));
        DragAndDrop(mForm->PaintBox1, QPoint(10, 10), *data);
        QVERIFY(PicturesTakenIn(*mForm));
    }
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 8}));
    QCOMPARE(Pictures(*mForm), pictures);
    // An equal count means that the refusals did not leave even an empty step in the history.
    QCOMPARE(Steps(), steps);
    // A message box left open would be the active modal widget here, so this checks that the
    // refusals were silent.
    QVERIFY(!QApplication::activeModalWidget());
}

void ClipboardTest::aCutShortPictureIsTakenAsChangePictureTakesIt()
{
    // A picture cut short is read as far as it goes, by paste as by Change
    // picture: both give the same picture.
    OpenBase({7, 8}, 0);
    QByteArray bytes = Encoded(Source(), "bmp");
    // Removes the last third, so 9000 bytes would become 6000. The header at the front stays whole
    // and still declares the full picture.
    bytes.chop(bytes.size() / 3);
    PutOnClipboard(ImageData(bytes, QStringLiteral("image/bmp")));
    Press(Qt::Key_V);
    const QString path = Path(QStringLiteral("short.bmp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    ClickRow(mForm->LBQuillon, 1);
    // The answers are prepared before the click, because the file dialog is modal and has to be
    // answered while the click is still being handled.
    ModalAnswers answers(mForm.get());
    answers.TypeFileName(path);
    QTest::mouseClick(mForm->BtnChangePicture, Qt::LeftButton);
    QVERIFY(answers.Finished());
    // One step for the paste on row 0 and one for Change picture on row 1. With both known to have
    // happened, the equal pictures below cannot come from two refusals.
    QCOMPARE(Steps(), 2);
    QCOMPARE(mForm->Records().Record(0).PicData, mForm->Records().Record(1).PicData);
}

void ClipboardTest::insideAnIdEditorCopyAndPasteStayText()
{
    OpenBase({7, 8}, 0);
    const std::unique_ptr<TQLRecord> other = PatternRecord(99, 2);
    // With a record on the clipboard beforehand, the check after Copy shows that the editor's text
    // replaced it and that the record format is gone.
    PutOnClipboard(RecordsMimeData({ContentOf(*other)}));
    const std::vector<PackedPicture> pictures = Pictures(*mForm);
    const int steps = Steps();

    DoubleClickRow(mForm->LBQuillon, 0);
    FlyingEdit* edit = mForm->EdFlying;
    QVERIFY(edit->isVisible());
    Type(QStringLiteral("123"));
    Press(Qt::Key_A);
    Press(Qt::Key_C);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("123"));
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasFormat(kOwnType));

    QGuiApplication::clipboard()->setText(QStringLiteral("45"));
    // Selecting all first makes the paste replace the text; otherwise 45 would be added to the 123
    // already typed.
    Press(Qt::Key_A);
    Press(Qt::Key_V);
    QCOMPARE(edit->text(), QStringLiteral("45"));
    // The menu items do the same while the editor is open.
    QGuiApplication::clipboard()->setText(QStringLiteral("other"));
    // The clipboard now holds a different text, so finding 45 there afterwards proves that the
    // menu item itself did the copying.
    Press(Qt::Key_A);
    mForm->Copy1->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("45"));
    QVERIFY(edit->isVisible());
    QCOMPARE(Pictures(*mForm), pictures);
    // Typing, copying and pasting in the editor add no step; the new ID reaches the record when
    // Enter closes the edit below.
    QCOMPARE(Steps(), steps);

    Type(QStringLiteral("\r"));
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{45, 8}));
}

// Supplies main with the application object the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(ClipboardTest)
#include "clipboard_test.moc"
