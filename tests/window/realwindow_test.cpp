// The editor in a real X window, run under Xvfb with the openbox window
// manager: the real program start, linked with a start-up check that runs
// the library's own check and then these tests inside the running program.
// Keys and clicks go through the X server as a user's do (xdriver.h): file
// names are typed into the dialogs and accepted with Enter, rows clicked, IDs
// typed. A screenshot of the X window is checked pixel by pixel.
#include "windowtest.h"
#include "xdriver.h"

#include "basefile.h"
#include "capacitypanel.h"
#include "convertpane.h"
#include "flyingedit.h"
#include "lzodll.h"
#include "overviewwindow.h"
#include "ownerdrawlist.h"
#include "recordlistmodel.h"
#include "recordpreview.h"
#include "tform1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

namespace {

// A picture drawn as an outside image would be, then taken in through
// ImportPicture: scaled, greyed and reduced to the four levels.
std::unique_ptr<TQLRecord> DrawnRecord(int id, const std::function<void(QPainter&)>& draw)
{
    QImage image(96, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    auto record = std::make_unique<TQLRecord>();
    MakeBlankRecord(*record);
    record->ID = std::uint16_t(id);
    TBitmap source(image);
    ImportPicture(source, *record);
    return record;
}

void Glyph(QPainter& painter, const QString& text, QColor colour)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(80);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(0, 0, 96, 100), Qt::AlignCenter, text);
}

bool WriteShowcaseBase(const QString& path)
{
    RecordVector records;
    records.Append(DrawnRecord(7, [](QPainter& p) {
        QRadialGradient light(QPointF(38, 38), 50);
        light.setColorAt(0, Qt::white);
        light.setColorAt(1, Qt::black);
        p.setBrush(light);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(8, 10, 80, 80));
    }));
    records.Append(DrawnRecord(42, [](QPainter& p) { Glyph(p, QStringLiteral("Q"), Qt::black); }));
    records.Append(DrawnRecord(108, [](QPainter& p) {
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 ? 18 : 46;
            const double angle = M_PI / 2 + i * M_PI / 5;
            const QPointF point(48 + radius * std::cos(angle), 52 - radius * std::sin(angle));
            i ? star.lineTo(point) : star.moveTo(point);
        }
        star.closeSubpath();
        p.fillPath(star, QColor(128, 128, 128));
        p.setPen(QPen(Qt::black, 4));
        p.drawPath(star);
    }));
    records.Append(DrawnRecord(256, [](QPainter& p) {
        for (int band = 0; band < 4; ++band)
            p.fillRect(0, band * 25, 96, 25, QColor::fromHsv(0, 0, 255 - band * 85));
        Glyph(p, QStringLiteral("g"), Qt::white);
    }));
    records.Append(DrawnRecord(999, [](QPainter& p) {
        p.fillRect(0, 0, 96, 100, Qt::black);
        p.setBrush(QColor(192, 192, 192));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(14, 14, 68, 72), 14, 14);
        Glyph(p, QStringLiteral("L"), Qt::black);
    }));
    records.Append(DrawnRecord(1, [](QPainter& p) {
        QLinearGradient shade(0, 0, 96, 100);
        shade.setColorAt(0, Qt::black);
        shade.setColorAt(1, Qt::white);
        p.fillRect(0, 0, 96, 100, shade);
    }));
    BlockList blockIDs = {7, 42, 108, 999};
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && SaveBase(file, records, blockIDs);
}

// A shaded sphere on a soft background, as a photograph would have it.
QImage PhotoLike()
{
    QImage image(240, 250, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient back(0, 0, 0, 250);
    back.setColorAt(0, QColor(200, 200, 210));
    back.setColorAt(1, QColor(90, 90, 100));
    painter.fillRect(image.rect(), back);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient light(QPointF(95, 95), 130);
    light.setColorAt(0, Qt::white);
    light.setColorAt(1, QColor(20, 20, 20));
    painter.setBrush(light);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(30, 35, 180, 180));
    return image;
}

