// Pictures in and out of the window: the conversion choices of Change
// picture with their preview, Copy, Paste and Paste as new record, drops of
// picture files, bases and rows, and Export picture... and Export all
// pictures.... Driven through real keys, clicks, dialogs and drop events as
// Qt hands them to the window; every change is checked to be one step of the
// history.
#include "windowtest.h"

#include "baseread.h"

#include "convertpane.h"
#include "filedialog.h"
#include "flyingedit.h"
#include "ownerdrawlist.h"
#include "pictureconvert.h"
#include "recorddrops.h"
#include "recordlistmodel.h"
#include "recordpreview.h"
#include "recordtransfer.h"
#include "tform1.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUrl>

namespace {

// The clipboard type of a whole record. Its data is the ID in two bytes, low byte first, followed
// by the kPackedSize bytes of the packed picture, 602 bytes together.
const QString kOwnType = QStringLiteral("application/x-glintbook-record");

// The four greys a picture is made of, by level.
const QRgb kGreys[4] = {qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(192, 192, 192),
                        qRgb(255, 255, 255)};

// A picture with detail every choice changes: a gradient from left to right
// under a one-pixel checkerboard in the top half, wider than 48 x 50.
QImage Source()
{
    QImage image(150, 100, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // In the top half neighbours alternate between 0 and 255 by the parity of x + y, so
            // averaging them gives mid greys where picking single pixels gives black or white.
            // Below, x = 0 gives 0, x = 74 gives 126 and x = 149 gives 255.
            const int grey = y < 50 ? ((x + y) % 2) * 255 : x * 255 / 149;
            image.setPixel(x, y, qRgb(grey, grey, grey));
        }
    return image;
}

// Writes the image into memory with the codec that format names, "png" or "bmp" here. The buffer
// writes straight into bytes, which is declared first and so outlives it.
QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A bitmap whose header declares 40,000 x 40,000 pixels (6.4 GB as 32-bit
// pixels) and which holds the pixels of a 4 x 4 picture only.
QByteArray HugeBitmap()
{
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::gray);
    QByteArray bytes = Encoded(small, "bmp");
    for (int at : {18, 22}) { // width, height: 32-bit, low byte first
        const quint32 side = 40000;
        // 40000 is 0x9c40, so the four bytes become 0x40, 0x9c, 0 and 0. The rest of the file
        // keeps what the 4 x 4 picture had, so only the declared size grows.
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((side >> (8 * i)) & 0xff);
    }
    return bytes;
}

// The expected value of most checks here. It calls ConvertPicture directly, so a test that
// compares with it shows that the window passed on the right image and choices, not that the
// conversion arithmetic is right. An image that cannot be converted gives a value-initialized
// picture.
PackedPicture Converted(const QImage& image, const ConvertChoices& choices)
{
    const std::optional<PackedPicture> picture = ConvertPicture(image, choices);
    return picture ? *picture : PackedPicture{};
}

// The levels an image shows, when every one of its pixels, scale x scale to
// a picture's pixel, is one of the four greys; nothing otherwise.
std::optional<PackedPicture> LevelsShown(const QImage& image, int scale)
{
    // At scale 3 a 48 x 50 picture has to measure exactly 144 x 150. The check also keeps x /
    // scale and y / scale inside the picture in the loops below.
    if (image.size() != QSize(kPictureWidth * scale, kPictureHeight * scale))
        return std::nullopt;
    PackedPicture picture{};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The whole QRgb is compared, alpha included, and kGreys has alpha 255. Callers
            // therefore convert to Format_RGB32 first, whose pixels read back as opaque.
            const QRgb* grey = std::find(std::begin(kGreys), std::end(kGreys), image.pixel(x, y));
            if (grey == std::end(kGreys))
                return std::nullopt;
            // The position in kGreys is the level, 0 for black up to 3 for white. The top left
            // pixel of a block sets it and the block's other pixels must agree. Rows run top down
            // and left to right, so that corner comes first: at scale 3, pixel (4, 7) is compared
            // with what (3, 6) set for picture pixel (1, 2).
            const int level = int(grey - std::begin(kGreys));
            if (x % scale == 0 && y % scale == 0)
                SetLevel(picture, x / scale, y / scale, level);
            else if (LevelAt(picture, x / scale, y / scale) != level)
                return std::nullopt;
        }
    return picture;
}

// The clipboard takes ownership of the data, hence release(): keeping the pointer here as well
// would delete it twice.
void PutOnClipboard(std::unique_ptr<QMimeData> data)
{
    QGuiApplication::clipboard()->setMimeData(data.release());
}

// The type is a label that nobody compares with the bytes here, which lets a test offer a bitmap
// under the name of a PNG.
std::unique_ptr<QMimeData> ImageData(const QByteArray& bytes, const QString& type)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(type, bytes);
    return data;
}

// The place over a row: its upper or lower half, or its middle.
QPoint RowPoint(OwnerDrawList* list, int row, double along = 0.5)
{
    // In a row 20 pixels high, 0.25 lands 5 pixels from the top, in the upper half, and 0.75 lands
    // 15 pixels down, in the lower one.
    const QRect rect = list->ItemRect(row);
    return QPoint(rect.center().x(), rect.top() + int(rect.height() * along));
}

// A point 6 pixels under the bottom edge of the last row, halfway across. The list must hold at
// least one row, as the rectangle of row Count() - 1 is asked for.
QPoint BelowLastRow(OwnerDrawList* list)
{
    return QPoint(list->viewport()->width() / 2, list->ItemRect(list->Count() - 1).bottom() + 6);
}

// Copies the packed pictures out in row order, so that a snapshot taken before a change keeps its
// values and can be compared after an undo. Tests pair it with RowIDs, which tells nothing about
// pictures.
std::vector<PackedPicture> Pictures(const TForm1& form)
{
    std::vector<PackedPicture> pictures;
    for (int row = 0; row < form.Records().Count(); ++row)
        pictures.push_back(form.Records().Record(row).PicData);
    return pictures;
}

} // namespace

