// The picture editor's selection, driven as a user drives it: the selection
// tool dragged over the canvas, Ctrl+C, Ctrl+X and Ctrl+V through the system
// clipboard, a floating region moved by the mouse and the arrow keys and
// dropped by Enter, Esc or a click outside it, the picture commands on a
// selection, and undo of each. Each case compares the whole picture, so that
// a pixel changed anywhere else shows up.
#include "pictureeditordriver.h"
#include "windowtest.h"

#include "basedocument.h"
#include "editorchoices.h"
#include "picturecanvas.h"
#include "pictureconvert.h"
#include "picturedocument.h"
#include "pictureeditor.h"
#include "regionexchange.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

Q_DECLARE_METATYPE(PictureRegion)
Q_DECLARE_METATYPE(ConvertChoices)

namespace {

// Four rows of every level in a pattern no flip or shift leaves as it was.
PackedPicture Scrambled()
{
    PackedPicture picture{};
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            SetLevel(picture, x, y, (x * 7 + y * 3 + x * y) % 4);
    return picture;
}

// The region as rows of digits, for readable failures.
QStringList Rows(const PictureRegion& region)
{
    QStringList rows;
    for (int y = 0; y < region.height; ++y) {
        QString row;
        for (int x = 0; x < region.width; ++x)
            row += QChar(u'0' + region.LevelAt(x, y));
        rows << row;
    }
    return rows;
}

PictureRegion RegionOfRows(const QStringList& rows)
{
    PictureRegion region{int(rows.first().size()), int(rows.size()), {}};
    for (const QString& row : rows)
        for (const QChar digit : row)
            region.levels.push_back(std::uint8_t(digit.digitValue()));
    return region;
}

QAction* Action(const PictureEditor& editor, const char* name)
{
    return editor.findChild<QAction*>(QLatin1String(name));
}

// Selects the cells from one corner to the other with the selection tool.
void SelectCells(const PictureEditor& editor, QPoint from, QPoint to)
{
    Keys(QStringLiteral("S"));
    StrokeCells(editor, Qt::LeftButton, {from, to});
}

QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An image of greys, one a pixel, row by row.
QImage GreyImage(int width, const QList<int>& greys)
{
    QImage image(width, int(greys.size()) / width, QImage::Format_RGB32);
    for (int k = 0; k < greys.size(); ++k)
        image.setPixel(k % width, k / width, qRgb(greys[k], greys[k], greys[k]));
    return image;
}

// What the first row of screen pixels inside the top edge of cells shows on
// the canvas: empty when it is all white and colour, both of them; else what
// else it shows.
QString OutlineWrong(const PictureEditor& editor, const QRect& cells, QColor colour,
                     QColor background = Qt::white)
{
    const QImage shown = editor.Canvas()->grab().toImage();
    const qreal zoom = editor.Canvas()->Zoom() * shown.devicePixelRatio();
    const int y = qRound(cells.top() * zoom);
    bool white = false;
    bool dash = false;
    for (int x = qRound(cells.left() * zoom); x < qRound((cells.right() + 1) * zoom); ++x) {
        const QColor at = shown.pixelColor(x, y);
        white = white || at == background;
        dash = dash || at == colour;
        if (at != background && at != colour)
            return QStringLiteral("%1 at %2, %3").arg(at.name()).arg(x).arg(y);
    }
    return white && dash ? QString() : QStringLiteral("no dashes over white");
}

} // namespace

class PictureEditorSelectionTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void selectAndCopyBothFormats_data();
    void selectAndCopyBothFormats();
    void theSelectionIsDrawn();
    void cutTurnsTheSelectionWhiteAsOneStep();
    void pasteFloatsARegionWhereItIsSeen();
    void aFloatingRegionIsMovedAndDroppedAsOneStep_data();
    void aFloatingRegionIsMovedAndDroppedAsOneStep();
    void undoTakesBackAPasteStillFloating();
    void aSelectionDraggedIsLiftedAndMoved();
    void escLetsTheSelectionGoBeforeItCloses();
    void commandsActOnTheSelection_data();
    void commandsActOnTheSelection();
    void imagesArePastedThroughTheChoices_data();
    void imagesArePastedThroughTheChoices();
    void malformedClipboardDataIsRefused_data();
    void malformedClipboardDataIsRefused();
    void clipboardCommandsAreEnabledOnlyWhenTheyWouldAct();
};