// In the Change picture dialog: the picture chosen in the list, then
// scale "average" and levels "diffuse" chosen with the keys; the screenshot,
// then Esc. What went wrong, empty when nothing did.
QString ChooseAndShoot(QFileDialog& dialog, const QString& picture)
{
    auto* pane = dialog.findChild<ConvertPane*>();
    // The list or the detail view, whichever the dialog shows.
    auto* files = dialog.findChild<QAbstractItemView*>(dialog.viewMode() == QFileDialog::Detail
                                                           ? QStringLiteral("treeView")
                                                           : QStringLiteral("listView"));
    auto* model = files ? qobject_cast<QFileSystemModel*>(files->model()) : nullptr;
    if (!model)
        return QStringLiteral("no file list");
    dialog.setDirectory(QFileInfo(picture).path());
    const auto place = [&] { return files->visualRect(model->index(picture)); };
    if (!QTest::qWaitFor([&] { return !place().isEmpty(); }, kXPatience))
        return QStringLiteral("the picture is not listed");
    // The one file in the folder: the cursor put on it with the keys.
    files->setFocus();
    if (!QTest::qWaitFor([files] { return files->hasFocus(); }, kXPatience) ||
        !XKeys(QStringLiteral("End")) ||
        !QTest::qWaitFor([&] { return pane->Converted().has_value(); }, kXPatience))
        return QStringLiteral("the picture under the cursor is not shown");
    for (const char* name : {"ConvertScale", "ConvertLevels"}) {
        auto* box = pane->findChild<QComboBox*>(QString::fromLatin1(name));
        box->setFocus();
        if (!QTest::qWaitFor([box] { return box->hasFocus(); }, kXPatience) ||
            !XKeys(QStringLiteral("Down")) ||
            !QTest::qWaitFor([box] { return box->currentIndex() == 1; }, kXPatience))
            return QString::fromLatin1(name) + QStringLiteral(" not changed");
    }
    // For the eye: whatever the choices changed painted before the shot.
    XCatchUp();
    dialog.repaint();
    const QImage shot = dialog.screen()->grabWindow(dialog.winId()).toImage();
    if (!shot.save(QStringLiteral(CHOICES_SCREENSHOT_PATH)))
        return QStringLiteral("screenshot not saved");
    if (!XKeys(QStringLiteral("Escape")) ||
        !QTest::qWaitFor([&] { return !dialog.isVisible(); }, kXPatience))
        return QStringLiteral("Esc did not close the dialog");
    return {};
}

// A picture of its own for each n: a gradient whose shade follows n, and a
// disc.
QImage Drawing(int n)
{
    QImage image(120 + 7 * n, 90 + 5 * n, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient shade(0, 0, image.width(), image.height() * (n % 3));
    shade.setColorAt(0, QColor::fromHsv(0, 0, 40 + (n * 37) % 200));
    shade.setColorAt(1, QColor::fromHsv(0, 0, 255 - (n * 53) % 200));
    painter.fillRect(image.rect(), shade);
    painter.setBrush(QColor::fromHsv(0, 0, (n * 71) % 256));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(20 + 9 * n, 30 + 4 * n), 15 + n, 12 + 2 * n);
    return image;
}

// The picture Change picture makes of image with the choices.
PackedPicture Imported(const QImage& image, const ConvertChoices& choices)
{
    TQLRecord record;
    MakeBlankRecord(record);
    TBitmap picture(image);
    ImportPicture(picture, record, choices);
    return record.PicData;
}

} // namespace

class RealWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void hintsStayUpForAMinute();
    void afterATypedFileNameTheWindowTakesClicksAndKeys_data();
    void afterATypedFileNameTheWindowTakesClicksAndKeys();
    void aPictureEditedByKeysAndTakenBack();
    void recordsMovedDuplicatedAndFoundByKeys();
    void aRecordCopiedAndPastedAsNewByKeys();
    void aPictureExportedThroughTheDialog();
    void aRowDraggedWithTheMouseMovesItsRecord();
    void picturesImportedByTypedNamesInTheOrderOfTheirNames();
    void screenshotOfChangePictureWithItsChoices();
    void screenshotOfTheWindowHoldingABase();
    void theFocusComesBackAfterAQuestionWithTheOverviewOpen();
    void unsavedWorkIsNotSetAsideWithoutAWord();