// Each test opens a small base through OpenBase, acts on the window, and compares IDs, pictures,
// selection and history with what it expects. A slot whose name ends in _data fills a table, and
// Qt Test runs the slot of the same name once for each row of it. Dialogs are modal, so their
// answers are queued in a ModalAnswers before the key or click that opens them, and Finished() is
// checked afterwards.
class PicturesIoTest : public WindowTestCase {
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
    void droppedPictureFiles_data();
    void droppedPictureFiles();
    void aDroppedBaseIsOpenedAnythingElseRefused_data();
    void aDroppedBaseIsOpenedAnythingElseRefused();
    void aRowDraggedWithinTheListMovesItsRecord_data();
    void aRowDraggedWithinTheListMovesItsRecord();
    void theChoicesPaneShowsEveryChangeAtOnce();
    void exportPicture_data();
    void exportPicture();
    void exportPictureOffersItsNameAndAsksBeforeReplacing();
    void exportTakesTheExtensionOfTheTypeChosen();
    void exportAllNamesFilesAsGlbtoolDoes();
    void aFailedExportSaysWhyAndWritesNothing_data();
    void aFailedExportSaysWhyAndWritesNothing();

private:
    // Opens a base of pattern records with these IDs, the given row selected.
    void OpenBase(const std::vector<int>& ids, int selected);
    // Presses key with modifiers where the focus is.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier);
    // Compared before and after an action: a change must add exactly one, a refusal none.
    int Steps() const { return mForm->Base().History().count(); }
    QString SavePicture(const QString& name, const QImage& image);
};

void PicturesIoTest::OpenBase(const std::vector<int>& ids, int selected)
{
    const QString path = Path(QStringLiteral("base.bin"));
    QVERIFY(WriteBase(path, ids));
    mForm->OpenFile(path);
    QCOMPARE(RowIDs(*mForm), ids);
    // With -1 no row is clicked, and the comparison below then expects ItemIndex() to be -1 too,
    // as for an empty base.
    if (selected >= 0)
        ClickRow(mForm->LBQuillon, selected);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), selected);
    // Press sends its keys to the widget with the focus, so the list has to have it even when no
    // row was clicked.
    mForm->LBQuillon->setFocus();
}

void PicturesIoTest::Press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // The key goes wherever the focus is at that moment, which lets the same call reach the record
    // list in one test and the open ID editor in another. Some widget must have the focus.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// The codec follows from the extension of name. A picture that cannot be written gives an empty
// string, which callers check before they use the path.
QString PicturesIoTest::SavePicture(const QString& name, const QImage& image)
{
    const QString path = Path(name);
    if (!image.save(path))
        return {};
    return path;
}

void PicturesIoTest::editMenuListsTheClipboardCommands()
{
    const QList<QAction*> items = mForm->Edit1->actions();
    const qsizetype copy = items.indexOf(mForm->Copy1);
    // Greater than 0 rather than 0 or more: Copy must be in the menu and must have an item before
    // it, which the next line reads.
    QVERIFY(copy > 0);
    QVERIFY(items[copy - 1]->isSeparator());
    QCOMPARE(items.mid(copy, 3),
             (QList<QAction*>{mForm->Copy1, mForm->Paste1, mForm->PasteAsNewRecord1}));
    QCOMPARE(mForm->Copy1->text(), QStringLiteral("&Copy"));
    QCOMPARE(mForm->Paste1->text(), QStringLiteral("&Paste"));
    QCOMPARE(mForm->PasteAsNewRecord1->text(), QStringLiteral("Paste as &new record"));
    QCOMPARE(mForm->Copy1->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    QCOMPARE(mForm->Paste1->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
    QCOMPARE(mForm->PasteAsNewRecord1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+V")));
}

void PicturesIoTest::copyThenPasteTakesTheRecordExactly()
{
    OpenBase({7, 300, 9}, 1);
    // A copy made before any key is pressed, so later changes to the base cannot alter what the
    // pasted pictures are compared with.
    const TQLRecord copied = mForm->Records().Record(1);
    Press(Qt::Key_C);

    // Our own format: the ID, low byte first, then PicData as stored.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    // 300 is 0x012c, so the low byte 0x2c comes first. An ID under 256 would leave the second byte
    // zero and show less of the byte order. The length is given so that the array does not depend
    // on a terminating zero.
    QByteArray own = QByteArray("\x2c\x01", 2);
    own.append(reinterpret_cast<const char*>(copied.PicData.data()), kPackedSize);
    QCOMPARE(data->data(kOwnType), own);
    // The image: 48 x 50 PNG in the four exact greys, level by level.
    const QImage image = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
    // Scale 1 asks for exactly 48 x 50 pixels, and one pixel outside the four greys would make the
    // result empty and the comparison fail.
    QCOMPARE(LevelsShown(image.convertToFormat(QImage::Format_RGB32), 1), copied.PicData);

    // Paste on row 0: its picture becomes the copied one, its ID stays.
    ClickRow(mForm->LBQuillon, 0);
    // Later counts are taken relative to this one, so they measure the two pastes alone.
    const int steps = Steps();
    Press(Qt::Key_V);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 300, 9}));
    QCOMPARE(mForm->Records().Record(0).PicData, copied.PicData);
    // Image() is compared besides PicData, so that the picture handed out for drawing is known to
    // follow the stored one.
    QCOMPARE(mForm->Records().Record(0).Image(), copied.Image());
    QCOMPARE(Steps(), steps + 1);
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo Paste"));

    // Paste as new record at row 2: ID and picture, in front of the selection.
    ClickRow(mForm->LBQuillon, 2);
    // Row 2 holds ID 9. The new record takes its place, 9 moves on to row 3, and index 2 stays
    // selected but now means the new record.
    Press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 300, 300, 9}));
    QCOMPARE(mForm->Records().Record(2).PicData, copied.PicData);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 2);
    QCOMPARE(Steps(), steps + 2);

    // Each undone as one step.
    Press(Qt::Key_Z);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 300, 9}));
    Press(Qt::Key_Z);
    // The second undo takes back the paste on row 0, which therefore has to show again the pattern
    // picture that the base was written with.
    QCOMPARE(mForm->Records().Record(0).PicData, PatternRecord(7, 0)->PicData);
}

void PicturesIoTest::pasteAsNewRecordGoesInFrontOfTheSelection_data()
{
    QTest::addColumn<std::vector<int>>("ids");
    QTest::addColumn<int>("selected"); // -1: none
    QTest::addColumn<bool>("own");     // our own record, else an image
    QTest::addColumn<std::vector<int>>("after");
    QTest::addColumn<int>("row"); // where the new record is

    // The bases hold none of the IDs 42 and 0, so the new record can be told from the old ones. A
    // record brings its own ID along, 42, while an image has none and gets 0. With nothing
    // selected in an empty base the new record becomes row 0.
    QTest::newRow("own, empty base")
        << std::vector<int>{} << -1 << true << std::vector<int>{42} << 0;
    QTest::newRow("own, first row")
        << std::vector<int>{7, 8} << 0 << true << std::vector<int>{42, 7, 8} << 0;
    QTest::newRow("own, last row")
        << std::vector<int>{7, 8} << 1 << true << std::vector<int>{7, 42, 8} << 1;
    QTest::newRow("image, empty base")
        << std::vector<int>{} << -1 << false << std::vector<int>{0} << 0;
    QTest::newRow("image, middle row")
        << std::vector<int>{7, 8, 9} << 1 << false << std::vector<int>{7, 0, 8, 9} << 1;
}

