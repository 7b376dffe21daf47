// Every picture the program draws, checked on the screen's own pixels at the
// screen scale the program runs with (QT_SCALE_FACTOR 1, 1.5 and 2: the same
// program is run three times). Each screen pixel of a picture must show
// exactly the grey of a picture pixel it covers, one of the four, never a
// blend of two. Drawn with smoothing (a painter's SmoothPixmapTransform), a
// scaled picture blurs at every edge between two greys; drawn by logical
// pixels on a screen scaled by 1.5, its pixels would fall on fractions of
// screen pixels.
//
// One table of cases, Cases(): each a thing that shows a picture, named, with
// a function that opens what it needs (kept in Opened until the case is
// checked) and says where the pictures are. A grid or a cursor frame drawn
// over a picture is no part of it and is left out. Each case starts from the
// picture editor's default choices.
#include "windowtest.h"

#include "testpictures.h"

#include "editorchoices.h"
#include "overviewgrid.h"
#include "overviewwindow.h"
#include "ownerdrawlist.h"
#include "picturecanvas.h"
#include "pictureeditor.h"
#include "previewbox.h"
#include "recordfiltermodel.h"
#include "recordpreview.h"
#include "tform1.h"

#include <QApplication>
#include <QBackingStore>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// A picture shown on the screen: the widget showing it, the picture's
// rectangle in the widget (logical pixels, of which the part the widget
// shows is checked), and the picture. Left out: the screen pixels within
// `edge` screen pixels of each picture pixel's left and top side, where a grid
// is drawn, and the whole of picture pixel `skipped`, which a frame covers.
struct ShownPicture {
    QString what;
    const QWidget* widget = nullptr;
    QRect area;
    PackedPicture picture{};
    int edge = 0;
    QPoint skipped{-1, -1};
};

// What a case opened, kept open until its pictures are checked.
struct Opened {
    std::vector<std::unique_ptr<QWidget>> windows;
};

using Case = std::function<std::vector<ShownPicture>(Opened& opened)>;

// Keys pressed into the focus widget, named as QKeySequence names them.
void Keys(const QString& keys)
{
    for (const QString& name : keys.split(u' ', Qt::SkipEmptyParts)) {
        const QKeyCombination key = QKeySequence::fromString(name)[0];
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    }
}

// A picture editor on the pattern, shown and active, after keys.
PictureEditor* OpenEditor(Opened& opened, const QString& keys)
{
    auto editor = std::make_unique<PictureEditor>(Pattern(), nullptr);
    PictureEditor* shown = editor.get();
    opened.windows.push_back(std::move(editor));
    shown->show();
    if (!Activate(shown))
        return nullptr;
    Keys(keys);
    return shown;
}

int GridWidth(const QWidget* widget)
{
    return std::max(1, int(widget->devicePixelRatioF()));
}

ShownPicture OnCanvas(const QString& what, const PictureEditor& editor, bool grid)
{
    const PictureCanvas* canvas = editor.Canvas();
    return {what,
            canvas,
            canvas->rect(),
            editor.Picture(),
            grid ? GridWidth(canvas) : 0,
            canvas->CursorCell()};
}

std::vector<ShownPicture> EditorCanvas(Opened& opened, const QString& keys, bool grid)
{
    const PictureEditor* editor = OpenEditor(opened, keys);
    if (!editor)
        return {};
    return {OnCanvas(QStringLiteral("the canvas"), *editor, grid)};
}

std::vector<ShownPicture> EditorPreviews(Opened& opened)
{
    const PictureEditor* editor = OpenEditor(opened, {});
    if (!editor)
        return {};
    std::vector<ShownPicture> shown;
    for (const PreviewBox* box : editor->findChildren<PreviewBox*>())
        shown.push_back({box->accessibleName(), box, box->rect(), editor->Picture()});
    return shown;
}

// The main window with three records of the pattern, the middle one
// selected, shown and active.
TForm1* OpenWindow(Opened& opened)
{
    auto form = std::make_unique<TForm1>();
    TForm1* shown = form.get();
    opened.windows.push_back(std::move(form));
    shown->show();
    if (!Activate(shown))
        return nullptr;
    shown->Base().InsertRecords(0, std::vector<RecordContent>(3, {7, Pattern()}),
                                QStringLiteral("Add"), {});
    ClickRow(shown->LBQuillon, 1);
    return shown;
}