private:
    QString Path(const QString& name) const { return mDir.filePath(name); }

    TForm1* mForm = nullptr;
    QTemporaryDir mDir;
};

void RealWindowTest::initTestCase()
{
    mForm = ActiveMainWindow();
    QVERIFY2(mForm, "the main window is not shown active on an X display");
    QVERIFY(mDir.isValid());
}

void RealWindowTest::hintsStayUpForAMinute()
{
    QCOMPARE(mForm->LBQuillon->toolTipDuration(), 60000);
    QCOMPARE(mForm->LBBlockList->toolTipDuration(), 60000);
    QWidget* rows = mForm->LBBlockList->viewport();
    const QPoint at(30, 30);
    QHelpEvent rest(QEvent::ToolTip, at, rows->mapToGlobal(at));
    QApplication::sendEvent(rows, &rest);
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), kXPatience);
    QCOMPARE(QToolTip::text(), QStringLiteral("[Del] - clear; [0]..[9] or [Enter] - edit ID"));
    QToolTip::hideText();
}

void RealWindowTest::afterATypedFileNameTheWindowTakesClicksAndKeys_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Open...") << "Open...";
    QTest::newRow("Import old base...") << "Import old base...";
    QTest::newRow("Save As...") << "Save As...";
    QTest::newRow("Change picture") << "Change picture";
}

void RealWindowTest::afterATypedFileNameTheWindowTakesClicksAndKeys()
{
    QFETCH(QString, command);

    // A base of three records, the first one selected.
    const QString base = Path(QStringLiteral("three.bin"));
    QVERIFY(WriteBase(base, {7, 8, 9}));
    mForm->OpenFile(base);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 8, 9}));
    mForm->LBQuillon->SetItemIndex(0);
    mForm->LBQuillon->setFocus();

    // The command with its file name typed and Enter pressed, as a keyboard
    // user does it, faster than the dialog reads the folder.
    QString name;
    QString keys;
    if (command == QStringLiteral("Open...")) {
        name = base;
        keys = QStringLiteral("ctrl+o");
    } else if (command == QStringLiteral("Import old base...")) {
        name = Path(QStringLiteral("old.bin"));
        QVERIFY(WriteOldBase(name, {7, 8, 9}));
        keys = QStringLiteral("ctrl+i");
    } else if (command == QStringLiteral("Save As...")) {
        name = Path(QStringLiteral("saved-as.bin"));
        keys = QStringLiteral("ctrl+alt+s");
    } else {
        name = Path(QStringLiteral("black.png"));
        QImage black(4, 4, QImage::Format_RGB32);
        black.fill(Qt::black);
        QVERIFY(black.save(name));
    }
    XFileDialogAnswer answer(name);
    if (keys.isEmpty())
        QVERIFY(XClick(mForm->BtnChangePicture, mForm->BtnChangePicture->rect().center()));
    else
        QVERIFY(XKeys(keys));
    QTRY_VERIFY_WITH_TIMEOUT(answer.Done(), kXPatience);
    QVERIFY(!answer.Failed());
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), kXPatience);
    if (command == QStringLiteral("Save As..."))
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(name), kXPatience);
    if (command == QStringLiteral("Change picture"))
        QTRY_COMPARE_WITH_TIMEOUT(mForm->Records().Record(0).PicData, PackedPicture{}, kXPatience);
    QTRY_COMPARE_WITH_TIMEOUT(RowIDs(*mForm), (std::vector<int>{7, 8, 9}), kXPatience);
    QTRY_VERIFY_WITH_TIMEOUT(mForm->isActiveWindow(), kXPatience);

    // The very next click on a row selects it, and an ID typed there is
    // stored by Enter.
    OwnerDrawList* list = mForm->LBQuillon;
    QVERIFY(XClick(list->viewport(), list->ItemRect(2).center()));
    QTRY_COMPARE_WITH_TIMEOUT(list->ItemIndex(), 2, kXPatience);
    QVERIFY(XType(QStringLiteral("5")));
    QTRY_VERIFY_WITH_TIMEOUT(mForm->EdFlying->isVisible(), kXPatience);
    QVERIFY(XKeys(QStringLiteral("Return")));
    QTRY_COMPARE_WITH_TIMEOUT(RowIDs(*mForm), (std::vector<int>{7, 8, 5}), kXPatience);
    QVERIFY(mForm->EdFlying->isHidden());
}