void PicturesIoTest::pasteAsNewRecordGoesInFrontOfTheSelection()
{
    QFETCH(std::vector<int>, ids);
    QFETCH(int, selected);
    QFETCH(bool, own);
    QFETCH(std::vector<int>, after);
    QFETCH(int, row);

    OpenBase(ids, selected);
    const std::unique_ptr<TQLRecord> record = PatternRecord(42, 3);
    const QImage image = Source();
    if (own)
        PutOnClipboard(RecordsMimeData({ContentOf(*record)}));
    else
        PutOnClipboard(ImageData(Encoded(image, "png"), QStringLiteral("image/png")));
    // Taken before the key is pressed, to be compared again after the undo.
    const std::vector<PackedPicture> before = Pictures(*mForm);

    Press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(RowIDs(*mForm), after);
    // A record must arrive bit for bit, whatever the conversion choices are. An image has to go
    // through the conversion, here with the default choices.
    QCOMPARE(mForm->Records().Record(row).PicData,
             own ? record->PicData : Converted(image, ConvertChoices{}));
    QCOMPARE(mForm->LBQuillon->ItemIndex(), row);
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo Paste as new record"));

    Press(Qt::Key_Z);
    QCOMPARE(RowIDs(*mForm), ids);
    // The IDs alone would not show a picture left changed in a row that kept its ID, so the
    // pictures are compared as well.
    QCOMPARE(Pictures(*mForm), before);
}

void PicturesIoTest::aPastedImageGoesThroughTheChoices_data()
{
    QTest::addColumn<ConvertChoices>("choices");
    QTest::addColumn<QString>("type");

    // Between them, fine and toned move scale, levels, fit, contrast, brightness and invert away
    // from a default set of choices. toned leaves the scale alone and fine leaves the tones alone.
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

void PicturesIoTest::aPastedImageGoesThroughTheChoices()
{
    QFETCH(ConvertChoices, choices);
    QFETCH(QString, type);

    OpenBase({7, 8}, 1);
    // Choices() returns a reference, so the assignment sets the choices of the form itself. It has
    // to come before the paste that is to use them.
    mForm->Choices() = choices;
    const QImage image = Source();
    PutOnClipboard(
        ImageData(Encoded(image, type == QStringLiteral("image/png") ? "png" : "bmp"), type));
    Press(Qt::Key_V);
    // PNG and BMP as written here keep the pixel values, so the picture in memory can stand for
    // the one decoded from the clipboard. A lossy format would need the decoded copy instead, as
    // the file drops below do.
    const PackedPicture expected = Converted(image, choices);
    QCOMPARE(mForm->Records().Record(1).PicData, expected);
    // A plain paste replaces the picture only; the record in row 1 keeps its ID 8.
    QCOMPARE(mForm->Records().Record(1).ID, std::uint16_t(8));
    // The choices make a difference here, so the picture is theirs.
    if (!choices.IsDefault())
        QVERIFY(expected != Converted(image, ConvertChoices{}));
}

void PicturesIoTest::badInputIsRefusedAndChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("type");

    // The same oversized bitmap is offered under its true type and under a wrong one, so that the
    // label makes no difference to the refusal. A record takes 2 bytes of ID and 600 of picture,
    // so 601 and 603 bytes are the nearest wrong lengths on either side of 602.
    QTest::newRow("huge declared bitmap") << HugeBitmap() << "image/bmp";
    QTest::newRow("huge declared bitmap as PNG") << HugeBitmap() << "image/png";
    QTest::newRow("no picture") << QByteArray(5000, 'x') << "image/png";
    QTest::newRow("empty") << QByteArray() << "image/png";
    QTest::newRow("own record, a byte short") << QByteArray(601, '\x55') << kOwnType;
    QTest::newRow("own record, a byte over") << QByteArray(603, '\x55') << kOwnType;
}

void PicturesIoTest::badInputIsRefusedAndChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, type);

    OpenBase({7, 8}, 0);
    const std::vector<PackedPicture> pictures = Pictures(*mForm);
    const int steps = Steps();
    PutOnClipboard(ImageData(bytes, type));
    // Both commands are tried on the same clipboard content. The first would replace the picture
    // of the selected row 0, the second would add a record, and the checks at the end would notice
    // either.
    Press(Qt::Key_V);
    Press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    // The bytes of a wrong record are meant for the clipboard type alone, so those rows skip the
    // file drops.
    if (type != kOwnType) {
        // The same bytes as a file, dropped on a row and on the preview.
        QFile file(Path(QStringLiteral("bad.bmp")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        // Closing flushes what QFile still buffers, so the window finds the complete file when it
        // reads it.
        file.close();
        // The drop is taken at once, the file read after it: refused then,
        // silently, as Change picture refuses it.
        const auto data = FileData({file.fileName()});
        DragAndDrop(mForm->LBQuillon->viewport(), RowPoint(mForm->LBQuillon, 1), *data);
        // Without this wait the checks below could pass simply because the file had not been read
        // yet.
        QVERIFY(PicturesTakenIn(*mForm));
        DragAndDrop(mForm->PaintBox1, QPoint(10, 10), *data);
        QVERIFY(PicturesTakenIn(*mForm));
    }
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 8}));
    QCOMPARE(Pictures(*mForm), pictures);
    // Still the count from before two pastes and, for pictures, two drops.
    QCOMPARE(Steps(), steps);
    // No message box may be left open either: these refusals are silent.
    QVERIFY(!QApplication::activeModalWidget());
}

