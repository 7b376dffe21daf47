// Picture sheets in the real program, in a real X window under Xvfb with the
// openbox window manager, driven through the X server as a user drives it
// (tests/support/xdriver.h): File > Export sheet... by its keys, the layout
// typed into its form, the file named in the file dialog; the sheet edited
// as a paint program would (one cell painted over in colours); File > Import
// sheet... of it, the sheet zoomed with Ctrl+wheel, Replace pictures by its
// key; only that record changes, and Ctrl+Z takes it back. It leaves a
// screenshot of the Import sheet dialog in the build folder, after checking
// that the dialog fits the screen.
#include "windowtest.h"
#include "xdriver.h"

#include "basefile.h"
#include "lzodll.h"
#include "ownerdrawlist.h"
#include "recordlistmodel.h"
#include "sheetcells.h"
#include "sheetexportdialog.h"
#include "sheetfile.h"
#include "sheetimportdialog.h"
#include "sheetview.h"
#include "tform1.h"

#include <QApplication>
#include <QFile>
#include <QImageWriter>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Pictures drawn as outside images would be, then taken in as Change
// picture takes them in: a glyph on a shade, a different one each.
std::vector<RecordContent> DrawnRecords(int count)
{
    std::vector<RecordContent> records;
    for (int n = 0; n < count; ++n) {
        QImage image(96, 100, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient shade(0, 0, 96 * (n % 3), 100);
        shade.setColorAt(0, QColor::fromHsv(0, 0, 255 - (n * 40) % 160));
        shade.setColorAt(1, QColor::fromHsv(0, 0, 60 + (n * 70) % 120));
        painter.fillRect(image.rect(), shade);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(64);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(n % 2 ? Qt::white : Qt::black);
        painter.drawText(image.rect(), Qt::AlignCenter, QString(QChar(u"AQg7L&S%K?RZ"[n % 12])));
        painter.end();
        TQLRecord record;
        MakeBlankRecord(record);
        TBitmap source(image);
        ImportPicture(source, record);
        record.ID = std::uint16_t(100 + n * 7);
        records.push_back(ContentOf(record));
    }
    return records;
}

bool WriteRecords(const QString& path, const std::vector<RecordContent>& records)
{
    RecordVector list;
    for (const RecordContent& content : records) {
        auto record = std::make_unique<TQLRecord>();
        record->ID = content.id;
        record->PicData = content.picture;
        record->DrawPicDataWhenNeeded();
        list.Append(std::move(record));
    }
    BlockList blockIDs{};
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && SaveBase(file, list, blockIDs);
}

} // namespace

class SheetsRealWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void exportedEditedAndReplacedInTheRealProgram();

private:
    QString Path(const QString& name) const { return mDir.filePath(name); }

    TForm1* mForm = nullptr;
    QTemporaryDir mDir;
};

void SheetsRealWindowTest::initTestCase()
{
    mForm = ActiveMainWindow();
    QVERIFY2(mForm, "the main window is not shown active on an X display");
    QVERIFY(mDir.isValid());
}