void RealWindowTest::aPictureEditedByKeysAndTakenBack()
{
    const QString base = Path(QStringLiteral("edited.bin"));
    QVERIFY(WriteBase(base, {7, 8}));
    mForm->OpenFile(base);
    OwnerDrawList* list = mForm->LBQuillon;
    QVERIFY(XClick(list->viewport(), list->ItemRect(1).center()));
    QTRY_COMPARE_WITH_TIMEOUT(list->ItemIndex(), 1, kXPatience);
    const PackedPicture before = mForm->Records().Record(1).PicData;

    // Ctrl+E, then white at the top-left pixel and black one to the right
    // and one down, and Enter.
    XKeysAnswer answer(QStringLiteral("Edit picture - Row 2, ID 008"),
                       QStringLiteral("3 space Right Down 0 space Return"));
    QVERIFY(XKeys(QStringLiteral("ctrl+e")));
    QTRY_VERIFY_WITH_TIMEOUT(answer.Done(), kXPatience);
    QVERIFY(!answer.Failed());
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), kXPatience);
    QTRY_VERIFY_WITH_TIMEOUT(mForm->isActiveWindow(), kXPatience);
    const TQLRecord& record = mForm->Records().Record(1);
    QCOMPARE(LevelAt(record.PicData, 0, 0), 3);
    QCOMPARE(LevelAt(record.PicData, 1, 1), 0);
    QCOMPARE(record.Pixel(0, 0), clWhite);
    QCOMPARE(record.Pixel(1, 1), clBlack);

    QVERIFY(XKeys(QStringLiteral("ctrl+z")));
    QTRY_COMPARE_WITH_TIMEOUT(mForm->Records().Record(1).PicData, before, kXPatience);
    QVERIFY(XKeys(QStringLiteral("ctrl+y")));
    QTRY_COMPARE_WITH_TIMEOUT(LevelAt(mForm->Records().Record(1).PicData, 0, 0), 3, kXPatience);
}