void PicturesIoTest::aCutShortPictureIsTakenAsChangePictureTakesIt()
{
    // A picture cut short is read as far as it goes, by paste as by Change
    // picture: both give the same picture.
    OpenBase({7, 8}, 0);
    QByteArray bytes = Encoded(Source(), "bmp");
    // chop takes the bytes off the end, so the header stays whole and still declares 150 x 100
    // pixels while a third of the data is gone.
    bytes.chop(bytes.size() / 3);
    PutOnClipboard(ImageData(bytes, QStringLiteral("image/bmp")));
    Press(Qt::Key_V);
    const QString path = Path(QStringLiteral("short.bmp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    ClickRow(mForm->LBQuillon, 1);
    // The answer is queued first because the click below opens a modal dialog and does not return
    // until that dialog has closed.
    ModalAnswers answers(mForm.get());
    answers.TypeFileName(path);
    QTest::mouseClick(mForm->BtnChangePicture, Qt::LeftButton);
    QVERIFY(answers.Finished());
    // One step for the paste on row 0 and one for Change picture on row 1. Opening a base leaves
    // the history empty, so the count needs no starting value.
    QCOMPARE(Steps(), 2);
    QCOMPARE(mForm->Records().Record(0).PicData, mForm->Records().Record(1).PicData);
}

void PicturesIoTest::insideAnIdEditorCopyAndPasteStayText()
{
    OpenBase({7, 8}, 0);
    const std::unique_ptr<TQLRecord> other = PatternRecord(99, 2);
    // A record is waiting on the clipboard while the editor is open, so a key that got past the
    // editor to the list would have something to paste and would show up in the pictures or the
    // step count.
    PutOnClipboard(RecordsMimeData({ContentOf(*other)}));
    const std::vector<PackedPicture> pictures = Pictures(*mForm);
    const int steps = Steps();

    DoubleClickRow(mForm->LBQuillon, 0);
    FlyingEdit* edit = mForm->EdFlying;
    QVERIFY(edit->isVisible());
    Type(QStringLiteral("123"));
    // Select all first, so that the copy takes the whole text.
    Press(Qt::Key_A);
    Press(Qt::Key_C);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("123"));
    // The record put there earlier is gone: the copy replaced the clipboard with text and did not
    // add a record of its own.
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasFormat(kOwnType));

    QGuiApplication::clipboard()->setText(QStringLiteral("45"));
    // With the text selected, the paste replaces 123 by 45. Without the selection the editor would
    // hold both.
    Press(Qt::Key_A);
    Press(Qt::Key_V);
    QCOMPARE(edit->text(), QStringLiteral("45"));
    // The menu items do the same while the editor is open.
    QGuiApplication::clipboard()->setText(QStringLiteral("other"));
    Press(Qt::Key_A);
    // The clipboard was just set to another text, so finding 45 there afterwards proves that this
    // menu item did the copying.
    mForm->Copy1->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("45"));
    QVERIFY(edit->isVisible());
    QCOMPARE(Pictures(*mForm), pictures);
    // Nothing has reached the base so far. Return then closes the editing, and row 0 takes the ID
    // 45.
    QCOMPARE(Steps(), steps);

    Type(QStringLiteral("\r"));
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{45, 8}));
}

void PicturesIoTest::droppedPictureFiles_data()
{
    QTest::addColumn<QString>("on"); // "row", "below", "preview"
    QTest::addColumn<int>("row");    // the row under the drop, for "row"
    QTest::addColumn<int>("files");
    QTest::addColumn<std::vector<int>>("after");
    QTest::addColumn<int>("changed"); // the first row changed or inserted
    QTest::addColumn<QString>("step");

    // A braced list cannot stand as an operand of <<, so this builds the vector by name.
    const auto ids = [](std::initializer_list<int> list) { return std::vector<int>(list); };
    // A single file on a row or on the preview replaces a picture and leaves the IDs alone. The
    // preview stands for the selected row, which is row 1 in the test. A single file below the
    // last row adds a record with ID 0.
    QTest::newRow("one on a row") << "row" << 2 << 1 << ids({7, 8, 9}) << 2 << "Drop picture";
    QTest::newRow("one on the preview")
        << "preview" << -1 << 1 << ids({7, 8, 9}) << 1 << "Drop picture";
    QTest::newRow("one below the last row")
        << "below" << -1 << 1 << ids({7, 8, 9, 0}) << 3 << "Drop picture";
    // Several files never replace a picture: they become new records in front of the row under the
    // drop, in the order of the files. Two on row 2 turn 7, 8, 9 into 7, 8, 0, 0, 9, with the
    // first new one at row 2.
    QTest::newRow("three on the first row")
        << "row" << 0 << 3 << ids({0, 0, 0, 7, 8, 9}) << 0 << "Drop pictures";
    QTest::newRow("two on the last row")
        << "row" << 2 << 2 << ids({7, 8, 0, 0, 9}) << 2 << "Drop pictures";
    QTest::newRow("two below the last row")
        << "below" << -1 << 2 << ids({7, 8, 9, 0, 0}) << 3 << "Drop pictures";
}

void PicturesIoTest::droppedPictureFiles()
{
    QFETCH(QString, on);
    QFETCH(int, row);
    QFETCH(int, files);
    QFETCH(std::vector<int>, after);
    QFETCH(int, changed);
    QFETCH(QString, step);

    OpenBase({7, 8, 9}, 1);
    ConvertChoices choices;
    choices.scale = ConvertChoices::Scale::Average;
    choices.levels = ConvertChoices::Levels::Diffuse;
    mForm->Choices() = choices;
    // Pictures told apart by their brightness, in several formats.
    QStringList paths;
    std::vector<PackedPicture> expected;
    // One name for each file of the largest drop, which has three. A row with more files needs
    // more names here.
    const char* names[] = {"a.png", "b.bmp", "c.jpg"};
    for (int i = 0; i < files; ++i) {
        // The first file is the inverted source, the second the source mirrored left to right
        // without inverting, and the third one flat grey. Records taken in the wrong order would
        // therefore not match.
        QImage image = Source();
        image.invertPixels();
        if (i % 2)
            image = Source().mirrored(true, false);
        if (i == 2)
            image.fill(Qt::darkGray);
        paths.append(SavePicture(QString::fromLatin1(names[i]), image));
        QVERIFY(!paths.back().isEmpty());
        // Read back from the file rather than taken from memory, because JPEG is lossy and c.jpg
        // no longer holds exactly the pixels that were saved.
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
    for (int i = 0; i < files; ++i)
        QCOMPARE(mForm->Records().Record(changed + i).PicData, expected[size_t(i)]);
    // The first picture taken in ends up selected, and the enlarged preview checked next has to
    // show that same record.
    QCOMPARE(list->ItemIndex(), changed);
    QCOMPARE(OnScreen(mForm->PaintBox1),
             ThreeTimesEnlarged(mForm->Records().Record(changed).Image()));
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo ") + step);
    // The mark drawn in the list during a drag must be gone once the drop is over.
    QCOMPARE(list->ShownDropMark(), OwnerDrawList::DropMark::None);

    // A single undo takes back the whole drop, even the one with three files.
    mForm->Undo1->trigger();
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 8, 9}));
    QCOMPARE(Pictures(*mForm), before);
}

