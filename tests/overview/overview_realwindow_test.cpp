// The overview in the real program, in a real X window under Xvfb with the
// openbox window manager, driven through the X server as a user drives it
// (xdriver.h): opened from the main window with Ctrl+Shift+O, cells selected
// by click, Ctrl+click, Shift+click and a rubber band, deleted with Del and
// taken back with Ctrl+Z, moved with Ctrl+Down, a filter typed into its
// field. The overview is closed with the window manager's Alt+F4 and the base
// saved with Ctrl+S in the main window; the file read back shows what the
// commands did. It leaves a screenshot of the overview in the build folder.
#include "windowtest.h"
#include "xdriver.h"

#include "basefile.h"
#include "capacitypanel.h"
#include "lzodll.h"
#include "overviewgrid.h"
#include "overviewwindow.h"
#include "ownerdrawlist.h"
#include "recordfiltermodel.h"
#include "recordlistmodel.h"
#include "tform1.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <numeric>

namespace {

std::vector<int> Ids(int from, int to)
{
    std::vector<int> ids(std::size_t(to - from + 1));
    std::iota(ids.begin(), ids.end(), from);
    return ids;
}

// ids less those of the base's rows given.
std::vector<int> Without(std::vector<int> ids, std::vector<int> rows)
{
    std::sort(rows.rbegin(), rows.rend());
    for (const int row : rows)
        ids.erase(ids.begin() + row);
    return ids;
}

// A picture drawn as an outside image would be, then taken in as Change
// picture takes it in.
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

// The n-th of a set of varied pictures: letters and digits in the greys,
// stars, discs and stripes.
std::unique_ptr<TQLRecord> Varied(int id, int n)
{
    const QColor greys[] = {Qt::black, QColor(128, 128, 128), QColor(192, 192, 192), Qt::white};
    const QColor ink = greys[n % 3];
    const QColor paper = n % 5 == 4 ? Qt::black : greys[3 - n % 2];
    return DrawnRecord(id, [&](QPainter& p) {
        p.fillRect(0, 0, 96, 100, paper);
        switch (n % 4) {
        case 0: {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(78);
            font.setBold(true);
            p.setFont(font);
            p.setPen(paper == Qt::black ? Qt::white : ink);
            p.drawText(QRect(0, 0, 96, 100), Qt::AlignCenter, QString(QChar(u'A' + (n * 7) % 26)));
            break;
        }
        case 1: {
            QPainterPath star;
            const int points = 5 + n % 3;
            for (int i = 0; i < 2 * points; ++i) {
                const double radius = i % 2 ? 18 : 44;
                const double angle = M_PI / 2 + i * M_PI / points;
                const QPointF at(48 + radius * std::cos(angle), 52 - radius * std::sin(angle));
                i ? star.lineTo(at) : star.moveTo(at);
            }
            star.closeSubpath();
            p.fillPath(star, greys[1 + n % 2]);
            p.setPen(QPen(paper == Qt::black ? Qt::white : Qt::black, 4));
            p.drawPath(star);
            break;
        }
        case 2: {
            QRadialGradient light(QPointF(34 + n % 3 * 6, 36), 54);
            light.setColorAt(0, Qt::white);
            light.setColorAt(1, Qt::black);
            p.setBrush(light);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(10, 12, 76, 76));
            break;
        }
        default:
            for (int band = 0; band < 6; ++band)
                p.fillRect(band * 16, 0, 16, 100, greys[(band + n) % 4]);
            p.setPen(QPen(Qt::black, 3));
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(22, 24, 52, 52), 10, 10);
            p.setFont(QFont(QStringLiteral("DejaVu Sans"), 22, QFont::Bold));
            p.drawText(QRect(22, 24, 52, 52), Qt::AlignCenter, QString::number(n));
        }
    });
}

// Grey noise, which hardly compresses: records that fill the base.
std::unique_ptr<TQLRecord> Noise(int id, QRandomGenerator& random)
{
    auto record = std::make_unique<TQLRecord>();
    MakeBlankRecord(*record);
    record->ID = std::uint16_t(id);
    for (auto& byte : record->PicData)
        byte = std::uint8_t(random.bounded(256));
    return record;
}