void RealWindowTest::recordsMovedDuplicatedAndFoundByKeys()
{
    const QString base = Path(QStringLiteral("order.bin"));
    QVERIFY(WriteBase(base, {5, 3, 9, 3}));
    mForm->OpenFile(base);
    OwnerDrawList* list = mForm->LBQuillon;
    QVERIFY(XClick(list->viewport(), list->ItemRect(0).center()));
    QTRY_COMPARE_WITH_TIMEOUT(list->ItemIndex(), 0, kXPatience);

    QVERIFY(XKeys(QStringLiteral("ctrl+Down")));
    QTRY_COMPARE_WITH_TIMEOUT(RowIDs(*mForm), (std::vector<int>{3, 5, 9, 3}), kXPatience);
    QCOMPARE(list->ItemIndex(), 1);
    QVERIFY(XKeys(QStringLiteral("ctrl+d")));
    QTRY_COMPARE_WITH_TIMEOUT(RowIDs(*mForm), (std::vector<int>{3, 5, 5, 9, 3}), kXPatience);
    QCOMPARE(list->ItemIndex(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(
        mForm->CapacityPanel1->Lines().contains(QStringLiteral("Unsaved changes")), kXPatience);

    // Go to ID: the ID typed over the offered one, and Enter.
    XKeysAnswer answer(QStringLiteral("Go to ID"), QStringLiteral("ctrl+a 3 Return"));
    QVERIFY(XKeys(QStringLiteral("ctrl+g")));
    QTRY_VERIFY_WITH_TIMEOUT(answer.Done(), kXPatience);
    QVERIFY(!answer.Failed());
    QTRY_COMPARE_WITH_TIMEOUT(list->ItemIndex(), 4, kXPatience);
    QTRY_VERIFY_WITH_TIMEOUT(mForm->isActiveWindow(), kXPatience);

    QVERIFY(XKeys(QStringLiteral("ctrl+z ctrl+z")));
    QTRY_COMPARE_WITH_TIMEOUT(RowIDs(*mForm), (std::vector<int>{5, 3, 9, 3}), kXPatience);
    QTRY_VERIFY_WITH_TIMEOUT(
        !mForm->CapacityPanel1->Lines().contains(QStringLiteral("Unsaved changes")), kXPatience);
}

void RealWindowTest::aRecordCopiedAndPastedAsNewByKeys()
{
    const QString base = Path(QStringLiteral("copied.bin"));
    QVERIFY(WriteBase(base, {7, 8, 9}));
    mForm->OpenFile(base);
    OwnerDrawList* list = mForm->LBQuillon;
    QVERIFY(XClick(list->viewport(), list->ItemRect(1).center()));
    QTRY_COMPARE_WITH_TIMEOUT(list->ItemIndex(), 1, kXPatience);

    // Through the X clipboard: Ctrl+C on the second row, then Ctrl+Shift+V
    // on the first puts a copy in front of it.
    QVERIFY(XKeys(QStringLiteral("ctrl+c")));
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->mimeData()->hasFormat(
                                 QStringLiteral("application/x-glintbook-record")),
                             kXPatience);
    QVERIFY(XClick(list->viewport(), list->ItemRect(0).center()));
    QTRY_COMPARE_WITH_TIMEOUT(list->ItemIndex(), 0, kXPatience);
    QVERIFY(XKeys(QStringLiteral("ctrl+shift+v")));
    QTRY_COMPARE_WITH_TIMEOUT(RowIDs(*mForm), (std::vector<int>{8, 7, 8, 9}), kXPatience);
    QCOMPARE(mForm->Records().Record(0).PicData, mForm->Records().Record(2).PicData);
    QCOMPARE(list->ItemIndex(), 0);
    QVERIFY(XKeys(QStringLiteral("ctrl+z")));
    QTRY_COMPARE_WITH_TIMEOUT(RowIDs(*mForm), (std::vector<int>{7, 8, 9}), kXPatience);
}

void RealWindowTest::aPictureExportedThroughTheDialog()
{
    const QString base = Path(QStringLiteral("exported.bin"));
    QVERIFY(WriteBase(base, {7, 8}));
    mForm->OpenFile(base);
    OwnerDrawList* list = mForm->LBQuillon;
    QVERIFY(XClick(list->viewport(), list->ItemRect(1).center()));
    QTRY_COMPARE_WITH_TIMEOUT(list->ItemIndex(), 1, kXPatience);

    const QString name = Path(QStringLiteral("picture.bmp"));
    XFileDialogAnswer answer(name);
    QVERIFY(XKeys(QStringLiteral("ctrl+shift+e")));
    QTRY_VERIFY_WITH_TIMEOUT(answer.Done(), kXPatience);
    QVERIFY(!answer.Failed());
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), kXPatience);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(name), kXPatience);
    QTRY_VERIFY_WITH_TIMEOUT(mForm->isActiveWindow(), kXPatience);
    // A bitmap of the picture as the window draws it, at the scale the
    // dialog opens with.
    const QImage image(name, "BMP");
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
             mForm->Records().Record(1).Image().convertToFormat(QImage::Format_RGB32));
}

void RealWindowTest::aRowDraggedWithTheMouseMovesItsRecord()
{
    const QString base = Path(QStringLiteral("dragged.bin"));
    QVERIFY(WriteBase(base, {1, 2, 3, 4}));
    mForm->OpenFile(base);
    OwnerDrawList* list = mForm->LBQuillon;
    const PackedPicture moved = mForm->Records().Record(0).PicData;

    // The first row dropped on the lower half of the third.
    const QRect third = list->ItemRect(2);
    QVERIFY(XDrag(list->viewport(), list->ItemRect(0).center(),
                  QPoint(third.center().x(), third.top() + third.height() * 3 / 4)));
    QTRY_COMPARE_WITH_TIMEOUT(RowIDs(*mForm), (std::vector<int>{2, 3, 1, 4}), kXPatience);
    QCOMPARE(mForm->Records().Record(2).PicData, moved);
    QCOMPARE(list->ItemIndex(), 2);
    QCOMPARE(list->ShownDropMark(), OwnerDrawList::DropMark::None);
    QVERIFY(XKeys(QStringLiteral("ctrl+z")));
    QTRY_COMPARE_WITH_TIMEOUT(RowIDs(*mForm), (std::vector<int>{1, 2, 3, 4}), kXPatience);
    QCOMPARE(list->ItemIndex(), 0);
}