void PictureEditorSelectionTest::init()
{
    ForgetEditorChoices();
    QGuiApplication::clipboard()->clear();
}

void PictureEditorSelectionTest::selectAndCopyBothFormats_data()
{
    QTest::addColumn<QPoint>("from"); // the cells the drag goes between
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("selected");

    QTest::newRow("down and right") << QPoint(2, 3) << QPoint(6, 5) << QRect(2, 3, 5, 3);
    QTest::newRow("up and left") << QPoint(6, 5) << QPoint(2, 3) << QRect(2, 3, 5, 3);
    QTest::newRow("one cell") << QPoint(9, 9) << QPoint(9, 9) << QRect(9, 9, 1, 1);
    QTest::newRow("one row, right to left") << QPoint(5, 0) << QPoint(4, 0) << QRect(4, 0, 2, 1);
    QTest::newRow("out past the bottom-right corner")
        << QPoint(45, 47) << QPoint(4000, 4000) << QRect(45, 47, 3, 3);
    QTest::newRow("out past the top-left corner")
        << QPoint(1, 2) << QPoint(-4000, -4000) << QRect(0, 0, 2, 3);
}

void PictureEditorSelectionTest::selectAndCopyBothFormats()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, selected);

    const auto editor = OpenEditor(Scrambled());
    QVERIFY(editor);
    SelectCells(*editor, from, to);
    QCOMPARE(editor->Document().Selection(), std::optional<QRect>(selected));
    QVERIFY(!editor->Document().Floats());
    Keys(QStringLiteral("Ctrl+C"));
    QCOMPARE(Rows(editor->Picture()), Rows(Scrambled())); // copying changes nothing

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    // The editor's own format: width, height, then a level a pixel.
    QByteArray own;
    own.append(char(selected.width())).append(char(selected.height()));
    for (int y = selected.top(); y <= selected.bottom(); ++y)
        for (int x = selected.left(); x <= selected.right(); ++x)
            own.append(char(LevelAt(Scrambled(), x, y)));
    QCOMPARE(data->data(QString::fromLatin1(kRegionMimeType)), own);
    // The PNG: the region's size, each pixel its level's exact grey.
    QImage png;
    QVERIFY(png.loadFromData(data->data(QStringLiteral("image/png")), "PNG"));
    QCOMPARE(png.size(), selected.size());
    const QRgb greys[] = {qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(192, 192, 192),
                          qRgb(255, 255, 255)};
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            QCOMPARE(png.pixel(x, y),
                     greys[LevelAt(Scrambled(), selected.left() + x, selected.top() + y)]);
}

void PictureEditorSelectionTest::theSelectionIsDrawn()
{
    // Dashes over white along its edge, in black while it is a rectangle of
    // the picture and in blue while it floats; on black, grey and white.
    for (int level : {0, 1, 3}) {
        ForgetEditorChoices();
        const auto editor = OpenEditor(Uniform(level));
        QVERIFY(editor);
        Keys(QStringLiteral("G"));            // no grid in the way
        SelectCells(*editor, {9, 8}, {3, 4}); // the cursor goes to the press, away from the edge
        QString wrong = OutlineWrong(*editor, {3, 4, 7, 5}, Qt::black);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        Keys(QStringLiteral("Ctrl+C Esc"));
        // Let go: the picture alone, its level along that edge.
        const QColor shown(ToQRgb(GreyLevelColour(level)));
        QVERIFY(OutlineWrong(*editor, {3, 4, 7, 5}, shown, shown).isEmpty());
        Keys(QStringLiteral("Ctrl+V"));
        wrong = OutlineWrong(*editor, {0, 0, 7, 5}, QColor(0, 80, 220));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // The canvas says so to a screen reader, counted from 1.
        QCOMPARE(AccessibleName(editor->Canvas()),
                 QStringLiteral("Cursor 10, 9: %1; floating 1, 1 to 7, 5")
                     .arg(QStringList{"Black", "Grey", "Silver", "White"}[level]));
    }

    // For the eye: a rectangle selected, copied and pasted, the copy floating.
    ForgetEditorChoices();
    const auto editor = OpenEditor(Face());
    QVERIFY(editor);
    SelectCells(*editor, {30, 35}, {10, 12});
    Keys(QStringLiteral("Ctrl+C Ctrl+V"));
    StrokeCells(*editor, Qt::LeftButton, {{10, 12}, {20, 20}});
    editor->grab().save(QDir(QStringLiteral(SCREENSHOT_FOLDER))
                            .filePath(QStringLiteral("glintbook-pictureeditor-selection.png")));
}