// The overview's showcase: 24 varied pictures with IDs 1 to 24, then noise
// with IDs from 1000 enough to fill the base, written to path; then 16 more
// varied pictures with IDs 25 to 40 to add, of which the last six or more do
// not fit and are left out. No file holds records left out, so those are
// added once the base is open.
bool WriteShowcaseBase(const QString& path, std::vector<RecordContent>& added)
{
    BlockList blockIDs = {3, 14, 27};
    for (int fill = 60; fill < 200; ++fill) {
        RecordVector records;
        for (int n = 0; n < 24; ++n)
            records.Append(Varied(n + 1, n));
        QRandomGenerator random(7);
        for (int i = 0; i < fill; ++i)
            records.Append(Noise(1000 + i, random));
        RecordVector saved;
        for (int row = 0; row < records.Count(); ++row)
            saved.Append(std::make_unique<TQLRecord>(records.Record(row)));
        added.clear();
        for (int n = 24; n < 40; ++n) {
            records.Append(Varied(n + 1, n));
            added.push_back(ContentOf(records.Record(records.Count() - 1)));
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        SaveReport report;
        if (!SaveBase(buffer, records, blockIDs, &report))
            return false;
        if (report.leftOut >= 6) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && SaveBase(file, saved, blockIDs);
        }
    }
    return false;
}

} // namespace

class OverviewRealWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cellsSelectedByClicksAndABandDeletedAndTakenBack();
    void cellsMovedDownAndFoundByATypedFilter();
    void screenshotOfTheOverview();

private:
    QString Path(const QString& name) const { return mDir.filePath(name); }
    // The base of pattern records with IDs 1 to 40 opened, its first row
    // clicked; its path in base.
    void OpenFortyRecords(const QString& name, QString& base);
    // Ctrl+Shift+O in the main window; the overview once it is active.
    OverviewWindow* OpenOverview();
    // Alt+F4 on the overview, Ctrl+S in the main window; the file read back.
    ReadBack CloseAndSave(const QString& base);
    bool ClickCell(int row, const QString& held = {});

    TForm1* mForm = nullptr;
    QTemporaryDir mDir;
};

void OverviewRealWindowTest::initTestCase()
{
    mForm = ActiveMainWindow();
    QVERIFY2(mForm, "the main window is not shown active on an X display");
    QVERIFY(mDir.isValid());
}

// After a test that failed with the overview open, the next starts from the
// main window all the same.
void OverviewRealWindowTest::cleanup()
{
    OverviewWindow* overview = mForm->Overview();
    if (!overview || overview->isHidden())
        return;
    overview->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(overview->isActiveWindow(), kXPatience);
    QVERIFY(XKeys(QStringLiteral("alt+F4")));
    QTRY_VERIFY_WITH_TIMEOUT(mForm->isActiveWindow(), kXPatience);
}

void OverviewRealWindowTest::OpenFortyRecords(const QString& name, QString& base)
{
    base = Path(name);
    QVERIFY(WriteBase(base, Ids(1, 40)));
    mForm->OpenFile(base);
    QCOMPARE(RowIDs(*mForm), Ids(1, 40));
    // Shown from its first row, whatever the base before showed.
    OwnerDrawList* list = mForm->LBQuillon;
    QTRY_VERIFY(list->viewport()->rect().contains(list->ItemRect(0)));
    QVERIFY(XClick(list->viewport(), list->ItemRect(0).center()));
    QTRY_COMPARE_WITH_TIMEOUT(list->ItemIndex(), 0, kXPatience);
}

OverviewWindow* OverviewRealWindowTest::OpenOverview()
{
    if (!XKeys(QStringLiteral("ctrl+shift+o")))
        return nullptr;
    const auto active = [this] { return mForm->Overview() && mForm->Overview()->isActiveWindow(); };
    if (!QTest::qWaitFor(active, kXPatience))
        return nullptr;
    return mForm->Overview();
}