void PicturesIoTest::aDroppedBaseIsOpenedAnythingElseRefused_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("on"); // "row", "preview", "blocks", "button"
    QTest::addColumn<bool>("taken");

    // A base is accepted wherever it falls in the window, so it is tried on four places. addRow
    // formats the row name, giving "a base on the row" and so on.
    for (const char* on : {"row", "preview", "blocks", "button"})
        QTest::addRow("a base on the %s", on) << "base" << on << true;
    QTest::newRow("a text file") << "text"
                                 << "row" << false;
    QTest::newRow("a folder") << "folder"
                              << "row" << false;
    QTest::newRow("two bases") << "two bases"
                               << "blocks" << false;
    // The base comes second in this drop, so looking at the first file alone would not be enough
    // to refuse it.
    QTest::newRow("a base and a picture") << "base and picture"
                                          << "row" << false;
    QTest::newRow("a picture off the list") << "picture"
                                            << "blocks" << false;
    // The preview shows one record and takes one picture. The list accepts two, as the test before
    // this one shows.
    QTest::newRow("two pictures on the preview") << "two pictures"
                                                 << "preview" << false;
    QTest::newRow("a row on the preview") << "row"
                                          << "preview" << false;
    QTest::newRow("a web address") << "web"
                                   << "row" << false;
    QTest::newRow("plain text") << "plain text"
                                << "row" << false;
}

void PicturesIoTest::aDroppedBaseIsOpenedAnythingElseRefused()
{
    QFETCH(QString, what);
    QFETCH(QString, on);
    QFETCH(bool, taken);

    OpenBase({7, 8}, 0);
    const QString base = Path(QStringLiteral("other.bin"));
    // The IDs differ from 7 and 8, so the rows alone tell which base is open.
    QVERIFY(WriteBase(base, {4, 5, 6}));
    const QString picture = SavePicture(QStringLiteral("p.png"), Source());
    const QString text = Path(QStringLiteral("notes.txt"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Closed before the drop, so that the text is in the file if the window looks into it.
    file.write("not a picture\n");
    file.close();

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

    // Row 1 of the record list is the place unless the table names another. For the preview, the
    // block list and the button, both the widget and the point are replaced, as the point is
    // relative to the widget.
    QWidget* over = mForm->LBQuillon->viewport();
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
    // What the window says while the drag hovers must agree with what it does on the drop: both
    // are yes for a base and no for the rest.
    QCOMPARE(seen.taken, taken);
    QCOMPARE(seen.dropped, taken);
    if (taken) {
        // Opened once the drop is over, as Open... opens it.
        QTRY_COMPARE(RowIDs(*mForm), (std::vector<int>{4, 5, 6}));
        QCOMPARE(mForm->windowTitle(), QStringLiteral("GlintbookII - other.bin"));
        QCOMPARE(mForm->BoundFileName(), base);
        // Opening a base is not a change to it, so there is nothing to undo.
        QCOMPARE(mForm->Base().History().count(), 0);
    } else {
        QTest::qWait(0); // let anything queued run, as after a real drop
        QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 8}));
        QCOMPARE(mForm->Base().History().count(), 0);
    }
    QVERIFY(!QApplication::activeModalWidget());
}

void PicturesIoTest::aRowDraggedWithinTheListMovesItsRecord_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("over");     // the row under the drop; -1 below the last row
    QTest::addColumn<double>("along"); // where on it, from its top
    QTest::addColumn<std::vector<int>>("after");
    QTest::addColumn<int>("to"); // -1: refused, nothing moves

    const auto ids = [](std::initializer_list<int> list) { return std::vector<int>(list); };
    // The half under the pointer chooses the gap, before or after that row, and taking the record
    // out first shifts the rows behind it. From row 0 to the upper half of row 2 is the gap before
    // row 2, which becomes row 1 once row 0 has gone. The lower half is one gap further and gives
    // row 2.
    QTest::newRow("first onto the upper half of the third")
        << 0 << 2 << 0.25 << ids({2, 1, 3, 4}) << 1;
    QTest::newRow("first onto the lower half of the third")
        << 0 << 2 << 0.75 << ids({2, 3, 1, 4}) << 2;
    QTest::newRow("last onto the upper half of the first")
        << 3 << 0 << 0.25 << ids({4, 1, 2, 3}) << 0;
    QTest::newRow("second below the last row") << 1 << -1 << 0.0 << ids({1, 3, 4, 2}) << 3;
    // Here the gap is the one on the edge of the dragged row itself. The order would stay as it
    // is, so the drop is refused and adds no step.
    QTest::newRow("onto its own lower half") << 1 << 1 << 0.75 << ids({1, 2, 3, 4}) << -1;
    QTest::newRow("onto the upper half of the next") << 1 << 2 << 0.25 << ids({1, 2, 3, 4}) << -1;
}

void PicturesIoTest::aRowDraggedWithinTheListMovesItsRecord()
{
    QFETCH(int, from);
    QFETCH(int, over);
    QFETCH(double, along);
    QFETCH(std::vector<int>, after);
    QFETCH(int, to);

    OpenBase({1, 2, 3, 4}, from);
    OwnerDrawList* list = mForm->LBQuillon;
    const std::vector<PackedPicture> before = Pictures(*mForm);
    // Kept to show that the picture moves along with the ID.
    const PackedPicture moved = before[size_t(from)];
    const auto data = RowDragData(*list, from, mForm->Records().Record(from));
    const QPoint at = over < 0 ? BelowLastRow(list) : RowPoint(list, over, along);

    const DropSeen seen = DragAndDrop(list->viewport(), at, *data, Qt::MoveAction);
    QCOMPARE(seen.dropped, to >= 0);
    QCOMPARE(RowIDs(*mForm), after);
    if (to < 0) {
        // A refused drop leaves the history empty, and there is no move to undo, so the test ends
        // here for these rows.
        QCOMPARE(mForm->Base().History().count(), 0);
        return;
    }
    QCOMPARE(mForm->Records().Record(to).PicData, moved);
    QCOMPARE(list->ItemIndex(), to);
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo Move record"));

    Press(Qt::Key_Z);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{1, 2, 3, 4}));
    QCOMPARE(Pictures(*mForm), before);
    // The undo puts the selection back as well as the record: the dragged row is selected again at
    // its old place.
    QCOMPARE(list->ItemIndex(), from);

    // Dragged into another window's list, a row is refused there.
    auto other = ShowForm();
    QVERIFY(other);
    // The other window gets a record of its own to drop on. The data still comes from the first
    // window's list, and that is why it must be refused here.
    AddRecords(*other, {5});
    QVERIFY(!DragAndDrop(other->LBQuillon->viewport(), RowPoint(other->LBQuillon, 0), *data,
                         Qt::MoveAction)
                 .dropped);
    QCOMPARE(RowIDs(*other), (std::vector<int>{5}));
}