void SheetsRealWindowTest::exportedEditedAndReplacedInTheRealProgram()
{
    const std::vector<RecordContent> records = DrawnRecords(12);
    const QString base = Path(QStringLiteral("drawn.bin"));
    QVERIFY(WriteRecords(base, records));
    mForm->OpenFile(base);
    QCOMPARE(Contents(*mForm), records);
    OwnerDrawList* list = mForm->LBQuillon;
    QVERIFY(XClick(list->viewport(), list->ItemRect(0).center()));
    QTRY_COMPARE_WITH_TIMEOUT(list->ItemIndex(), 0, kXPatience);

    // File > Export sheet... (Alt+F, H): scale 2 typed over the scale the
    // form starts in, Enter; the file named; the message taken in with Enter.
    const QString sheet = Path(QStringLiteral("drawn.png"));
    XModalAnswer form([](QWidget* modal) { return qobject_cast<SheetExportDialog*>(modal); },
                      [] {
                          return XKeys(QStringLiteral("ctrl+a")) && XType(QStringLiteral("2")) &&
                                 XKeys(QStringLiteral("Return"));
                      });
    XFileDialogAnswer named(sheet);
    // The message, titled as the form is.
    XModalAnswer written(
        [](QWidget* modal) {
            return qobject_cast<QMessageBox*>(modal) &&
                   modal->windowTitle() == QStringLiteral("Export sheet");
        },
        [] { return XKeys(QStringLiteral("Return")); });
    QVERIFY(XKeys(QStringLiteral("alt+f h")));
    QTRY_VERIFY_WITH_TIMEOUT(written.Done(), kXPatience);
    QVERIFY(form.Done() && named.Done());
    QVERIFY(!form.Failed() && !named.Failed() && !written.Failed());
    QTRY_VERIFY_WITH_TIMEOUT(mForm->isActiveWindow(), kXPatience);
    const std::optional<SheetInfo> info = ReadSheetInfoFile(sheet);
    QVERIFY(info && info->labels);
    const SheetLayout layout = info->labels->layout;
    QCOMPARE(layout.scale, 2);

    // In a paint program: the third cell painted over in colours; the text
    // chunks stay.
    const QImage exported(sheet);
    QImage edited = exported.convertToFormat(QImage::Format_ARGB32);
    for (const QString& key : exported.textKeys())
        edited.setText(key, exported.text(key));
    const SheetGrid grid = GridOf(layout);
    const QRect cell = CellRect(grid, FitGrid(edited.size(), grid), 2);
    {
        QPainter painter(&edited);
        QRadialGradient paint(cell.center(), cell.width() / 2);
        paint.setColorAt(0, QColor(250, 220, 40));
        paint.setColorAt(1, QColor(150, 20, 160));
        painter.fillRect(cell.adjusted(10, 12, -10, -12), paint);
    }
    const QString editedPath = Path(QStringLiteral("edited.png"));
    QVERIFY(QImageWriter(editedPath, "png").write(edited));
    std::vector<RecordContent> expected = records;
    expected[2].picture = SheetCells(edited, grid, mForm->Choices()).Cell(2).picture;
    QVERIFY(expected[2].picture != records[2].picture);

    // File > Import sheet... (Alt+F, T): the sheet zoomed in with Ctrl+wheel
    // over it, the dialog shot, Replace pictures (Alt+R).
    XFileDialogAnswer chosen(editedPath);
    int before = 0;
    int zoomed = 0;
    bool fits = false;
    QString shotPath;
    XModalAnswer imported(
        [](QWidget* modal) { return qobject_cast<SheetImportDialog*>(modal); },
        [&] {
            auto* dialog = qobject_cast<SheetImportDialog*>(QApplication::activeModalWidget());
            SheetView* view = dialog->View();
            // Within the screen, every control in the dialog; shot as it
            // opens, the whole sheet in view.
            const QRect screen = dialog->screen()->availableGeometry();
            fits = screen.contains(dialog->frameGeometry()) &&
                   dialog->rect().contains(dialog->ReplaceButton()->geometry().translated(
                       dialog->ReplaceButton()->parentWidget()->mapTo(dialog, QPoint(0, 0)))) &&
                   dialog->Note()->isHidden();
            XCatchUp();
            dialog->repaint();
            shotPath = QStringLiteral(SCREENSHOT_FOLDER "/glintbook-importsheet-scale%1.png")
                           .arg(qgetenv("QT_SCALE_FACTOR").isEmpty()
                                    ? QStringLiteral("1")
                                    : QString::fromLatin1(qgetenv("QT_SCALE_FACTOR")));
            if (!dialog->screen()->grabWindow(dialog->winId()).toImage().save(shotPath))
                return false;
            before = view->Zoom();
            if (!XClickHolding(view->viewport(), view->viewport()->rect().center(),
                               QStringLiteral("ctrl"), 4) ||
                !QTest::qWaitFor([&] { return view->Zoom() != before; }, kXPatience))
                return false;
            zoomed = view->Zoom();
            return XKeys(QStringLiteral("alt+r"));
        });
    QVERIFY(XKeys(QStringLiteral("alt+f t")));
    QTRY_VERIFY_WITH_TIMEOUT(imported.Done(), kXPatience);
    QVERIFY(chosen.Done() && !chosen.Failed());
    QVERIFY(!imported.Failed());
    QCOMPARE(zoomed, before + 1);
    QVERIFY2(fits, "the dialog does not fit the screen");
    QTRY_COMPARE_WITH_TIMEOUT(Contents(*mForm), expected, kXPatience);
    QCOMPARE(mForm->StatusBar1->currentMessage(),
             QStringLiteral("Replaced 1 picture; 11 cells unchanged"));

    // One step, which Ctrl+Z in the main window takes back.
    QTRY_VERIFY_WITH_TIMEOUT(mForm->isActiveWindow(), kXPatience);
    QVERIFY(XClick(list->viewport(), list->ItemRect(0).center()));
    QVERIFY(XKeys(QStringLiteral("ctrl+z")));
    QTRY_COMPARE_WITH_TIMEOUT(Contents(*mForm), records, kXPatience);
}

// The start-up check of this program: these tests, run inside it.
bool LzoLibraryUsable()
{
    return StartTestsInProgram([] {
        SheetsRealWindowTest test;
        return QTest::qExec(&test, QStringList{QStringLiteral("test_realwindow_sheets")});
    });
}

#include "sheets_realwindow_test.moc"