ReadBack OverviewRealWindowTest::CloseAndSave(const QString& base)
{
    const auto unsaved = [this] {
        return mForm->CapacityPanel1->Lines().contains(QStringLiteral("Unsaved changes"));
    };
    if (!XKeys(QStringLiteral("alt+F4")) ||
        !QTest::qWaitFor([this] { return mForm->Overview()->isHidden(); }, kXPatience) ||
        !QTest::qWaitFor([this] { return mForm->isActiveWindow(); }, kXPatience) ||
        !XKeys(QStringLiteral("ctrl+s")) ||
        !QTest::qWaitFor([&] { return !unsaved(); }, kXPatience))
        return {};
    return ReadBase(base);
}

bool OverviewRealWindowTest::ClickCell(int row, const QString& held)
{
    OverviewGrid* grid = mForm->Overview()->Grid();
    const QPoint at = CellRect(grid, row).center();
    return held.isEmpty() ? XClick(grid->viewport(), at)
                          : XClickHolding(grid->viewport(), at, held);
}

void OverviewRealWindowTest::cellsSelectedByClicksAndABandDeletedAndTakenBack()
{
    QString base;
    OpenFortyRecords(QStringLiteral("deleted.bin"), base);
    if (QTest::currentTestFailed())
        return;
    const ReadBack before = ReadBase(base);
    OverviewWindow* overview = OpenOverview();
    QVERIFY(overview);
    OverviewGrid* grid = overview->Grid();
    OwnerDrawList* list = mForm->LBQuillon;

    // Click, Ctrl+click, Shift+click: one cell, another added, and the range
    // from it; the main window's row follows the current cell.
    QVERIFY(ClickCell(3));
    QTRY_COMPARE_WITH_TIMEOUT(grid->SelectedRows(), std::vector<int>{3}, kXPatience);
    QTRY_COMPARE_WITH_TIMEOUT(list->ItemIndex(), 3, kXPatience);
    QVERIFY(ClickCell(5, QStringLiteral("ctrl")));
    QTRY_COMPARE_WITH_TIMEOUT(grid->SelectedRows(), (std::vector<int>{3, 5}), kXPatience);
    QVERIFY(ClickCell(9, QStringLiteral("shift")));
    const std::vector<int> picked = {3, 5, 6, 7, 8, 9};
    QTRY_COMPARE_WITH_TIMEOUT(grid->SelectedRows(), picked, kXPatience);
    QTRY_COMPARE_WITH_TIMEOUT(list->ItemIndex(), 9, kXPatience);
    QVERIFY(XKeys(QStringLiteral("Delete")));
    const std::vector<int> afterDel = Without(Ids(1, 40), picked);
    QTRY_COMPARE_WITH_TIMEOUT(RowIDs(*mForm), afterDel, kXPatience);

    // A band dragged from the empty place below the last cell up to the
    // middle of the cell one row up and one column left: the two cells of
    // each of the two rows it crosses.
    const int last = int(afterDel.size()) - 1;
    const QRect lastCell = CellRect(grid, last);
    int perRow = 1;
    while (CellRect(grid, perRow).top() == CellRect(grid, 0).top())
        ++perRow;
    QVERIFY2(last % perRow >= 1, "the last cell is the first of its row");
    const QPoint from(lastCell.center().x(), lastCell.bottom() + lastCell.height() / 2);
    QVERIFY2(grid->viewport()->rect().contains(from) && !grid->indexAt(from).isValid(),
             "no room below the cells");
    const int corner = last - perRow - 1;
    QVERIFY(XDrag(grid->viewport(), from, CellRect(grid, corner).center()));
    const std::vector<int> banded = {corner, corner + 1, last - 1, last};
    QTRY_COMPARE_WITH_TIMEOUT(grid->SelectedRows(), banded, kXPatience);
    QVERIFY(XKeys(QStringLiteral("Delete")));
    const std::vector<int> afterBand = Without(afterDel, banded);
    QTRY_COMPARE_WITH_TIMEOUT(RowIDs(*mForm), afterBand, kXPatience);

    ReadBack saved = CloseAndSave(base);
    QVERIFY(saved.ok);
    QCOMPARE(saved.ids, afterBand);
    QCOMPARE(saved.pictures.front(), before.pictures.front());
    QCOMPARE(saved.pictures[3], before.pictures[4]);

    // Both deletions taken back in the overview.
    QVERIFY(OpenOverview());
    QVERIFY(XKeys(QStringLiteral("ctrl+z ctrl+z")));
    QTRY_COMPARE_WITH_TIMEOUT(RowIDs(*mForm), Ids(1, 40), kXPatience);
    saved = CloseAndSave(base);
    QVERIFY(saved.ok);
    QCOMPARE(saved.ids, before.ids);
    QCOMPARE(saved.pictures, before.pictures);
}