void PictureEditorSelectionTest::cutTurnsTheSelectionWhiteAsOneStep()
{
    // Inside the face: no pixel cut is white already, so each one shows.
    const std::vector<std::uint8_t> levels = RegionOf(Face(), {10, 20, 4, 2}).levels;
    QVERIFY(std::find(levels.begin(), levels.end(), kLevelWhite) == levels.end());
    const auto editor = OpenEditor(Face());
    QVERIFY(editor);
    SelectCells(*editor, {10, 20}, {13, 21});
    Keys(QStringLiteral("Ctrl+X"));
    PackedPicture cut = Face();
    for (int y = 20; y <= 21; ++y)
        for (int x = 10; x <= 13; ++x)
            SetLevel(cut, x, y, kLevelWhite);
    QCOMPARE(Rows(editor->Picture()), Rows(cut));
    const QString wrong = ShownWrongly(*editor);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // What was cut is on the clipboard.
    const std::optional<PictureRegion> copied =
        RegionFromBytes(QGuiApplication::clipboard()->mimeData()->data(kRegionMimeType));
    QVERIFY(copied);
    QCOMPARE(Rows(*copied), Rows(RegionOf(Face(), {10, 20, 4, 2})));
    QCOMPARE(Action(*editor, "undo")->text(), QStringLiteral("Undo Cut"));
    Keys(QStringLiteral("Ctrl+Z"));
    QCOMPARE(Rows(editor->Picture()), Rows(Face()));
    Keys(QStringLiteral("Ctrl+Y"));
    QCOMPARE(Rows(editor->Picture()), Rows(cut));
}

void PictureEditorSelectionTest::pasteFloatsARegionWhereItIsSeen()
{
    const auto editor = OpenEditor(Uniform(3));
    QVERIFY(editor);
    const PictureRegion region = RegionOfRows({"012", "321"});
    PutOnClipboard(RegionMimeData(region));

    // With the whole canvas in view: at the top-left cell.
    Keys(QStringLiteral("Ctrl+V"));
    QVERIFY(editor->Document().Floats());
    QCOMPARE(editor->Tool(), PictureTool::Select); // to move it at once
    QCOMPARE(Rows(editor->Picture()), Rows(Drawn({"012", "321"})));
    QString wrong = ShownWrongly(*editor);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    Keys(QStringLiteral("Return"));
    QVERIFY(editor->isVisible()); // Enter dropped it, and applied nothing
    QVERIFY(!editor->Document().Selection());

    // At the top-left of a selection, whatever its size.
    SelectCells(*editor, {30, 40}, {30, 40});
    Keys(QStringLiteral("Ctrl+V Return"));
    PackedPicture expected = Drawn({"012", "321"}, {30, 40}, Drawn({"012", "321"}));
    QCOMPARE(Rows(editor->Picture()), Rows(expected));

    // Scrolled, at the first cell at least half in view.
    for (int k = 0; k < 10; ++k)
        Keys(QStringLiteral("+"));
    QCOMPARE(editor->Canvas()->Zoom(), 24);
    editor->resize(600, 500);
    QScrollArea* scroll = editor->findChild<QScrollArea*>();
    QTRY_VERIFY(scroll->horizontalScrollBar()->maximum() > 500);
    scroll->horizontalScrollBar()->setValue(24 * 20 + 13); // cell 20 more than half hidden
    scroll->verticalScrollBar()->setValue(24 * 7 + 11);    // cell 7 less than half
    Keys(QStringLiteral("Ctrl+V Return"));
    expected = Drawn({"012", "321"}, {21, 7}, expected);
    QCOMPARE(Rows(editor->Picture()), Rows(expected));
    // Cells pasted past the bottom-right edge are left out.
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    SelectCells(*editor, {47, 49}, {47, 49});
    Keys(QStringLiteral("Ctrl+V Return"));
    expected = Drawn({"0"}, {47, 49}, expected);
    QCOMPARE(Rows(editor->Picture()), Rows(expected));
}