void RealWindowTest::picturesImportedByTypedNamesInTheOrderOfTheirNames()
{
    const QString base = Path(QStringLiteral("imported.bin"));
    QVERIFY(WriteBase(base, {7, 8, 9}));
    mForm->OpenFile(base);
    OwnerDrawList* list = mForm->LBQuillon;
    QVERIFY(XClick(list->viewport(), list->ItemRect(1).center()));
    QTRY_COMPARE_WITH_TIMEOUT(list->ItemIndex(), 1, kXPatience);

    // Three pictures and a file that is none, named as they are typed.
    QVERIFY(QDir(mDir.path()).mkdir(QStringLiteral("import")));
    const QStringList names = {"10.png", "broken.png", "2.png", "1.png"};
    QStringList quoted;
    for (int i = 0; i < names.size(); ++i) {
        const QString path = Path(QStringLiteral("import/") + names[i]);
        quoted << QLatin1Char('"') + path + QLatin1Char('"');
        if (names[i] == QStringLiteral("broken.png")) {
            QFile broken(path);
            QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("no picture") > 0);
        } else {
            QVERIFY(Drawing(i).save(path));
        }
    }

    // The refusal, read when it shows and closed with Enter.
    QString refusal;
    XModalAnswer refused(
        [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box)
                refusal = box->windowTitle() + QLatin1Char('|') + box->text();
            return box != nullptr;
        },
        [] { return XKeys(QStringLiteral("Return")); });
    XFileDialogAnswer answer(quoted.join(QLatin1Char(' ')));
    QVERIFY(XKeys(QStringLiteral("ctrl+shift+i")));
    QTRY_VERIFY_WITH_TIMEOUT(answer.Done(), kXPatience);
    QVERIFY(!answer.Failed());
    QTRY_VERIFY_WITH_TIMEOUT(refused.Done(), kXPatience);
    QVERIFY(!refused.Failed());
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), kXPatience);
    QTRY_VERIFY_WITH_TIMEOUT(mForm->isActiveWindow(), kXPatience);
    QVERIFY2(refusal.startsWith(QStringLiteral("Import pictures|1 file could not be imported:\n"
                                               "broken.png: ")),
             qPrintable(refusal));

    // In front of the selected record, by their names' numbers: 1, 2, 10.
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 0, 0, 0, 8, 9}));
    const ConvertChoices& choices = mForm->Choices();
    QCOMPARE(mForm->Records().Record(1).PicData, Imported(Drawing(3), choices));
    QCOMPARE(mForm->Records().Record(2).PicData, Imported(Drawing(2), choices));
    QCOMPARE(mForm->Records().Record(3).PicData, Imported(Drawing(0), choices));
    QCOMPARE(list->ItemIndex(), 1);
    QVERIFY(XKeys(QStringLiteral("ctrl+z")));
    QTRY_COMPARE_WITH_TIMEOUT(RowIDs(*mForm), (std::vector<int>{7, 8, 9}), kXPatience);
}