void PicturesIoTest::theChoicesPaneShowsEveryChangeAtOnce()
{
    OpenBase({7}, 0);
    const QImage source = Source();
    const QString path = SavePicture(QStringLiteral("source.png"), source);
    QVERIFY(!path.isEmpty());

    // Each step: the control changed, the key pressed on it, and the choices
    // it leaves.
    ConvertChoices expected;
    // Each set is copied from the one before it, because the controls are changed one after
    // another in the same pane and earlier changes stay.
    ConvertChoices average = expected;
    average.scale = ConvertChoices::Scale::Average;
    ConvertChoices diffuse = average;
    diffuse.levels = ConvertChoices::Levels::Diffuse;
    ConvertChoices contain = diffuse;
    contain.fit = ConvertChoices::Fit::Contain;
    ConvertChoices contrast = contain;
    // One press of Up moves the contrast from 0 to 5, and one press of Down the brightness from 0
    // to -5, so the spin boxes step by five.
    contrast.contrast = 5;
    ConvertChoices brightness = contrast;
    brightness.brightness = -5;
    ConvertChoices inverted = brightness;
    inverted.invert = true;
    struct Step {
        const char* control;
        Qt::Key key;
        ConvertChoices choices;
    };
    const Step steps[] = {
        {"ConvertScale", Qt::Key_Down, average},         {"ConvertLevels", Qt::Key_Down, diffuse},
        {"ConvertFit", Qt::Key_Down, contain},           {"ConvertContrast", Qt::Key_Up, contrast},
        {"ConvertBrightness", Qt::Key_Down, brightness}, {"ConvertInvert", Qt::Key_Space, inverted},
    };

    // The checks inside the dialog run in a lambda that returns bool, where QVERIFY cannot be used
    // as it returns without a value. fail notes the reason and returns false in one expression,
    // and the reasons are reported after the dialog has closed.
    QStringList failures;
    const auto fail = [&failures](const QString& what) {
        failures.append(what);
        return false;
    };
    ModalAnswers answers(mForm.get());
    // The lambda refers to the variables around it. That holds because it runs during the click
    // further down, while this function is still active.
    answers.Do([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        auto* pane = dialog ? dialog->findChild<ConvertPane*>() : nullptr;
        // The list or the detail view, whichever the dialog shows.
        auto* files =
            dialog ? dialog->findChild<QAbstractItemView*>(dialog->viewMode() == QFileDialog::Detail
                                                               ? QStringLiteral("treeView")
                                                               : QStringLiteral("listView"))
                   : nullptr;
        if (!pane || !files || !Activate(dialog))
            return fail(QStringLiteral("no dialog with a choices pane"));
        auto* natural = pane->findChild<PreviewBox*>(QStringLiteral("ConvertedPicture"));
        auto* enlarged = pane->findChild<PreviewBox*>(QStringLiteral("ConvertedEnlarged"));
        // Before a file is chosen there must be no converted picture, or the checks that follow
        // could be met by an old one.
        if (pane->Converted() || !natural || !enlarged)
            return fail(QStringLiteral("a picture shown before a file is under the cursor"));
        // The file clicked in the list, once the folder is read.
        dialog->setDirectory(mDir->path());
        auto* model = qobject_cast<QFileSystemModel*>(files->model());
        // QFileSystemModel reads a folder in the background, so the row of the file appears some
        // time after setDirectory. An empty rectangle means that it has not been laid out yet and
        // cannot be clicked.
        if (!model || !QTest::qWaitFor([&] {
                return files->visualRect(model->index(path)).isValid() &&
                       !files->visualRect(model->index(path)).isEmpty();
            }))
            return fail(QStringLiteral("the file is not listed"));
        // The picture is read and converted after the event that asked for
        // it: each check waits until both are done.
        const auto settled = [&] {
            return QTest::qWaitFor([&] {
                return !mForm->OpenPictureDialog1->ReadingPicture() && !pane->Converting();
            });
        };
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                          files->visualRect(model->index(path)).center());
        // The choices are still the defaults here, and this picture is the first that the later
        // ones have to differ from.
        PackedPicture shown = Converted(source, expected);
        if (!settled() || pane->Converted() != shown)
            return fail(QStringLiteral("the file under the cursor is not shown"));
        for (const Step& step : steps) {
            auto* control = pane->findChild<QWidget*>(QString::fromLatin1(step.control));
            if (!control)
                return fail(QString::fromLatin1(step.control) + QStringLiteral(" missing"));
            control->setFocus();
            QTest::keyClick(control, step.key);
            const PackedPicture now = Converted(source, step.choices);
            // now == shown counts as a failure too: if a choice did not alter the picture, a pane
            // that was never refreshed would pass unnoticed.
            if (!settled() || mForm->Choices() != step.choices || now == shown ||
                pane->Converted() != now)
                return fail(QString::fromLatin1(step.control) + QStringLiteral(" not shown"));
            // Both boxes show it: natural size, and three times enlarged.
            const QImage picture = natural->Shown();
            // The same levels must be readable from both boxes, at one pixel for each picture
            // pixel and at blocks of 3 x 3.
            if (LevelsShown(picture.convertToFormat(QImage::Format_RGB32), 1) != now ||
                LevelsShown(enlarged->Shown().convertToFormat(QImage::Format_RGB32), 3) != now)
                return fail(QString::fromLatin1(step.control) + QStringLiteral(" drawn wrong"));
            // The next control is compared with this picture, so each step has to change what the
            // one before it left.
            shown = now;
        }
        // Enter takes the file: the choices as they stand.
        QLineEdit* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Without a completer there is no list of suggestions to open over the dialog and take the
        // Return key.
        name->setCompleter(nullptr);
        name->setFocus();
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
        // Accepting the file closes the dialog, so one that is still visible means that the name
        // was not taken.
        return !dialog->isVisible() || fail(QStringLiteral("the dialog stayed open"));
    });
    QTest::mouseClick(mForm->BtnChangePicture, Qt::LeftButton);
    QVERIFY2(answers.Finished(), qPrintable(failures.join(QStringLiteral("; "))));
    // The last of the six steps left the choices in inverted, and the record gets the picture that
    // the pane showed at the end.
    QCOMPARE(mForm->Records().Record(0).PicData, Converted(source, inverted));

    // The choices hold: a dropped picture, the next Change picture, the pane
    // as it opens again.
    QCOMPARE(mForm->Choices(), inverted);
    QVERIFY(DragAndDrop(mForm->PaintBox1, QPoint(5, 5), *FileData({path})).dropped);
    QCOMPARE(mForm->Records().Record(0).PicData, Converted(source, inverted));
    auto* invert =
        mForm->OpenPictureDialog1->Dialog()->findChild<QCheckBox*>(QStringLiteral("ConvertInvert"));
    QVERIFY(invert && invert->isChecked());
}