void PictureEditorSelectionTest::aFloatingRegionIsMovedAndDroppedAsOneStep_data()
{
    QTest::addColumn<QString>("moves"); // "drag" from cell (1, 0) to (4, 6), or keys
    QTest::addColumn<QString>("drop");  // keys, or "click" outside it
    QTest::addColumn<PackedPicture>("expected");

    const QStringList pasted = {"012", "321"};
    QTest::newRow("dragged, dropped by Enter") << "drag"
                                               << "Return" << Drawn(pasted, {3, 6});
    QTest::newRow("dragged, dropped by Enter on the keypad") << "drag"
                                                             << "Enter" << Drawn(pasted, {3, 6});
    QTest::newRow("dragged, dropped by Esc") << "drag"
                                             << "Esc" << Drawn(pasted, {3, 6});
    QTest::newRow("dragged, dropped by a click outside") << "drag"
                                                         << "click" << Drawn(pasted, {3, 6});
    QTest::newRow("dragged, dropped by another tool") << "drag"
                                                      << "P" << Drawn(pasted, {3, 6});
    QTest::newRow("by the arrow keys") << "Right Right Down Down Down Left"
                                       << "Return" << Drawn(pasted, {1, 3});
    QTest::newRow("dragged, then by the arrow keys") << "drag Up Right"
                                                     << "Return" << Drawn(pasted, {4, 5});
    QTest::newRow("past the left edge: clipped") << "Left Left Down"
                                                 << "Return" << Drawn({"2", "1"}, {0, 1});
    QTest::newRow("as far right as it goes: one column stays")
        << QStringLiteral("Right ").repeated(60) << "Return" << Drawn({"0", "3"}, {47, 0});
    QTest::newRow("as far down as it goes: one row stays")
        << QStringLiteral("Down ").repeated(60) << "Return" << Drawn({"012"}, {0, 49});
    QTest::newRow("flipped while it floats") << "Right H"
                                             << "Return" << Drawn({"210", "123"}, {1, 0});
}

void PictureEditorSelectionTest::aFloatingRegionIsMovedAndDroppedAsOneStep()
{
    QFETCH(QString, moves);
    QFETCH(QString, drop);
    QFETCH(PackedPicture, expected);

    const auto editor = OpenEditor(Uniform(3));
    QVERIFY(editor);
    PutOnClipboard(RegionMimeData(RegionOfRows({"012", "321"})));
    Keys(QStringLiteral("Ctrl+V"));
    for (const QString& move : moves.split(u' ', Qt::SkipEmptyParts)) {
        if (move == QStringLiteral("drag"))
            StrokeCells(*editor, Qt::LeftButton, {{1, 0}, {2, 2}, {4, 6}});
        else
            Keys(move);
    }
    // The keyboard cursor stayed where it was: the arrows moved the region.
    if (!moves.startsWith(QStringLiteral("drag")))
        QCOMPARE(editor->Canvas()->CursorCell(), QPoint(0, 0));
    QVERIFY(editor->Document().Floats());
    if (drop == QStringLiteral("click"))
        StrokeCells(*editor, Qt::LeftButton, {{30, 30}});
    else
        Keys(drop);
    QVERIFY(editor->isVisible());
    QVERIFY(!editor->Document().Floats());
    QVERIFY(!editor->Document().Selection()); // the click outside selected nothing
    QCOMPARE(Rows(editor->Picture()), Rows(expected));
    const QString wrong = ShownWrongly(*editor);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // One step, the paste's: one undo takes it all back, one redo gives it again.
    QCOMPARE(editor->Document().History().count(), 1);
    QCOMPARE(Action(*editor, "undo")->text(), QStringLiteral("Undo Paste"));
    Keys(QStringLiteral("Ctrl+Z"));
    QCOMPARE(Rows(editor->Picture()), Rows(Uniform(3)));
    Keys(QStringLiteral("Ctrl+Y"));
    QCOMPARE(Rows(editor->Picture()), Rows(expected));
}

void PictureEditorSelectionTest::undoTakesBackAPasteStillFloating()
{
    const auto editor = OpenEditor(Drawn({"0"}, {20, 20}));
    QVERIFY(editor);
    PutOnClipboard(RegionMimeData(RegionOfRows({"11", "11"})));
    Keys(QStringLiteral("Ctrl+V Right"));
    QCOMPARE(Action(*editor, "undo")->text(), QStringLiteral("Undo Paste"));
    Keys(QStringLiteral("Ctrl+Z"));
    QVERIFY(!editor->Document().Floats());
    QCOMPARE(Rows(editor->Picture()), Rows(Drawn({"0"}, {20, 20})));
    Keys(QStringLiteral("Ctrl+Y"));
    QCOMPARE(Rows(editor->Picture()), Rows(Drawn({"11", "11"}, {1, 0}, Drawn({"0"}, {20, 20}))));
}

