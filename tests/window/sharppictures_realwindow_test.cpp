// Pictures sharp on a scaled screen, read back from a real X server: the real
// program under Xvfb with the openbox window manager, at the screen scale of
// QT_SCALE_FACTOR (registered at 2), its pictures read from the screen image
// the X server holds. Every screen pixel of a record's row, of the preview and
// of an overview cell must be the grey of the one picture pixel it shows:
// smoothing blends neighbours into other greys, and a picture placed by
// logical pixels lands a screen pixel off.
#include "windowtest.h"

#include "testpictures.h"
#include "xdriver.h"

#include "basefile.h"
#include "lzodll.h"
#include "overviewgrid.h"
#include "overviewwindow.h"
#include "ownerdrawlist.h"
#include "recordfiltermodel.h"
#include "recordlistmodel.h"
#include "recordpreview.h"
#include "tbitmap.h"
#include "tform1.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool WritePatternBase(const QString& path)
{
    RecordVector records;
    for (const int id : {7, 8, 9}) {
        auto record = std::make_unique<TQLRecord>();
        MakeBlankRecord(*record);
        record->ID = std::uint16_t(id);
        record->PicData = Pattern();
        records.Append(std::move(record));
    }
    BlockList blockIDs{};
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && SaveBase(file, records, blockIDs);
}

// What the X server shows of window, in the screen's own pixels. (A place
// on the screen in logical pixels is rounded when the window manager puts
// the window at an odd screen pixel; within the window it is exact.)
QImage Shown(QWidget* window)
{
    XCatchUp();
    return window->screen()
        ->grabWindow(window->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The first screen pixel of the picture shown in area of widget (logical
// pixels) that is not the grey of the picture pixel it shows; empty when
// none is.
QString Unsharp(const QImage& shown, const QString& what, const QWidget* widget, QRect area)
{
    const qreal scale = widget->devicePixelRatioF();
    const QPoint inWindow = widget->mapTo(widget->window(), area.topLeft());
    const QRect pixels(inWindow * scale, area.size() * scale);
    if (!shown.rect().contains(pixels))
        return what + QStringLiteral(": outside the window");
    const PackedPicture picture = Pattern();
    for (int v = 0; v < pixels.height(); ++v)
        for (int u = 0; u < pixels.width(); ++u) {
            const int x = u * kPictureWidth / pixels.width();
            const int y = v * kPictureHeight / pixels.height();
            const QRgb wanted = ToQRgb(GreyLevelColour(LevelAt(picture, x, y))) & 0xffffff;
            const QRgb seen = shown.pixel(pixels.topLeft() + QPoint(u, v)) & 0xffffff;
            if (seen != wanted)
                return QStringLiteral("%1: the screen pixel %2, %3 is #%4, not #%5 of the "
                                      "picture pixel %6, %7")
                    .arg(what)
                    .arg(pixels.left() + u)
                    .arg(pixels.top() + v)
                    .arg(seen, 6, 16, QLatin1Char('0'))
                    .arg(wanted, 6, 16, QLatin1Char('0'))
                    .arg(x)
                    .arg(y);
        }
    return {};
}

} // namespace

class SharpPicturesRealWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void rowsAndPreviewHoldOnlyTheirGreys();
    void overviewCellsHoldOnlyTheirGreys();

private:
    TForm1* mForm = nullptr;
    QTemporaryDir mDir;
};

void SharpPicturesRealWindowTest::initTestCase()
{
    qInfo("screen scale %g", QGuiApplication::primaryScreen()->devicePixelRatio());
    mForm = ActiveMainWindow();
    QVERIFY2(mForm, "the main window is not shown active on an X display");
    QVERIFY(mDir.isValid());
    const QString base = mDir.filePath(QStringLiteral("pattern.bin"));
    QVERIFY(WritePatternBase(base));
    mForm->OpenFile(base);
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 8, 9}));
    // The middle row clicked: its picture shows in the preview and its row
    // is drawn selected.
    OwnerDrawList* list = mForm->LBQuillon;
    QVERIFY(XClick(list->viewport(), list->ItemRect(1).center()));
    QTRY_COMPARE_WITH_TIMEOUT(list->ItemIndex(), 1, kXPatience);
}

void SharpPicturesRealWindowTest::rowsAndPreviewHoldOnlyTheirGreys()
{
    const QImage screen = Shown(mForm);
    QCOMPARE(screen.size(), mForm->size() * mForm->devicePixelRatio());
    OwnerDrawList* list = mForm->LBQuillon;
    for (int row = 0; row < 3; ++row) {
        const QRect area(list->ItemRect(row).topLeft() + QPoint(5, 5),
                         QSize(kPictureWidth, kPictureHeight));
        const QString fault =
            Unsharp(screen, QStringLiteral("row %1").arg(row + 1), list->viewport(), area);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    const QString fault =
        Unsharp(screen, QStringLiteral("the preview"), mForm->PaintBox1, mForm->PaintBox1->rect());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void SharpPicturesRealWindowTest::overviewCellsHoldOnlyTheirGreys()
{
    QVERIFY(XKeys(QStringLiteral("ctrl+shift+o")));
    QTRY_VERIFY_WITH_TIMEOUT(mForm->Overview() && mForm->Overview()->isActiveWindow(), kXPatience);
    OverviewWindow* overview = mForm->Overview();
    OverviewGrid* grid = overview->Grid();
    // Painted, the current cell's frame and all.
    QTRY_COMPARE_WITH_TIMEOUT(grid->CurrentRow(), 1, kXPatience);
    const QImage screen = Shown(overview);
    QCOMPARE(screen.size(), overview->size() * overview->devicePixelRatio());
    // At the zoom it opens with, each picture inside its frame's line,
    // centred at the cell's top.
    const QSize size(kPictureWidth * 2, kPictureHeight * 2);
    for (int row = 0; row < 3; ++row) {
        const QRect cell = CellRect(grid, row);
        const QPoint at(cell.left() + (cell.width() - size.width() - 2) / 2 + 1, cell.top() + 5);
        const QString fault = Unsharp(screen, QStringLiteral("cell %1").arg(row + 1),
                                      grid->viewport(), QRect(at, size));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    QVERIFY(XKeys(QStringLiteral("alt+F4")));
    QTRY_VERIFY_WITH_TIMEOUT(mForm->isActiveWindow(), kXPatience);
}

// The start-up check of this program: these tests, run inside it.
bool LzoLibraryUsable()
{
    return StartTestsInProgram([] {
        SharpPicturesRealWindowTest test;
        return QTest::qExec(&test, QStringList{QStringLiteral("test_realwindow_sharppictures")});
    });
}

#include "sharppictures_realwindow_test.moc"