std::vector<ShownPicture> RecordRows(Opened& opened)
{
    TForm1* form = OpenWindow(opened);
    if (!form)
        return {};
    std::vector<ShownPicture> shown;
    for (int row = 0; row < 3; ++row)
        shown.push_back({QStringLiteral("row %1").arg(row + 1), form->LBQuillon->viewport(),
                         QRect(form->LBQuillon->ItemRect(row).topLeft() + QPoint(5, 5),
                               QSize(kPictureWidth, kPictureHeight)),
                         Pattern()});
    return shown;
}

std::vector<ShownPicture> RecordPreview(Opened& opened)
{
    TForm1* form = OpenWindow(opened);
    if (!form)
        return {};
    return {{QStringLiteral("the preview"), form->PaintBox1, form->PaintBox1->rect(), Pattern()}};
}

// The overview's cells at a zoom (1 to 3): the picture inside each cell's
// frame, one pixel in from the frame's line, centred at the cell's top.
std::vector<ShownPicture> OverviewCells(Opened& opened, int zoom)
{
    TForm1* form = OpenWindow(opened);
    if (!form)
        return {};
    QTest::keyClick(form, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    OverviewWindow* overview = form->Overview();
    if (!overview || !Activate(overview))
        return {};
    for (int step = 2; step < zoom; ++step)
        overview->ZoomIn->trigger();
    for (int step = zoom; step < 2; ++step)
        overview->ZoomOut->trigger();
    OverviewGrid* grid = overview->Grid();
    std::vector<ShownPicture> shown;
    for (int row = 0; row < 3; ++row) {
        const QRect cell = grid->visualRect(overview->Shown().index(row, 0));
        const QSize size(kPictureWidth * zoom, kPictureHeight * zoom);
        const QPoint at(cell.left() + (cell.width() - size.width() - 2) / 2 + 1, cell.top() + 5);
        shown.push_back({QStringLiteral("cell %1 at %2x").arg(row + 1).arg(zoom), grid->viewport(),
                         QRect(at, size), Pattern()});
    }
    return shown;
}

const std::map<QString, Case>& Cases()
{
    static const std::map<QString, Case> cases = {
        {QStringLiteral("picture editor: the canvas with its grid"),
         [](Opened& opened) { return EditorCanvas(opened, {}, true); }},
        {QStringLiteral("picture editor: the canvas without the grid"),
         [](Opened& opened) { return EditorCanvas(opened, QStringLiteral("G"), false); }},
        {QStringLiteral("picture editor: the canvas zoomed in and scrolled to the far corner"),
         [](Opened& opened) {
             return EditorCanvas(opened,
                                 QStringLiteral("G + + + ") +
                                     QStringLiteral("Right ").repeated(47) +
                                     QStringLiteral("Down ").repeated(49),
                                 false);
         }},
        {QStringLiteral("picture editor: the previews"), EditorPreviews},
        {QStringLiteral("main window: the record rows"), RecordRows},
        {QStringLiteral("main window: the preview"), RecordPreview},
        {QStringLiteral("overview: the cells at 1x"),
         [](Opened& opened) { return OverviewCells(opened, 1); }},
        {QStringLiteral("overview: the cells at 2x"),
         [](Opened& opened) { return OverviewCells(opened, 2); }},
        {QStringLiteral("overview: the cells at 3x"),
         [](Opened& opened) { return OverviewCells(opened, 3); }},
    };
    return cases;
}

// The screen's pixels of window: the image the window is painted into and
// the platform puts on the screen. (The offscreen platform's own grab of a
// window stops at its size in logical pixels on a scaled screen.)
QImage ScreenPixels(QWidget* window)
{
    // Whatever the keys left queued has run, and the window is painted anew.
    QCoreApplication::processEvents();
    window->repaint();
    const auto* image = dynamic_cast<const QImage*>(window->backingStore()->paintDevice());
    return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
}

// The first of `pixels` device pixels showing the part of picture pixel
// `pixel` of `count`.
int FirstDevicePixel(int pixel, int count, int pixels)
{
    return (pixel * pixels + count - 1) / count;
}

QString Levels(const PackedPicture& picture, const QRect& pixels)
{
    QStringList levels;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            levels << QString::number(LevelAt(picture, x, y));
    return levels.join(QLatin1Char(' '));
}

// Whether colour is the grey of one of the picture's pixels.
bool OneOf(QRgb colour, const PackedPicture& picture, const QRect& pixels)
{
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (qRgb(qRed(colour), qGreen(colour), qBlue(colour)) ==
                ToQRgb(GreyLevelColour(LevelAt(picture, x, y))))
                return true;
    return false;
}

// The first screen pixel of shown that is not sharp; empty when all are.
QString NotSharp(const QImage& screen, const ShownPicture& shown)
{
    const QWidget* window = shown.widget->window();
    const qreal scale = window->devicePixelRatioF();
    const QPoint offset = shown.widget->mapTo(window, QPoint(0, 0));
    // The device pixels whose centres lie in the area, as DrawPicture draws.
    const QRectF area = QRectF(shown.area.translated(offset));
    const QPoint from(qRound(area.left() * scale), qRound(area.top() * scale));
    const QSize size(qRound(area.right() * scale) - from.x(),
                     qRound(area.bottom() * scale) - from.y());
    // The part of the area the widget shows, in device pixels: a screen pixel
    // only partly inside it may belong to a neighbour.
    const QRectF visible =
        QRectF((shown.widget->visibleRegion().boundingRect() & shown.area).translated(offset));
    const QRectF visibleOnScreen(visible.topLeft() * scale, visible.size() * scale);
    int checked = 0;
    for (int v = 0; v < size.height(); ++v)
        for (int u = 0; u < size.width(); ++u) {
            if (!visibleOnScreen.contains(QRectF(from + QPoint(u, v), QSizeF(1, 1))))
                continue;
            // The picture pixels this screen pixel covers, one or two each way.
            const QRect covered(
                QPoint(u * kPictureWidth / size.width(), v * kPictureHeight / size.height()),
                QPoint(((u + 1) * kPictureWidth - 1) / size.width(),
                       ((v + 1) * kPictureHeight - 1) / size.height()));
            const bool onFrame = covered.contains(shown.skipped);
            const bool onGrid =
                shown.edge > 0 &&
                (u < FirstDevicePixel(covered.right(), kPictureWidth, size.width()) + shown.edge ||
                 v < FirstDevicePixel(covered.bottom(), kPictureHeight, size.height()) +
                         shown.edge);
            if (onFrame || onGrid)
                continue;
            const QRgb colour = screen.pixel(from + QPoint(u, v));
            if (!OneOf(colour, shown.picture, covered))
                return QStringLiteral("%1: the screen pixel %2, %3 is #%4, but the picture "
                                      "pixels it covers (from %5, %6) have the levels %7")
                    .arg(shown.what)
                    .arg(from.x() + u)
                    .arg(from.y() + v)
                    .arg(colour & 0xffffff, 6, 16, QLatin1Char('0'))
                    .arg(covered.left())
                    .arg(covered.top())
                    .arg(Levels(shown.picture, covered));
            ++checked;
        }
    if (checked < kPictureWidth * kPictureHeight / 16)
        return QStringLiteral("%1: only %2 screen pixels to check").arg(shown.what).arg(checked);
    return {};
}

} // namespace

class SharpPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void everyScreenPixelIsOneOfTheFourGreys_data();
    void everyScreenPixelIsOneOfTheFourGreys();
};

void SharpPicturesTest::initTestCase()
{
    qInfo("screen scale %g", QGuiApplication::primaryScreen()->devicePixelRatio());
}

void SharpPicturesTest::init()
{
    // Each case from the editor's defaults, whatever ran before it.
    ForgetEditorChoices();
}

void SharpPicturesTest::everyScreenPixelIsOneOfTheFourGreys_data()
{
    QTest::addColumn<QString>("name");
    for (const auto& [name, run] : Cases())
        QTest::newRow(qPrintable(name)) << name;
}

void SharpPicturesTest::everyScreenPixelIsOneOfTheFourGreys()
{
    QFETCH(QString, name);
    Opened opened;
    const std::vector<ShownPicture> shown = Cases().at(name)(opened);
    QVERIFY2(!shown.empty(), "nothing was shown");
    for (const ShownPicture& picture : shown) {
        const QImage screen = ScreenPixels(const_cast<QWidget*>(picture.widget->window()));
        const QString fault = NotSharp(screen, picture);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
}

QTEST_MAIN(SharpPicturesTest)
#include "sharppictures_test.moc"