void RealWindowTest::screenshotOfChangePictureWithItsChoices()
{
    const QString base = Path(QStringLiteral("choices.bin"));
    QVERIFY(WriteBase(base, {7}));
    mForm->OpenFile(base);
    OwnerDrawList* list = mForm->LBQuillon;
    QVERIFY(XClick(list->viewport(), list->ItemRect(0).center()));
    QTRY_COMPARE_WITH_TIMEOUT(list->ItemIndex(), 0, kXPatience);
    QVERIFY(QDir(mDir.path()).mkdir(QStringLiteral("pictures")));
    const QString picture = Path(QStringLiteral("pictures/sphere.png"));
    QVERIFY(PhotoLike().save(picture));

    QString failed;
    // Ready once the dialog has put the focus in its name field, as it does
    // when it opens.
    XModalAnswer answer(
        [](QWidget* modal) {
            return modal->findChild<ConvertPane*>() &&
                   QApplication::focusWidget() ==
                       modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        },
        [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            failed = dialog ? ChooseAndShoot(*dialog, picture) : QStringLiteral("no file dialog");
            if (!failed.isEmpty() && dialog)
                dialog->reject();
            return failed.isEmpty();
        });
    QVERIFY(XClick(mForm->BtnChangePicture, mForm->BtnChangePicture->rect().center()));
    QTRY_VERIFY_WITH_TIMEOUT(answer.Done(), kXPatience);
    QVERIFY2(!answer.Failed(), qPrintable(failed));
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), kXPatience);
    QCOMPARE(mForm->Choices().scale, ConvertChoices::Scale::Average);
    QCOMPARE(mForm->Choices().levels, ConvertChoices::Levels::Diffuse);
    mForm->Choices() = ConvertChoices{};
    QTRY_VERIFY_WITH_TIMEOUT(mForm->isActiveWindow(), kXPatience);
}

void RealWindowTest::screenshotOfTheWindowHoldingABase()
{
    const QString path = mDir.filePath(QStringLiteral("showcase.bin"));
    QVERIFY(WriteShowcaseBase(path));
    XFileDialogAnswer answer(path);
    QVERIFY(XKeys(QStringLiteral("ctrl+o")));
    QTRY_VERIFY_WITH_TIMEOUT(answer.Done(), kXPatience);
    QTRY_COMPARE_WITH_TIMEOUT(mForm->windowTitle(), QStringLiteral("GlintbookII - showcase.bin"),
                              kXPatience);
    QCOMPARE(mForm->Records().Count(), 6);
    QVERIFY(XClick(mForm->LBQuillon->viewport(), mForm->LBQuillon->ItemRect(1).center()));
    QTRY_COMPARE_WITH_TIMEOUT(mForm->LBQuillon->ItemIndex(), 1, kXPatience);
    mForm->LBBlockList->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(mForm->LBBlockList->hasFocus(), kXPatience);

    // The window is centred on the screen and its client area is 490 x 371
    // below the menu.
    const QRect screen = mForm->screen()->availableGeometry();
    QVERIFY(qAbs(mForm->frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(mForm->frameGeometry().center().y() - screen.center().y()) <= 1);
    const QImage shot =
        mForm->screen()->grabWindow(mForm->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), QSize(490, mForm->menuWidget()->height() + 371));
    QVERIFY(shot.save(QStringLiteral(SCREENSHOT_PATH)));

    // Each record's picture at (5, 5) in its row; the selected one three times
    // enlarged in the preview.
    for (int row = 0; row < 5; ++row) {
        const QPoint at = mForm->LBQuillon->viewport()->mapTo(
            mForm, mForm->LBQuillon->ItemRect(row).topLeft() + QPoint(5, 5));
        QVERIFY2(Holds(shot,
                       mForm->Records().Record(row).Image().convertToFormat(QImage::Format_RGB32),
                       at),
                 qPrintable(QString::number(row)));
    }
    const QPoint preview = mForm->PaintBox1->mapTo(mForm, QPoint(0, 0));
    QVERIFY(Holds(shot, ThreeTimesEnlarged(mForm->Records().Record(1).Image()), preview));
}