void PictureEditorSelectionTest::aSelectionDraggedIsLiftedAndMoved()
{
    const PackedPicture start = Drawn({"01", "21"}, {5, 5});
    const auto editor = OpenEditor(start);
    QVERIFY(editor);
    SelectCells(*editor, {5, 5}, {6, 6});
    // A click inside lifts nothing.
    StrokeCells(*editor, Qt::LeftButton, {{6, 6}});
    QVERIFY(!editor->Document().Floats());
    QCOMPARE(editor->Document().History().count(), 0);
    // A drag takes the pixels along and leaves white behind, as one step.
    StrokeCells(*editor, Qt::LeftButton, {{5, 6}, {7, 7}, {8, 9}});
    QVERIFY(editor->Document().Floats());
    Keys(QStringLiteral("Return"));
    const PackedPicture moved = Drawn({"01", "21"}, {8, 8});
    QCOMPARE(Rows(editor->Picture()), Rows(moved));
    QCOMPARE(Action(*editor, "undo")->text(), QStringLiteral("Undo Move selection"));
    Keys(QStringLiteral("Ctrl+Z"));
    QCOMPARE(Rows(editor->Picture()), Rows(start));
    // Lifted and put back where it was: no step.
    SelectCells(*editor, {5, 5}, {6, 6});
    StrokeCells(*editor, Qt::LeftButton, {{5, 5}, {9, 9}, {5, 5}});
    Keys(QStringLiteral("Esc"));
    QCOMPARE(Rows(editor->Picture()), Rows(start));
    QVERIFY(!Action(*editor, "undo")->isEnabled());
}

void PictureEditorSelectionTest::escLetsTheSelectionGoBeforeItCloses()
{
    const auto editor = OpenEditor(Uniform(3));
    QVERIFY(editor);
    Keys(QStringLiteral("Ctrl+A"));
    QCOMPARE(editor->Document().Selection(), std::optional<QRect>(QRect(0, 0, 48, 50)));
    Keys(QStringLiteral("Esc"));
    QVERIFY(editor->isVisible());
    QVERIFY(!editor->Document().Selection());
    Keys(QStringLiteral("Esc")); // nothing selected, nothing changed: it closes
    QVERIFY(!editor->isVisible());
    QCOMPARE(editor->result(), int(QDialog::Rejected));
}

void PictureEditorSelectionTest::commandsActOnTheSelection_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("selection"); // "none", "rectangle" or "floating"
    QTest::addColumn<PackedPicture>("expected");

    // A 3 x 2 block at (4, 4) in white and a black pixel at the top-left;
    // the rectangle selected is that block, the floating region a copy of it
    // pasted over the top-left.
    const QStringList block = {"012", "123"};
    const PackedPicture start = Drawn({"0"}, {}, Drawn(block, {4, 4}));
    const auto both = [&](const QStringList& rows) { return Drawn(rows, {4, 4}, start); };
    const auto pasted = [&](const QStringList& rows) { return Drawn(rows, {}, start); };
    const struct {
        const char* key;
        QStringList rows;
        const char* name;
    } commands[] = {
        {"H", {"210", "321"}, "flip horizontally"},
        {"V", {"123", "012"}, "flip vertically"},
        {"Shift+Left", {"120", "231"}, "shift left"},
        {"Shift+Right", {"201", "312"}, "shift right"},
        {"Shift+Up", {"123", "012"}, "shift up"},
        {"Shift+Down", {"123", "012"}, "shift down"},
        {"Ctrl+I", {"321", "210"}, "invert"},
        {"Ctrl+Del", {"333", "333"}, "clear"},
    };
    for (const auto& command : commands) {
        QTest::addRow("%s on a rectangle", command.name)
            << command.key << "rectangle" << both(command.rows);
        QTest::addRow("%s on a floating region", command.name)
            << command.key << "floating" << pasted(command.rows);
    }
    QTest::newRow("flip horizontally on the whole picture")
        << "H"
        << "none" << Drawn({"0"}, {47, 0}, Drawn({"210", "321"}, {41, 4}));
    QTest::newRow("shift left on the whole picture")
        << "Shift+Left"
        << "none" << Drawn({"0"}, {47, 0}, Drawn(block, {3, 4}));
    QTest::newRow("invert on the whole picture")
        << "Ctrl+I"
        << "none" << Drawn({"3"}, {}, Drawn({"321", "210"}, {4, 4}, Uniform(0)));
}