void PicturesIoTest::exportPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keys"); // typed in the dialog before the name
    QTest::addColumn<int>("scale");
    QTest::addColumn<QByteArray>("format");

    QTest::newRow("PNG, scale as it opens") << "out.png"
                                            << "" << 1 << QByteArray("png");
    // The type chosen when the dialog opens is PNG, so a name typed without an extension gets
    // .png.
    QTest::newRow("PNG, no extension typed") << "out"
                                             << "" << 1 << QByteArray("png");
    // The keys go to the scale box and replace its value by 3 before the name is typed. The first
    // two rows type none, so they test the scale that the dialog starts with, 1.
    QTest::newRow("BMP, scale 3") << "out.bmp"
                                  << "{Alt+C}{Ctrl+A}3" << 3 << QByteArray("bmp");
    // An extension in capitals has to be understood as well, and the name is kept as typed.
    QTest::newRow("PNG, scale 8") << "big.PNG"
                                  << "{Alt+C}{Ctrl+A}8" << 8 << QByteArray("png");
}

void PicturesIoTest::exportPicture()
{
    QFETCH(QString, name);
    QFETCH(QString, keys);
    QFETCH(int, scale);
    QFETCH(QByteArray, format);

    OpenBase({7, 8}, 1);
    ModalAnswers answers(mForm.get());
    DialogSeen seen;
    answers.TypeFileName(Path(name), &seen, keys);
    Press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(answers.Finished());
    QCOMPARE(seen.title, QStringLiteral("Export picture"));
    // It suggests the name Export all gives the record.
    QCOMPARE(seen.startName, QStringLiteral("002_ID00008.png"));

    // The test works out the name of the file on its own: out becomes out.png, while a name that
    // has an extension stays as it is.
    const QString written = QFileInfo(name).suffix().isEmpty() ? Path(name + ".png") : Path(name);
    QImageReader reader(written);
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
    // At scale 8 the image must measure 384 x 400 with blocks of 8 x 8 equal pixels. Smoothing
    // while enlarging would bring in other greys and fail here.
    QCOMPARE(LevelsShown(image, scale), mForm->Records().Record(1).PicData);
    QCOMPARE(QDir(mDir->path()).entryList(QDir::Files).size(), 2); // the base and the picture
    // Exporting only reads the record, so it adds nothing to undo.
    QCOMPARE(mForm->Base().History().count(), 0);
}

void PicturesIoTest::exportPictureOffersItsNameAndAsksBeforeReplacing()
{
    OpenBase({7, 8}, 0);
    QVERIFY(QDir(mDir->path()).mkdir(QStringLiteral("pictures")));
    const QString first = Path(QStringLiteral("pictures/mine.png"));
    ModalAnswers answers(mForm.get());
    // The path leads into a subfolder, so the folder offered next time can be told from the folder
    // of the base.
    answers.TypeFileName(first);
    Press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(answers.Finished());
    QVERIFY(QFileInfo::exists(first));

    // The next record: its own name, in the folder used last.
    ClickRow(mForm->LBQuillon, 1);
    DialogSeen seen;
    answers.CancelDialog(&seen);
    Press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(answers.Finished());
    QCOMPARE(seen.startName, QStringLiteral("002_ID00008.png"));
    QCOMPARE(seen.folder, QFileInfo(first).absolutePath());
    QVERIFY(seen.confirmsOverwrite);

    // Onto the file written before: the dialog asks; No leaves it as it was.
    const QByteArray before = FileBytes(first);
    BoxSeen question;
    answers.Do([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        auto* name =
            dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name || !Activate(dialog))
            return false;
        // The question is a window of its own, answered as it opens.
        QTimer::singleShot(0, dialog, [&question] {
            // Runs inside the event loop of the question, which is the active modal window by
            // then. If no question came up, text stays empty and the check after the dialog fails.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            question.text = box->text();
            box->button(QMessageBox::No)->click();
        });
        name->setCompleter(nullptr);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, first);
        // This call does not return until the question has been answered, which is why the timer
        // had to be started before it.
        QTest::keyClick(name, Qt::Key_Return);
        // After No the dialog must still be open for another name. It is then rejected here, since
        // the key press that opened it is waiting for it to close.
        const bool stayed = dialog->isVisible();
        dialog->reject();
        return stayed;
    });
    Press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(answers.Finished());
    QVERIFY2(question.text.contains(QStringLiteral("already exists")), qPrintable(question.text));
    // Compared byte for byte with the file as it was before the question.
    QCOMPARE(FileBytes(first), before);
}

void PicturesIoTest::exportTakesTheExtensionOfTheTypeChosen()
{
    OpenBase({7, 8}, 0);
    ModalAnswers answers(mForm.get());
    answers.Do([this](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        auto* types =
            dialog ? dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) : nullptr;
        auto* name =
            dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!types || !name || !Activate(dialog))
            return false;
        // The type box stepped with the arrow keys, then the name typed.
        types->setFocus();
        // One step down moves from the PNG type to the bitmaps. The name typed afterwards has no
        // extension, so the type box alone decides between chosen.png and chosen.bmp.
        QTest::keyClick(types, Qt::Key_Down);
        name->setCompleter(nullptr);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, Path(QStringLiteral("chosen")));
        QTest::keyClick(name, Qt::Key_Return);
        // The lambda's result reports both that the arrow key reached the bitmap type and that the
        // name was accepted.
        return types->currentText() == QStringLiteral("Bitmaps (*.bmp)") && !dialog->isVisible();
    });
    Press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(answers.Finished());
    QImageReader reader(Path(QStringLiteral("chosen.bmp")));
    QCOMPARE(reader.format(), QByteArray("bmp"));
    // A bitmap is stored without loss, so the four greys must come back exactly as they do from a
    // PNG.
    QCOMPARE(LevelsShown(reader.read().convertToFormat(QImage::Format_RGB32), 1),
             mForm->Records().Record(0).PicData);
}