void RealWindowTest::theFocusComesBackAfterAQuestionWithTheOverviewOpen()
{
    const QString base = Path(QStringLiteral("focus.bin"));
    QVERIFY(WriteBase(base, {7, 8}));
    mForm->OpenFile(base);
    OwnerDrawList* list = mForm->LBQuillon;
    QVERIFY(XKeys(QStringLiteral("ctrl+shift+o")));
    QTRY_VERIFY_WITH_TIMEOUT(mForm->Overview() && mForm->Overview()->isActiveWindow(), kXPatience);
    // Back in the main window, the overview open behind it (it covers most of
    // the screen, so the window is raised as the desktop's task switcher
    // would), and a row clicked.
    mForm->raise();
    mForm->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(mForm->isActiveWindow(), kXPatience);
    QVERIFY(XClick(list->viewport(), list->ItemRect(0).center()));
    QTRY_COMPARE_WITH_TIMEOUT(list->ItemIndex(), 0, kXPatience);
    QTRY_VERIFY_WITH_TIMEOUT(mForm->Overview()->isVisible(), kXPatience);

    // Export picture... over a file that is there: Qt's question, Yes.
    const QString there = Path(QStringLiteral("there.png"));
    QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(there));
    // The question opens inside the file dialog's Enter, so its answer waits
    // from the start.
    XModalAnswer replace(
        [](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; },
        [] { return XKeys(QStringLiteral("alt+y")); });
    XFileDialogAnswer answer(there);
    QVERIFY(XKeys(QStringLiteral("ctrl+shift+e")));
    QTRY_VERIFY_WITH_TIMEOUT(answer.Done(), kXPatience);
    QVERIFY(!answer.Failed());
    QTRY_VERIFY_WITH_TIMEOUT(replace.Done(), kXPatience);
    QVERIFY(!replace.Failed());
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), kXPatience);
    QTRY_COMPARE_WITH_TIMEOUT(QImage(there).size(), QSize(48, 50), kXPatience);
    // The keys are the main window's list's again, not the overview's.
    QTRY_VERIFY_WITH_TIMEOUT(mForm->isActiveWindow(), kXPatience);
    QCOMPARE(QApplication::focusWidget(), list);
    QVERIFY(XKeys(QStringLiteral("Down")));
    QTRY_COMPARE_WITH_TIMEOUT(list->ItemIndex(), 1, kXPatience);
    mForm->Overview()->close();
}

void RealWindowTest::unsavedWorkIsNotSetAsideWithoutAWord()
{
    const QString base = Path(QStringLiteral("asked.bin"));
    QVERIFY(WriteBase(base, {7, 8}));
    mForm->OpenFile(base);
    OwnerDrawList* list = mForm->LBQuillon;
    QVERIFY(XClick(list->viewport(), list->ItemRect(1).center()));
    QTRY_COMPARE_WITH_TIMEOUT(list->ItemIndex(), 1, kXPatience);
    QVERIFY(XKeys(QStringLiteral("Insert")));
    const std::vector<int> edited{7, 0, 8};
    QTRY_COMPARE_WITH_TIMEOUT(RowIDs(*mForm), edited, kXPatience);

    // Ctrl+N asks; Esc is Cancel, and nothing changes.
    XKeysAnswer cancel(QStringLiteral("GLB II"), QStringLiteral("Escape"));
    QVERIFY(XKeys(QStringLiteral("ctrl+n")));
    QTRY_VERIFY_WITH_TIMEOUT(cancel.Done(), kXPatience);
    QVERIFY(!cancel.Failed());
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), kXPatience);
    QCOMPARE(RowIDs(*mForm), edited);
    QTRY_VERIFY_WITH_TIMEOUT(mForm->isActiveWindow(), kXPatience);
    QCOMPARE(QApplication::focusWidget(), list);

    // Enter is Save: the base is written, then New goes on.
    XKeysAnswer save(QStringLiteral("GLB II"), QStringLiteral("Return"));
    QVERIFY(XKeys(QStringLiteral("ctrl+n")));
    QTRY_VERIFY_WITH_TIMEOUT(save.Done(), kXPatience);
    QVERIFY(!save.Failed());
    QTRY_COMPARE_WITH_TIMEOUT(mForm->Records().Count(), 0, kXPatience);
    QCOMPARE(ReadBase(base).ids, edited);
}

// The start-up check of this program: these tests, run inside it.
bool LzoLibraryUsable()
{
    return StartTestsInProgram([] {
        RealWindowTest test;
        return QTest::qExec(&test, QStringList{QStringLiteral("test_realwindow")});
    });
}

#include "realwindow_test.moc"