void PictureEditorSelectionTest::commandsActOnTheSelection()
{
    QFETCH(QString, key);
    QFETCH(QString, selection);
    QFETCH(PackedPicture, expected);

    const PackedPicture start = Drawn({"0"}, {}, Drawn({"012", "123"}, {4, 4}));
    const auto editor = OpenEditor(start);
    QVERIFY(editor);
    if (selection != QStringLiteral("none"))
        SelectCells(*editor, {4, 4}, {6, 5});
    if (selection == QStringLiteral("floating"))
        Keys(QStringLiteral("Ctrl+C Esc Ctrl+V"));
    Keys(key);
    // A floating region is dropped to be seen as it lands.
    if (selection == QStringLiteral("floating"))
        Keys(QStringLiteral("Return"));
    QCOMPARE(Rows(editor->Picture()), Rows(expected));
    QCOMPARE(editor->Document().History().count(), 1);
    Keys(QStringLiteral("Ctrl+Z"));
    QCOMPARE(Rows(editor->Picture()), Rows(start));
}

void PictureEditorSelectionTest::imagesArePastedThroughTheChoices_data()
{
    QTest::addColumn<QString>("type"); // "png", "bmp" or "decoded" (by the platform)
    QTest::addColumn<QImage>("image");
    QTest::addColumn<ConvertChoices>("choices");
    QTest::addColumn<PackedPicture>("expected"); // on white, pasted at the top-left

    const QImage small = GreyImage(4, {0, 128, 192, 255, 255, 192, 128, 0});
    ConvertChoices inverted;
    inverted.invert = true;
    ConvertChoices ordered;
    ordered.levels = ConvertChoices::Levels::Ordered;
    QTest::newRow("small, as a PNG, at its own size")
        << "png" << small << ConvertChoices{} << Drawn({"0123", "3210"});
    QTest::newRow("small, as a BMP")
        << "bmp" << small << ConvertChoices{} << Drawn({"0123", "3210"});
    QTest::newRow("small, decoded by the platform")
        << "decoded" << small << ConvertChoices{} << Drawn({"0123", "3210"});
    // Inverted, grey 128 is 127 and silver 192 is 63, nearest to grey and
    // black.
    QTest::newRow("small, inverted by the choices")
        << "png" << small << inverted << Drawn({"3100", "0013"});
    // Mid-grey 160 lies between grey and silver: the Bayer thresholds give
    // each level somewhere in a 4 x 4 block.
    const QImage flat = GreyImage(4, QList<int>(16, 160));
    const std::optional<PackedPicture> orderedWhole = ConvertPicture(flat, ordered);
    QTest::newRow("small, levels by the choices")
        << "png" << flat << ordered
        << Placed(Uniform(3), RegionOf(*orderedWhole, {0, 0, 4, 4}), {});
    // Larger than the picture: converted onto the whole of it.
    QImage large(96, 100, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            large.setPixel(x, y, qRgb(x * 2, y * 2, (x + y) % 256));
    ConvertChoices averaged;
    averaged.scale = ConvertChoices::Scale::Average;
    averaged.levels = ConvertChoices::Levels::Diffuse;
    QTest::newRow("larger, with the default choices")
        << "png" << large << ConvertChoices{} << *ConvertPicture(large, ConvertChoices{});
    QTest::newRow("larger, averaged and diffused")
        << "png" << large << averaged << *ConvertPicture(large, averaged);
    QTest::newRow("wider only") << "png" << large.copy(0, 0, 96, 10) << ConvertChoices{}
                                << *ConvertPicture(large.copy(0, 0, 96, 10), ConvertChoices{});
}

void PictureEditorSelectionTest::imagesArePastedThroughTheChoices()
{
    QFETCH(QString, type);
    QFETCH(QImage, image);
    QFETCH(ConvertChoices, choices);
    QFETCH(PackedPicture, expected);

    auto data = std::make_unique<QMimeData>();
    if (type == QStringLiteral("decoded")) {
        data->setImageData(image);
    } else {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, qPrintable(type.toUpper())));
        data->setData(QStringLiteral("image/") + type, bytes);
    }
    PutOnClipboard(std::move(data));
    const auto base = BaseOf({Uniform(3)});
    PictureEditor editor(*base, 0, choices, nullptr);
    editor.show();
    QVERIFY(Activate(&editor));
    Keys(QStringLiteral("Ctrl+V Return"));
    QCOMPARE(Rows(editor.Picture()), Rows(expected));
}