void OverviewRealWindowTest::cellsMovedDownAndFoundByATypedFilter()
{
    QString base;
    OpenFortyRecords(QStringLiteral("moved.bin"), base);
    if (QTest::currentTestFailed())
        return;
    const ReadBack before = ReadBase(base);
    OverviewWindow* overview = OpenOverview();
    QVERIFY(overview);
    OverviewGrid* grid = overview->Grid();
    OwnerDrawList* list = mForm->LBQuillon;

    // Rows 2 to 4 moved down one as a block, past the record below them.
    QVERIFY(ClickCell(2));
    QVERIFY(ClickCell(4, QStringLiteral("shift")));
    QTRY_COMPARE_WITH_TIMEOUT(grid->SelectedRows(), (std::vector<int>{2, 3, 4}), kXPatience);
    QVERIFY(XKeys(QStringLiteral("ctrl+Down")));
    std::vector<int> moved = Ids(1, 40);
    std::rotate(moved.begin() + 2, moved.begin() + 5, moved.begin() + 6);
    QTRY_COMPARE_WITH_TIMEOUT(RowIDs(*mForm), moved, kXPatience);
    // Still selected, the first of them current, there as in the main window.
    QCOMPARE(grid->SelectedRows(), (std::vector<int>{3, 4, 5}));
    QCOMPARE(grid->CurrentRow(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(list->ItemIndex(), 3, kXPatience);

    // The filter typed into its field: the count line follows each key, and
    // the cells shown are those of IDs 3 to 9, in the base's order.
    QLabel* count = overview->ShownCount();
    QCOMPARE(count->text(), QStringLiteral("Shows 40 of 40 records, 3 selected"));
    QLineEdit* filter = overview->FilterText();
    QVERIFY(XClick(filter, filter->rect().center()));
    QTRY_VERIFY_WITH_TIMEOUT(filter->hasFocus(), kXPatience);
    QVERIFY(XType(QStringLiteral("3")));
    // Of the three selected, ID 3's cell is the one shown, and the one that
    // stays selected.
    QTRY_COMPARE_WITH_TIMEOUT(count->text(), QStringLiteral("Shows 1 of 40 records, 1 selected"),
                              kXPatience);
    QVERIFY(XType(QStringLiteral("-9")));
    QTRY_COMPARE_WITH_TIMEOUT(count->text(), QStringLiteral("Shows 7 of 40 records, 1 selected"),
                              kXPatience);
    std::vector<int> shownIds;
    for (int cell = 0; cell < overview->Shown().rowCount(); ++cell)
        shownIds.push_back(moved[std::size_t(
            overview->Shown().mapToSource(overview->Shown().index(cell, 0)).row())]);
    QCOMPARE(shownIds, (std::vector<int>{6, 3, 4, 5, 7, 8, 9}));

    // The main window's row follows a cell clicked among those shown.
    QVERIFY(ClickCell(8));
    QTRY_COMPARE_WITH_TIMEOUT(list->ItemIndex(), 8, kXPatience);
    QCOMPARE(grid->SelectedRows(), std::vector<int>{8});

    // Emptied again, all show.
    QVERIFY(XKeys(QStringLiteral("ctrl+f BackSpace")));
    QTRY_COMPARE_WITH_TIMEOUT(count->text(), QStringLiteral("Shows 40 of 40 records, 1 selected"),
                              kXPatience);

    const ReadBack saved = CloseAndSave(base);
    QVERIFY(saved.ok);
    QCOMPARE(saved.ids, moved);
    std::vector<PackedPicture> pictures = before.pictures;
    std::rotate(pictures.begin() + 2, pictures.begin() + 5, pictures.begin() + 6);
    QCOMPARE(saved.pictures, pictures);
}

void OverviewRealWindowTest::screenshotOfTheOverview()
{
    const QString path = Path(QStringLiteral("showcase.bin"));
    std::vector<RecordContent> added;
    QVERIFY(WriteShowcaseBase(path, added));
    XFileDialogAnswer answer(path);
    QVERIFY(XKeys(QStringLiteral("ctrl+o")));
    QTRY_VERIFY_WITH_TIMEOUT(answer.Done(), kXPatience);
    QVERIFY(!answer.Failed());
    QTRY_COMPARE_WITH_TIMEOUT(mForm->windowTitle(), QStringLiteral("GlintbookII - showcase.bin"),
                              kXPatience);
    QTRY_VERIFY_WITH_TIMEOUT(mForm->isActiveWindow(), kXPatience);
    AddRecordContents(*mForm, added);
    OverviewWindow* overview = OpenOverview();
    QVERIFY(overview);

    // The varied pictures only, those left out at the end drawn apart; a few
    // of them selected.
    QLineEdit* filter = overview->FilterText();
    QVERIFY(XClick(filter, filter->rect().center()));
    QTRY_VERIFY_WITH_TIMEOUT(filter->hasFocus(), kXPatience);
    QVERIFY(XKeys(QStringLiteral("ctrl+a")));
    QVERIFY(XType(QStringLiteral("1-99")));
    QTRY_COMPARE_WITH_TIMEOUT(overview->Shown().rowCount(), 40, kXPatience);
    QVERIFY(mForm->Records().Layout().leftOut >= 6);
    const int firstShown = overview->Shown().mapToSource(overview->Shown().index(0, 0)).row();
    QVERIFY(ClickCell(firstShown + 9));
    QVERIFY(ClickCell(firstShown + 11, QStringLiteral("ctrl")));
    QVERIFY(ClickCell(firstShown + 12, QStringLiteral("ctrl")));
    QTRY_COMPARE_WITH_TIMEOUT(overview->Grid()->SelectedRows().size(), std::size_t(3), kXPatience);
    overview->Grid()->scrollToTop();

    XCatchUp();
    overview->repaint();
    const QImage shot = overview->screen()->grabWindow(overview->winId()).toImage();
    QCOMPARE(shot.size(), overview->size() * overview->devicePixelRatio());
    QVERIFY(shot.save(QStringLiteral(SCREENSHOT_PATH)));
    QVERIFY(XKeys(QStringLiteral("alt+F4")));
    QTRY_VERIFY_WITH_TIMEOUT(mForm->isActiveWindow(), kXPatience);

    // And the main window at the end of the list, where the rows left out
    // are drawn apart, the last one selected.
    OwnerDrawList* list = mForm->LBQuillon;
    const int last = mForm->Records().Count() - 1;
    // The row the overview left selected is in view.
    QVERIFY(XClick(list->viewport(), list->ItemRect(list->ItemIndex()).center()));
    QVERIFY(XKeys(QStringLiteral("End")));
    QTRY_COMPARE_WITH_TIMEOUT(list->ItemIndex(), last, kXPatience);
    const QString lines = mForm->CapacityPanel1->Lines().join(QLatin1Char('|'));
    QVERIFY2(
        lines.contains(
            QStringLiteral("Left out from row %1").arg(mForm->Records().Layout().firstLeftOut + 1)),
        qPrintable(lines));
    XCatchUp();
    mForm->repaint();
    QVERIFY(mForm->screen()
                ->grabWindow(mForm->winId())
                .toImage()
                .save(QStringLiteral(CAPACITY_SCREENSHOT_PATH)));
}

// The start-up check of this program: these tests, run inside it.
bool LzoLibraryUsable()
{
    return StartTestsInProgram([] {
        OverviewRealWindowTest test;
        return QTest::qExec(&test, QStringList{QStringLiteral("test_realwindow_overview")});
    });
}

#include "overview_realwindow_test.moc"