void PicturesIoTest::exportAllNamesFilesAsGlbtoolDoes()
{
    // The IDs try the five-digit padding at its ends: 0, the largest 16-bit value 65535, and two
    // shorter numbers between them.
    const std::vector<int> ids = {7, 300, 65535, 0};
    OpenBase(ids, 0);
    // A picture written from an image, so that its greys come from the codec.
    PutOnClipboard(ImageData(Encoded(Source(), "png"), QStringLiteral("image/png")));
    Press(Qt::Key_V);
    // The tool reads the base from the disk, so the pasted picture has to be saved first or the
    // two exports would start from different records.
    Press(Qt::Key_S);
    QVERIFY(QDir(mDir->path()).mkdir(QStringLiteral("window")));
    QVERIFY(QDir(mDir->path()).mkdir(QStringLiteral("tool")));

    ModalAnswers answers(mForm.get());
    DialogSeen seen;
    BoxSeen done;
    // Two answers in the order in which the windows open: the folder dialog, then the box that
    // reports how many pictures were written.
    answers.TypeFileName(Path(QStringLiteral("window")), &seen).PressOk(&done);
    mForm->ExportAllPictures1->trigger();
    QVERIFY(answers.Finished());
    QCOMPARE(seen.title, QStringLiteral("Export all pictures"));
    // It says what it writes, and when done how many files and where.
    QCOMPARE(seen.filters.size(), 1);
    QVERIFY2(seen.filters.front().startsWith(QStringLiteral("PNG pictures, one a record")),
             qPrintable(seen.filters.front()));
    QCOMPARE(done.title, QStringLiteral("Export all pictures"));
    QCOMPARE(done.text, QStringLiteral("4 pictures were written to %1.")
                            .arg(QDir::toNativeSeparators(Path(QStringLiteral("window")))));

    QProcess tool;
    // The path of the tool comes from the build as a macro. It exports the same base into a folder
    // of its own, so neither side can overwrite the other's files.
    tool.start(QStringLiteral(GLBTOOL_PATH),
               {QStringLiteral("export"), Path(QStringLiteral("base.bin")), Path("tool")});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);

    const QDir window(Path(QStringLiteral("window")));
    const QDir byTool(Path(QStringLiteral("tool")));
    const QStringList names = window.entryList(QDir::Files, QDir::Name);
    // Both lists are sorted by name, so equal lists mean the same set of files, and the loop below
    // can pair them by name.
    QCOMPARE(names, byTool.entryList(QDir::Files, QDir::Name));
    // The first number is the row counted from one, in three digits, and the second the ID in
    // five: row 1 with ID 300 becomes 002_ID00300.png.
    QCOMPARE(names, (QStringList{"001_ID00007.png", "002_ID00300.png", "003_ID65535.png",
                                 "004_ID00000.png"}));
    for (const QString& file : names) {
        QFile ours(window.filePath(file));
        QFile theirs(byTool.filePath(file));
        QVERIFY(ours.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly));
        // The whole files are compared, not just their pixels, so both programs must encode a
        // picture in the same way.
        QCOMPARE(ours.readAll(), theirs.readAll());
    }
    const QImage first(window.filePath(names.front()));
    QCOMPARE(LevelsShown(first.convertToFormat(QImage::Format_RGB32), 1),
             mForm->Records().Record(0).PicData);

    // Into the same folder again: one question for all the files there;
    // Cancel writes nothing, Replace writes them all.
    QFile::remove(window.filePath(names.back()));
    BoxSeen question;
    // Of the four files, 004_ID00000.png was removed just above, so the question has to speak of
    // three. The missing file also shows whether Cancel held back the names that were free.
    answers.TypeFileName(Path(QStringLiteral("window"))).Do([&question](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QAbstractButton* cancel = box ? box->button(QMessageBox::Cancel) : nullptr;
        if (!cancel)
            return false;
        question.text = box->text();
        cancel->click();
        return true;
    });
    mForm->ExportAllPictures1->trigger();
    QVERIFY(answers.Finished());
    QVERIFY2(question.text.startsWith(QStringLiteral("3 files of those names are in ")),
             qPrintable(question.text));
    QVERIFY(question.text.contains(names.front()));
    QVERIFY(!QFileInfo::exists(window.filePath(names.back())));
    answers.TypeFileName(Path(QStringLiteral("window"))).Do([](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        // The button is found by its text. If the window is no message box the list is empty,
        // nothing is clicked, and the lambda returns false.
        for (QAbstractButton* button : box ? box->buttons() : QList<QAbstractButton*>{})
            if (button->text() == QStringLiteral("&Replace"))
                button->click();
        return box && !box->isVisible();
    });
    // Queued after the answer to the question, for the box that reports the finished export.
    answers.PressOk();
    mForm->ExportAllPictures1->trigger();
    QVERIFY(answers.Finished());
    // The file removed earlier is back, so Replace wrote the missing name along with the three
    // existing ones.
    QVERIFY(QFileInfo::exists(window.filePath(names.back())));
}

void PicturesIoTest::aFailedExportSaysWhyAndWritesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason"); // a part of the box's text

    // One name fails for its extension, before a file could be written, and the other has a good
    // extension but a folder that does not exist. The second reason is the system's own text on a
    // line of its own.
    QTest::newRow("another extension") << "out.gif"
                                       << ".png or .bmp";
    QTest::newRow("a missing folder") << "missing/out.png"
                                      << "\nNo such file or directory";
}

void PicturesIoTest::aFailedExportSaysWhyAndWritesNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);

    OpenBase({7}, 0);
    ModalAnswers answers(mForm.get());
    BoxSeen box;
    answers.TypeFileName(Path(name)).PressOk(&box);
    // A name refused for its extension is offered again, to mend.
    DialogSeen again;
    // True for out.gif and false for missing/out.png. After the extension is refused the dialog
    // opens a second time, so that row needs one more answer, and a Cancel to end it.
    const bool refusedName = !name.endsWith(QStringLiteral(".png"));
    if (refusedName)
        answers.CancelDialog(&again);
    Press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(answers.Finished());
    // The name offered again is the one that was typed, without its folder.
    if (refusedName)
        QCOMPARE(again.startName, QFileInfo(name).fileName());
    QCOMPARE(box.title, QStringLiteral("GLB II"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    // The box shows the path with the separators of the platform, so the expected path is
    // converted before the search.
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(Path(name))), qPrintable(box.text));
    QVERIFY2(box.text.contains(reason), qPrintable(box.text));
    // Folders are listed too, so the test would notice if the export had created the missing one.
    // Only the base itself may be there.
    QCOMPARE(QDir(mDir->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("base.bin")});
}

// Supplies the main function that creates the application and runs the slots. The .moc file has to
// be included after it because the class with Q_OBJECT is declared in this source file and not in
// a header.
QTEST_MAIN(PicturesIoTest)
#include "picturesio_test.moc"