void PictureEditorSelectionTest::malformedClipboardDataIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("withPng"); // a good image beside them

    const auto region = [](int width, int height, int length, char level) {
        QByteArray bytes;
        bytes.append(char(width)).append(char(height));
        return bytes + QByteArray(length, level);
    };
    QTest::newRow("no bytes") << QByteArray() << false;
    QTest::newRow("a width alone") << QByteArray(1, 2) << false;
    QTest::newRow("a size alone") << region(2, 2, 0, 0) << false;
    QTest::newRow("one pixel short") << region(2, 3, 5, 0) << false;
    QTest::newRow("one pixel over") << region(2, 3, 7, 0) << false;
    QTest::newRow("width 0") << region(0, 3, 0, 0) << false;
    QTest::newRow("height 0") << region(3, 0, 0, 0) << false;
    QTest::newRow("wider than the picture") << region(49, 1, 49, 0) << false;
    QTest::newRow("taller than the picture") << region(1, 51, 51, 0) << false;
    QTest::newRow("the largest byte sizes") << region(255, 255, 255 * 255, 0) << false;
    QTest::newRow("a level of 4") << region(2, 1, 1, 0) + QByteArray(1, 4) << false;
    QTest::newRow("a level of 255") << region(1, 1, 1, char(0xFF)) << false;
    QTest::newRow("malformed beside a good image") << region(2, 2, 3, 0) << true;
}

void PictureEditorSelectionTest::malformedClipboardDataIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, withPng);

    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(kRegionMimeType), bytes);
    if (withPng)
        data->setData(QStringLiteral("image/png"), Png(GreyImage(1, {0})));
    PutOnClipboard(std::move(data));
    const auto editor = OpenEditor(Scrambled());
    QVERIFY(editor);
    QVERIFY(Action(*editor, "paste")->isEnabled()); // its type is Paste's
    Keys(QStringLiteral("Ctrl+V"));
    QVERIFY(!editor->Document().Selection());
    QCOMPARE(editor->Tool(), PictureTool::Pencil);
    QVERIFY(!Action(*editor, "undo")->isEnabled());
    QCOMPARE(Rows(editor->Picture()), Rows(Scrambled()));
    // The largest region that is well formed is taken.
    PutOnClipboard(RegionMimeData(RegionOf(Uniform(1), {0, 0, 48, 50})));
    Keys(QStringLiteral("Ctrl+V Return"));
    QCOMPARE(Rows(editor->Picture()), Rows(Uniform(1)));
}

void PictureEditorSelectionTest::clipboardCommandsAreEnabledOnlyWhenTheyWouldAct()
{
    const auto editor = OpenEditor(Uniform(3));
    QVERIFY(editor);
    const auto enabled = [&editor] {
        QStringList names;
        for (const char* name : {"cut", "copy", "paste", "selectAll", "dropSelection"})
            if (Action(*editor, name)->isEnabled())
                names << QLatin1String(name);
        return names;
    };
    QCOMPARE(enabled(), (QStringList{"selectAll"}));
    // Text is nothing to paste; an image is.
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    QCOMPARE(enabled(), (QStringList{"selectAll"}));
    auto image = std::make_unique<QMimeData>();
    image->setData(QStringLiteral("image/png"), Png(GreyImage(1, {0})));
    PutOnClipboard(std::move(image));
    QCOMPARE(enabled(), (QStringList{"paste", "selectAll"}));
    Keys(QStringLiteral("Ctrl+X Ctrl+C")); // nothing selected: nothing happens
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(),
             QStringList{QStringLiteral("image/png")});
    QCOMPARE(Rows(editor->Picture()), Rows(Uniform(3)));
    SelectCells(*editor, {1, 1}, {2, 2});
    QCOMPARE(enabled(), (QStringList{"cut", "copy", "paste", "selectAll", "dropSelection"}));
    Keys(QStringLiteral("Esc"));
    QCOMPARE(enabled(), (QStringList{"paste", "selectAll"}));
}

QTEST_MAIN(PictureEditorSelectionTest)
#include "pictureeditorselection_test.moc"
