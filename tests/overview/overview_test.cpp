// The overview window: how it opens beside the main window, what its cells
// show at each zoom, how records are selected in it, how it and the main
// window follow each other, and how every change to the base shows in both.
// Driven through real keys, clicks and wheel turns; what the windows show is
// read from what they painted (OnScreen), not from a fresh rendering.
#include "windowtest.h"

#include "basebytes.h"
#include "overviewgrid.h"
#include "overviewwindow.h"
#include "ownerdrawlist.h"
#include "recordfiltermodel.h"
#include "recordlistmodel.h"
#include "tform1.h"
#include "veiledcopy.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <optional>

namespace {

// The picture of a record as a cell shows it: zoom times enlarged by whole
// pixels.
QImage Enlarged(const TQLRecord& record, int zoom)
{
    const QImage picture = record.Image().convertToFormat(QImage::Format_RGB32);
    return picture.scaled(picture.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Where in area of shown the image part is, searched pixel by pixel.
std::optional<QPoint> Find(const QImage& shown, const QImage& part, const QRect& area)
{
    for (int y = area.top(); y + part.height() <= area.bottom() + 1; ++y)
        for (int x = area.left(); x + part.width() <= area.right() + 1; ++x)
            if (Holds(shown, part, QPoint(x, y)))
                return QPoint(x, y);
    return std::nullopt;
}

// A line of a cell width wide with text written in its middle in font, as
// a cell writes its ID and row: colour on background, one line high. Its
// outer pixel on either side is left off, where the current cell's focus
// frame runs.
QImage Line(const QFont& font, int width, const QString& text, QColor colour, QColor background)
{
    QImage image(width, QFontMetrics(font).height(), QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(image.rect(), Qt::AlignHCenter | Qt::AlignTop, text);
    painter.end();
    return image.copy(1, 0, width - 2, image.height());
}

QString IdText(int id)
{
    return QString::asprintf("%3.3d", id);
}

// A turn of the wheel over the grid's cells, angle in eighths of a degree
// (120 a notch).
void Wheel(OverviewGrid* grid, int angle, Qt::KeyboardModifiers modifiers)
{
    const QPoint at = grid->viewport()->rect().center();
    QWheelEvent event(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, angle),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &event);
}

// The base rows of the cells in the grid's first line.
int Columns(OverviewGrid* grid, int count)
{
    const int top = CellRect(grid, 0).top();
    int columns = 0;
    while (columns < count && CellRect(grid, columns).top() == top)
        ++columns;
    return columns;
}

std::vector<int> Range(int first, int last)
{
    std::vector<int> rows;
    for (int row = first; row <= last; ++row)
        rows.push_back(row);
    return rows;
}

} // namespace

class OverviewTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void opensByKeysBesideTheMainWindow();
    void cellsReflowWhenTheWindowIsResized();
    void aCellShowsItsPictureFramedItsIdAndItsRow_data();
    void aCellShowsItsPictureFramedItsIdAndItsRow();
    void zoomFollowsCtrlWheelAndKeys_data();
    void zoomFollowsCtrlWheelAndKeys();
    void recordsASaveWouldLeaveOutAreDrawnApart();
    void leftOutCellsAreVeiledOnceNotAtEachPaint();
    void cellsAreNamedForAccessibility();
    void selectionAsInAFileManager_data();
    void selectionAsInAFileManager();
    void shiftArrowsExtendTheSelectionAlongTheCells();
    void keysMoveAlongTheCells_data();
    void keysMoveAlongTheCells();
    void aRubberBandSelectsTheCellsItCrosses();
    void theCurrentRecordIsTheMainWindowsSelectedOne();
    void everyChangeShowsInBothWindows_data();
    void everyChangeShowsInBothWindows();

private:
    // Records added to the empty base until a save leaves the last ones
    // out; the first row left out.
    int AddRecordsPastTheLimit();
    // The base of pattern records with these IDs, the overview opened on it.
    OverviewWindow* OpenWith(const std::vector<int>& ids);
    // Whether every shown cell of the grid holds its record's picture at
    // zoom, and the ID written under it; what is wrong, empty when nothing.
    QString GridShowsTheBase(OverviewGrid* grid, int zoom);
    // The same for the main window's rows.
    QString ListShowsTheBase();
    // How the overview's selected base rows and current row, and the one
    // row selected in the main window, differ from rows and current; empty
    // when they do not.
    QString SelectionDiffers(const std::vector<int>& rows, int current) const;

    OverviewWindow* mOverview = nullptr;
};

OverviewWindow* OverviewTest::OpenWith(const std::vector<int>& ids)
{
    AddRecords(*mForm, ids);
    mForm->LBQuillon->setFocus();
    mOverview = OpenOverview(*mForm);
    return mOverview;
}

QString OverviewTest::GridShowsTheBase(OverviewGrid* grid, int zoom)
{
    const RecordListModel& records = mForm->Records();
    if (grid->model()->rowCount() != records.Count())
        return QStringLiteral("%1 cells for %2 records")
            .arg(grid->model()->rowCount())
            .arg(records.Count());
    const QPalette& palette = grid->palette();
    for (int row = 0; row < records.Count(); ++row) {
        const QRect cell = CellRect(grid, row);
        const QImage shown = OnScreen(grid->viewport());
        const TQLRecord& record = records.Record(row);
        const QImage picture = Enlarged(record, zoom);
        const std::optional<QPoint> at = Find(shown, picture, cell);
        if (!at)
            return QStringLiteral("cell %1 does not hold its picture").arg(row);
        const bool selected = std::ranges::count(grid->SelectedRows(), row) > 0;
        const QImage id = Line(
            grid->font(), cell.width(), IdText(record.ID),
            palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text),
            palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base));
        const int below = at->y() + picture.height();
        if (!Find(shown, id, QRect(cell.left() + 1, below, id.width(), cell.bottom() + 1 - below)))
            return QStringLiteral("cell %1 does not show ID %2").arg(row).arg(IdText(record.ID));
    }
    return {};
}

QString OverviewTest::ListShowsTheBase()
{
    OwnerDrawList* list = mForm->LBQuillon;
    if (list->Count() != mForm->Records().Count())
        return QStringLiteral("the list has %1 rows").arg(list->Count());
    const QImage shown = Shown(list);
    for (int row = 0; row < list->Count(); ++row) {
        const QRect rect = list->ItemRect(row);
        if (!list->viewport()->rect().contains(rect))
            continue;
        const QImage picture =
            mForm->Records().Record(row).Image().convertToFormat(QImage::Format_RGB32);
        if (!Holds(shown, picture, rect.topLeft() + QPoint(5, 5)))
            return QStringLiteral("row %1 does not show its picture").arg(row);
    }
    return {};
}

QString OverviewTest::SelectionDiffers(const std::vector<int>& rows, int current) const
{
    OverviewGrid* grid = mOverview->Grid();
    QStringList selected;
    for (const int row : grid->SelectedRows())
        selected << QString::number(row);
    const QString seen = QStringLiteral("rows %1 selected, %2 current; %3 selected in the main "
                                        "window, %4 rows in all")
                             .arg(selected.join(QStringLiteral(", ")))
                             .arg(grid->CurrentRow())
                             .arg(mForm->LBQuillon->ItemIndex())
                             .arg(mForm->LBQuillon->selectionModel()->selectedIndexes().size());
    // The main window keeps one row selected: the overview's current one.
    const bool same =
        grid->SelectedRows() == rows && grid->CurrentRow() == current &&
        mForm->LBQuillon->ItemIndex() == current &&
        mForm->LBQuillon->selectionModel()->selectedIndexes().size() == (current < 0 ? 0 : 1);
    return same ? QString() : seen;
}

void OverviewTest::opensByKeysBesideTheMainWindow()
{
    const QString path = Path(QStringLiteral("seen.bin"));
    QVERIFY(WriteBase(path, {7, 8, 9}));
    mForm->OpenFile(path);
    mForm->LBQuillon->setFocus();
    QVERIFY(!mForm->Overview());
    OverviewWindow* overview = OpenOverview(*mForm);
    QVERIFY(overview);
    QVERIFY(overview->isWindow());
    QVERIFY(overview->isVisible());
    QCOMPARE(overview->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(overview->windowTitle(), QStringLiteral("Overview - GlintbookII - seen.bin"));
    QVERIFY(overview->Grid()->hasFocus());

    // A size that uses the screen, not the main window's.
    const QRect screen = overview->screen()->availableGeometry();
    QVERIFY2(overview->width() >= screen.width() * 3 / 4 &&
                 overview->height() >= screen.height() * 3 / 4,
             qPrintable(QStringLiteral("%1 x %2 on a screen of %3 x %4")
                            .arg(overview->width())
                            .arg(overview->height())
                            .arg(screen.width())
                            .arg(screen.height())));
    QVERIFY(screen.contains(overview->frameGeometry()));
    // Resizable by the user, down to well below that.
    QVERIFY(overview->minimumWidth() < 490 && overview->minimumHeight() < 371);
    QVERIFY(overview->maximumWidth() > screen.width());
    QVERIFY(!(overview->windowFlags() & Qt::MSWindowsFixedSizeDialogHint));
    overview->resize(500, 300);
    QCOMPARE(overview->size(), QSize(500, 300));

    // Non-modal: the main window takes clicks and keys while it is shown.
    QVERIFY(Activate(mForm.get()));
    ClickRow(mForm->LBQuillon, 2);
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 2);
    Press(Qt::Key_Delete, {});
    QCOMPARE(RowIDs(*mForm), (std::vector<int>{7, 8}));
    QVERIFY(overview->isVisible());

    // Ctrl+Shift+O again raises it; closed, it comes back the same window,
    // at the size the user gave it.
    QVERIFY(!overview->isActiveWindow());
    QCOMPARE(OpenOverview(*mForm), overview);
    Press(Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!overview->isVisible());
    mForm->LBQuillon->setFocus();
    QCOMPARE(OpenOverview(*mForm), overview);
    QCOMPARE(overview->size(), QSize(500, 300));

    // Its title follows the main window's.
    QVERIFY(Activate(mForm.get()));
    ModalAnswers answers(mForm.get());
    answers.TypeFileName(Path(QStringLiteral("renamed.bin")));
    Press(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(answers.Finished());
    QCOMPARE(mForm->windowTitle(), QStringLiteral("GlintbookII - renamed.bin"));
    QCOMPARE(overview->windowTitle(), QStringLiteral("Overview - GlintbookII - renamed.bin"));
    Press(Qt::Key_N);
    QCOMPARE(overview->windowTitle(), QStringLiteral("Overview - GlintbookII"));
}

void OverviewTest::cellsReflowWhenTheWindowIsResized()
{
    QVERIFY(OpenWith(Range(1, 40)));
    OverviewGrid* grid = mOverview->Grid();
    mOverview->resize(500, 500);
    QTRY_COMPARE(mOverview->size(), QSize(500, 500));
    const int narrow = Columns(grid, 40);
    mOverview->resize(1000, 500);
    QTRY_COMPARE(mOverview->size(), QSize(1000, 500));
    const int wide = Columns(grid, 40);
    QVERIFY2(narrow >= 2 && wide > narrow,
             qPrintable(QStringLiteral("%1 then %2 columns").arg(narrow).arg(wide)));
    // The cells fill the width, the room left shared out between them: no
    // more room right of the last cell than left of the first (but for what
    // the sharing rounds away), in row order from left to right, then line
    // by line.
    const int leftRoom = CellRect(grid, 0).left();
    const int rightRoom = grid->viewport()->width() - 1 - CellRect(grid, wide - 1).right();
    QVERIFY2(rightRoom >= 0 && rightRoom <= leftRoom + wide,
             qPrintable(QStringLiteral("%1 left, %2 right").arg(leftRoom).arg(rightRoom)));
    // The first cell out of that order, as the grid has laid them out once
    // it has followed the resize; -1 for none. Each cell is taken where it
    // lies among all the cells, as the grid scrolls to show it.
    const auto placed = [grid](int row) {
        return CellRect(grid, row).translated(0, grid->verticalScrollBar()->value());
    };
    const auto outOfOrder = [placed, wide] {
        for (int row = 1; row < 40; ++row) {
            const QRect before = placed(row - 1);
            const QRect cell = placed(row);
            if (row % wide == 0 ? cell.top() <= before.top() || cell.left() >= before.left()
                                : cell.top() != before.top() || cell.left() <= before.left())
                return row;
        }
        return -1;
    };
    QTRY_COMPARE(outOfOrder(), -1);
    QCOMPARE(GridShowsTheBase(grid, 2), QString());
}

void OverviewTest::aCellShowsItsPictureFramedItsIdAndItsRow_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<Qt::Key>("key"); // pressed to reach it from 2
    QTest::newRow("1x") << 1 << Qt::Key_Minus;
    QTest::newRow("2x") << 2 << Qt::Key_unknown;
    QTest::newRow("3x") << 3 << Qt::Key_Plus;
}

void OverviewTest::aCellShowsItsPictureFramedItsIdAndItsRow()
{
    QFETCH(int, zoom);
    QFETCH(Qt::Key, key);

    QVERIFY(OpenWith({7, 300, 42, 65535}));
    OverviewGrid* grid = mOverview->Grid();
    if (key != Qt::Key_unknown)
        Press(key);
    ClickCell(grid, 1);
    const QPalette& palette = grid->palette();
    const QImage shown = OnScreen(grid->viewport());
    for (const int row : {1, 2, 3}) {
        const bool selected = row == 1;
        const QColor background =
            palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base);
        const QColor ink =
            palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);
        const QRect cell = CellRect(grid, row);
        const TQLRecord& record = mForm->Records().Record(row);
        const QString where = QStringLiteral("row %1").arg(row);

        // The picture, zoom times enlarged by whole pixels, centred.
        const QImage picture = Enlarged(record, zoom);
        const std::optional<QPoint> at = Find(shown, picture, cell);
        QVERIFY2(at, qPrintable(where));
        const int left = at->x() - cell.left();
        const int right = cell.right() - (at->x() + picture.width() - 1);
        QVERIFY2(qAbs(left - right) <= 1, qPrintable(where));

        // A one-pixel frame round it, in one colour that is not the cell's.
        const QRect frame(*at - QPoint(1, 1), picture.size() + QSize(2, 2));
        const QRgb line = shown.pixel(frame.topLeft());
        QVERIFY2(line != background.rgb(), qPrintable(where));
        for (int x = frame.left(); x <= frame.right(); ++x)
            QVERIFY2(shown.pixel(x, frame.top()) == line && shown.pixel(x, frame.bottom()) == line,
                     qPrintable(where));
        for (int y = frame.top(); y <= frame.bottom(); ++y)
            QVERIFY2(shown.pixel(frame.left(), y) == line && shown.pixel(frame.right(), y) == line,
                     qPrintable(where));

        // Under it the ID as three digits at least, and under that the row
        // number counted from 1, each in the middle of the cell.
        const QRect under(cell.left() + 1, frame.bottom() + 1, cell.width() - 2,
                          cell.bottom() - frame.bottom());
        const QImage id = Line(grid->font(), cell.width(), IdText(record.ID), ink, background);
        const QImage number =
            Line(grid->font(), cell.width(), QStringLiteral("#%1").arg(row + 1), ink, background);
        const std::optional<QPoint> idAt = Find(shown, id, under);
        const std::optional<QPoint> numberAt = Find(shown, number, under);
        QVERIFY2(idAt && numberAt, qPrintable(where));
        QVERIFY2(numberAt->y() >= idAt->y() + id.height(), qPrintable(where));
    }
}

void OverviewTest::zoomFollowsCtrlWheelAndKeys_data()
{
    // Each input: "wheel N" Ctrl and the wheel turned by N eighths of a
    // degree, "scroll N" the wheel alone, or a key sequence.
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<int>("zoom");

    QTest::newRow("as it opens") << QStringList{} << 2;
    QTest::newRow("a notch up") << QStringList{"wheel 120"} << 3;
    QTest::newRow("held at 3") << QStringList{"wheel 120", "wheel 120", "wheel 240"} << 3;
    QTest::newRow("two notches down") << QStringList{"wheel -120", "wheel -120"} << 1;
    QTest::newRow("held at 1") << QStringList{"wheel -360", "wheel -120"} << 1;
    QTest::newRow("and back up") << QStringList{"wheel -360", "wheel 120"} << 2;
    QTest::newRow("three quarter notches") << QStringList{"wheel 30", "wheel 30", "wheel 30"} << 2;
    QTest::newRow("four quarter notches")
        << QStringList{"wheel 30", "wheel 30", "wheel 30", "wheel 30"} << 3;
    QTest::newRow("the wheel alone scrolls") << QStringList{"scroll 120", "scroll -240"} << 2;
    QTest::newRow("Ctrl++") << QStringList{"Ctrl++"} << 3;
    QTest::newRow("Ctrl+=") << QStringList{"Ctrl+="} << 3;
    QTest::newRow("Ctrl++ held at 3") << QStringList{"Ctrl++", "Ctrl++", "Ctrl++"} << 3;
    QTest::newRow("Ctrl+-") << QStringList{"Ctrl+-"} << 1;
    QTest::newRow("Ctrl+- held at 1") << QStringList{"Ctrl+-", "Ctrl+-", "Ctrl+-"} << 1;
    QTest::newRow("keys and wheel") << QStringList{"Ctrl+-", "wheel 240", "Ctrl+-"} << 2;
}

void OverviewTest::zoomFollowsCtrlWheelAndKeys()
{
    QFETCH(QStringList, inputs);
    QFETCH(int, zoom);

    QVERIFY(OpenWith(Range(1, 12)));
    OverviewGrid* grid = mOverview->Grid();
    for (const QString& input : inputs) {
        const QStringList parts = input.split(u' ');
        if (parts.front() == QStringLiteral("wheel"))
            Wheel(grid, parts.back().toInt(), Qt::ControlModifier);
        else if (parts.front() == QStringLiteral("scroll"))
            Wheel(grid, parts.back().toInt(), {});
        else
            TypeKeys(QStringLiteral("{%1}").arg(input));
    }
    QCOMPARE(GridShowsTheBase(grid, zoom), QString());
    // A cell's own size is as wide as the picture and its frame at least,
    // and no wider than they need to be for it and a margin; the grid gives
    // each at least that.
    const QSize cell = grid->CellSize();
    QVERIFY(cell.width() >= 48 * zoom + 2 && cell.width() < 48 * zoom + 2 + 48);
    QVERIFY(CellRect(grid, 0).width() >= cell.width());
    QCOMPARE(mOverview->ZoomIn->isEnabled(), zoom < 3);
    QCOMPARE(mOverview->ZoomOut->isEnabled(), zoom > 1);
}

int OverviewTest::AddRecordsPastTheLimit()
{
    // Pictures that hardly compress, then white ones that take a few bytes
    // each: a save leaves the last white ones out.
    std::vector<RecordContent> records;
    for (int i = 0; i < 105; ++i)
        records.push_back({std::uint16_t(i + 1), RandomPicture(unsigned(i + 1))});
    PackedPicture white;
    white.fill(0xFF);
    for (int i = 105; i < 350; ++i)
        records.push_back({std::uint16_t(i + 1), white});
    AddRecordContents(*mForm, records);
    return mForm->Records().Layout().firstLeftOut;
}

void OverviewTest::recordsASaveWouldLeaveOutAreDrawnApart()
{
    const int first = AddRecordsPastTheLimit();
    QVERIFY2(first > 110 && first < 340, qPrintable(QString::number(first)));
    mOverview = OpenOverview(*mForm);
    QVERIFY(mOverview);
    OverviewGrid* grid = mOverview->Grid();

    const QRgb limit = qRgb(176, 32, 32);
    // Whether the cell of row is drawn as a record a save leaves out, and
    // whether it carries the limit down its left side; the picture veiled,
    // the cell hatched in the limit's red.
    const auto drawnApart = [&](int row, bool* carriesLimit) {
        const QRect cell = CellRect(grid, row);
        const QImage shown = OnScreen(grid->viewport());
        int red = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left() + 3; x <= cell.right(); ++x)
                red += qRed(shown.pixel(x, y)) > qGreen(shown.pixel(x, y)) + 40 ? 1 : 0;
        *carriesLimit = true;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x < cell.left() + 3; ++x)
                *carriesLimit = *carriesLimit && shown.pixel(x, y) == limit;
        const bool veiled =
            !Find(shown, Enlarged(mForm->Records().Record(row), 2), cell).has_value();
        const bool hatched = red > cell.width() * cell.height() / 20;
        return veiled && hatched ? 1 : !veiled && red == 0 ? 0 : -1; // -1: neither
    };
    for (const int row : {0, 99, 100, first - 1, first, first + 1, 349}) {
        bool line = false;
        QCOMPARE(drawnApart(row, &line), row >= first ? 1 : 0);
        QCOMPARE(line, row == first);
    }

    // A large record deleted: more records fit, and the rows that now do
    // are drawn as saved at once.
    ClickCell(grid, 0);
    Press(Qt::Key_Delete, {});
    const int now = mForm->Records().Layout().firstLeftOut;
    QVERIFY(now > first);
    for (const int row : {first - 1, first, now - 1, now, now + 1}) {
        bool line = false;
        QCOMPARE(drawnApart(row, &line), row >= now ? 1 : 0);
        QCOMPARE(line, row == now);
    }
    Press(Qt::Key_Z);
    QCOMPARE(mForm->Records().Layout().firstLeftOut, first);
    for (const int row : {first - 1, first, now}) {
        bool line = false;
        QCOMPARE(drawnApart(row, &line), row >= first ? 1 : 0);
        QCOMPARE(line, row == first);
    }
}

void OverviewTest::leftOutCellsAreVeiledOnceNotAtEachPaint()
{
    const int first = AddRecordsPastTheLimit();
    mOverview = OpenOverview(*mForm);
    QVERIFY(mOverview);
    OverviewGrid* grid = mOverview->Grid();
    const auto leftOutShown = [&] {
        int shown = 0;
        for (int row = first; row < mForm->Records().Count(); ++row)
            shown += CellRect(grid, row).intersects(grid->viewport()->rect()) ? 1 : 0;
        return shown;
    };
    const auto copiesMadeByAPaint = [&] {
        const long long before = VeiledCopiesMade();
        grid->viewport()->repaint();
        return VeiledCopiesMade() - before;
    };

    const auto showEnd = [&] {
        grid->scrollTo(grid->model()->index(grid->model()->rowCount() - 1, 0));
        QApplication::processEvents();
    };
    // At 2x as it opens, then 3x and 1x.
    for (QAction* zoom : {static_cast<QAction*>(nullptr), mOverview->ZoomIn, mOverview->ZoomOut}) {
        const long long before = VeiledCopiesMade();
        if (zoom)
            zoom->trigger();
        if (zoom == mOverview->ZoomOut)
            zoom->trigger();
        showEnd();
        grid->viewport()->repaint();
        // Each left-out cell shown is veiled once for its record and zoom,
        // however often it is painted, then laid as it is: a paint after
        // blends nothing and looks the same.
        const long long made = VeiledCopiesMade() - before;
        QVERIFY(made > 0);
        QVERIFY2(made <= leftOutShown(),
                 qPrintable(QStringLiteral("%1 made for %2 cells").arg(made).arg(leftOutShown())));
        const QImage once = OnScreen(grid->viewport());
        QCOMPARE(copiesMadeByAPaint(), 0);
        QCOMPARE(OnScreen(grid->viewport()), once);
    }
    // Back at a zoom seen before, its cells are still kept.
    mOverview->ZoomIn->trigger();
    showEnd();
    QCOMPARE(copiesMadeByAPaint(), 0);
}

void OverviewTest::cellsAreNamedForAccessibility()
{
    QVERIFY(OpenWith({7, 300, 42, 65535, 5}));
    OverviewGrid* grid = mOverview->Grid();
    ClickCell(grid, 1);
    ClickCell(grid, 2, Qt::ControlModifier);
    ClickCell(grid, 4, Qt::ControlModifier);

    QAccessibleInterface* cells = QAccessible::queryAccessibleInterface(grid);
    QVERIFY(cells);
    QCOMPARE(cells->childCount(), 5);
    const QStringList names = {"Row 1, ID 007", "Row 2, ID 300", "Row 3, ID 042", "Row 4, ID 65535",
                               "Row 5, ID 005"};
    for (int i = 0; i < 5; ++i) {
        QAccessibleInterface* cell = cells->child(i);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), names[i]);
        QCOMPARE(bool(cell->state().selected), i == 1 || i == 2 || i == 4);
    }

    // Filtered, a cell keeps its record's row. With no assistive technology
    // listening the view tells the interface of no change: it is asked
    // afresh, as such a technology would once it is told.
    mOverview->FilterText()->setFocus();
    Type(QStringLiteral("42, 5"));
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cells));
    cells = QAccessible::queryAccessibleInterface(grid);
    QCOMPARE(cells->childCount(), 2);
    QCOMPARE(cells->child(0)->text(QAccessible::Name), QStringLiteral("Row 3, ID 042"));
    QCOMPARE(cells->child(1)->text(QAccessible::Name), QStringLiteral("Row 5, ID 005"));
    ClickCell(grid, 4);
    QVERIFY(!cells->child(0)->state().selected);
    QVERIFY(cells->child(1)->state().selected);
}

void OverviewTest::selectionAsInAFileManager_data()
{
    // Each step: "N" a click on the cell of row N, "^N" with Ctrl, "+N" with
    // Shift, "^+N" with both, "_ N" a click on no cell, or keys in braces.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<std::vector<int>>("rows");
    QTest::addColumn<int>("current");

    const auto rows = [](std::initializer_list<int> list) { return std::vector<int>(list); };
    QTest::newRow("a click") << QStringList{"3"} << rows({3}) << 3;
    QTest::newRow("another click") << QStringList{"3", "5"} << rows({5}) << 5;
    QTest::newRow("Ctrl+clicks add") << QStringList{"1", "^4", "^9"} << rows({1, 4, 9}) << 9;
    QTest::newRow("Ctrl+click takes away") << QStringList{"1", "^4", "^1"} << rows({4}) << 1;
    QTest::newRow("Shift+click: a range over lines")
        << QStringList{"2", "+13"} << Range(2, 13) << 13;
    QTest::newRow("Shift+click backwards") << QStringList{"13", "+2"} << Range(2, 13) << 2;
    QTest::newRow("Shift+click again from the same anchor")
        << QStringList{"5", "+9", "+3"} << Range(3, 5) << 3;
    // What Ctrl+click picked outside the range stays, as in Qt's file dialog.
    QTest::newRow("Shift+click from the last Ctrl+click")
        << QStringList{"1", "^10", "+12"} << rows({1, 10, 11, 12}) << 12;
    QTest::newRow("Ctrl+Shift+click adds a range")
        << QStringList{"1", "^10", "^+12"} << rows({1, 10, 11, 12}) << 12;
    QTest::newRow("a click on a selected cell selects it alone")
        << QStringList{"1", "^4", "^6", "4"} << rows({4}) << 4;
    QTest::newRow("Ctrl+A") << QStringList{"4", "{Ctrl+A}"} << Range(0, 19) << 4;
    QTest::newRow("Ctrl+A then Ctrl+click") << QStringList{"4", "{Ctrl+A}", "^7"} << [] {
        std::vector<int> all = Range(0, 19);
        all.erase(all.begin() + 7);
        return all;
    }() << 7;
    QTest::newRow("a click on no cell clears") << QStringList{"1", "^4", "_"} << rows({}) << 4;
    QTest::newRow("Shift+End") << QStringList{"16", "{Shift+End}"} << Range(16, 19) << 19;
    QTest::newRow("Shift+Home") << QStringList{"3", "{Shift+Home}"} << Range(0, 3) << 0;
    QTest::newRow("Right moves on alone") << QStringList{"1", "^4", "{Right}"} << rows({5}) << 5;
}

void OverviewTest::selectionAsInAFileManager()
{
    QFETCH(QStringList, steps);
    QFETCH(std::vector<int>, rows);
    QFETCH(int, current);

    QVERIFY(OpenWith(Range(100, 119)));
    OverviewGrid* grid = mOverview->Grid();
    // Four cells a line: Shift+click ranges run over lines.
    mOverview->resize(
        grid->CellSize().width() * 4 + 40 + grid->verticalScrollBar()->sizeHint().width(), 600);
    QTRY_COMPARE(Columns(grid, 20), 4);
    for (const QString& step : steps) {
        if (step.startsWith(u'{')) {
            TypeKeys(step);
            continue;
        }
        if (step == QStringLiteral("_")) {
            // Below the last line of cells.
            const QRect last = CellRect(grid, 19);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              QPoint(last.center().x(), last.bottom() + 10));
            continue;
        }
        Qt::KeyboardModifiers modifiers;
        QString row = step;
        for (; !row.isEmpty() && !row.front().isDigit(); row.remove(0, 1))
            modifiers |= row.front() == u'^' ? Qt::ControlModifier : Qt::ShiftModifier;
        ClickCell(grid, row.toInt(), modifiers);
    }
    QCOMPARE(SelectionDiffers(rows, current), QString());
    QCOMPARE(mOverview->ShownCount()->text(),
             rows.empty() ? QStringLiteral("Shows 20 of 20 records")
                          : QStringLiteral("Shows 20 of 20 records, %1 selected").arg(rows.size()));
    // As it is drawn: the selected cells in the highlight.
    const QRgb highlight = grid->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    for (int row = 0; row < 20; ++row) {
        const bool selected = std::find(rows.begin(), rows.end(), row) != rows.end();
        const QRect cell = CellRect(grid, row);
        const QImage shown = OnScreen(grid->viewport());
        QVERIFY2((shown.pixel(cell.topLeft() + QPoint(2, 2)) == highlight) == selected,
                 qPrintable(QString::number(row)));
    }
}

void OverviewTest::shiftArrowsExtendTheSelectionAlongTheCells()
{
    QVERIFY(OpenWith(Range(100, 119)));
    OverviewGrid* grid = mOverview->Grid();
    const int columns = Columns(grid, 20);
    QVERIFY(columns >= 2 && columns < 19);
    ClickCell(grid, 1);
    TypeKeys(QStringLiteral("{Shift+Right}{Shift+Right}"));
    QCOMPARE(SelectionDiffers({1, 2, 3}, 3), QString());
    TypeKeys(QStringLiteral("{Shift+Left}"));
    QCOMPARE(SelectionDiffers({1, 2}, 2), QString());
    // Down a line: every cell from the anchor to the one below.
    TypeKeys(QStringLiteral("{Shift+Down}"));
    QCOMPARE(SelectionDiffers(Range(1, 2 + columns), 2 + columns), QString());
    TypeKeys(QStringLiteral("{Shift+Up}{Shift+Left}{Shift+Left}"));
    QCOMPARE(SelectionDiffers({0, 1}, 0), QString());
    // Past the anchor the range turns round it.
    TypeKeys(QStringLiteral("{Shift+Right}{Shift+Right}"));
    QCOMPARE(SelectionDiffers({1, 2}, 2), QString());
    // An arrow alone moves on with that cell selected alone.
    TypeKeys(QStringLiteral("{Right}"));
    QCOMPARE(SelectionDiffers({3}, 3), QString());
}

void OverviewTest::keysMoveAlongTheCells_data()
{
    // Ten cells four across: lines 0-3, 4-7 and 8-9; the cell the keys
    // start from, and the one they end on.
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("to");
    QTest::newRow("Right") << 1 << "{Right}" << 2;
    QTest::newRow("Right at the end of a line goes on to the next") << 3 << "{Right}" << 4;
    QTest::newRow("Right on the last cell stays") << 9 << "{Right}" << 9;
    QTest::newRow("Left on the first cell stays") << 0 << "{Left}" << 0;
    QTest::newRow("Down") << 1 << "{Down}" << 5;
    QTest::newRow("Down to a shorter line takes its last cell") << 7 << "{Down}" << 9;
    QTest::newRow("Down on the last line stays") << 8 << "{Down}" << 8;
    QTest::newRow("Up") << 9 << "{Up}" << 5;
    QTest::newRow("Up on the first line stays") << 2 << "{Up}" << 2;
    QTest::newRow("Page Down goes as far as the last line") << 1 << "{PgDown}" << 9;
    QTest::newRow("Page Up keeps the column") << 9 << "{PgUp}" << 1;
    QTest::newRow("End") << 5 << "{End}" << 9;
    QTest::newRow("Home") << 5 << "{Home}" << 0;
}

void OverviewTest::keysMoveAlongTheCells()
{
    QFETCH(int, from);
    QFETCH(QString, keys);
    QFETCH(int, to);
    QVERIFY(OpenWith(Range(100, 109)));
    OverviewGrid* grid = mOverview->Grid();
    mOverview->resize(
        grid->CellSize().width() * 4 + 40 + grid->verticalScrollBar()->sizeHint().width(), 600);
    QTRY_COMPARE(Columns(grid, 10), 4);
    ClickCell(grid, from);
    TypeKeys(keys);
    QCOMPARE(SelectionDiffers({to}, to), QString());
}

void OverviewTest::aRubberBandSelectsTheCellsItCrosses()
{
    QVERIFY(OpenWith(Range(100, 119)));
    OverviewGrid* grid = mOverview->Grid();
    mOverview->resize(
        grid->CellSize().width() * 4 + 40 + grid->verticalScrollBar()->sizeHint().width(), 600);
    QTRY_COMPARE(Columns(grid, 20), 4);
    ClickCell(grid, 19);
    // From empty space right of the cells, up and left over the middle of
    // rows 5, 6 (line 2) to the middle of rows 9, 10 (line 3).
    QWidget* viewport = grid->viewport();
    const QRect right = CellRect(grid, 11);
    const QPoint from(right.right() + 10, CellRect(grid, 7).center().y());
    QVERIFY(!grid->indexAt(from).isValid());
    const QPoint to = CellRect(grid, 9).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, (from + to) / 2);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    QCOMPARE(SelectionDiffers({5, 6, 7, 9, 10, 11}, grid->CurrentRow()), QString());
    QVERIFY(grid->CurrentRow() >= 0);

    // With Ctrl held, the band adds to the selection.
    const QPoint below(CellRect(grid, 19).right() + 10, CellRect(grid, 19).bottom() + 5);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::ControlModifier, below);
    QTest::mouseEvent(QTest::MouseMove, viewport, Qt::NoButton, Qt::ControlModifier,
                      CellRect(grid, 18).center());
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ControlModifier, CellRect(grid, 18).center());
    QCOMPARE(grid->SelectedRows(), (std::vector<int>{5, 6, 7, 9, 10, 11, 18, 19}));
}

void OverviewTest::theCurrentRecordIsTheMainWindowsSelectedOne()
{
    QVERIFY(OpenWith(Range(1, 300)));
    OverviewGrid* grid = mOverview->Grid();
    // Selected in the main window: current in the overview, alone, and
    // scrolled into view there, at once.
    QVERIFY(Activate(mForm.get()));
    mForm->LBQuillon->setFocus();
    ClickRow(mForm->LBQuillon, 2);
    QCOMPARE(SelectionDiffers({2}, 2), QString());
    Press(Qt::Key_End, {});
    QCOMPARE(SelectionDiffers({299}, 299), QString());
    const QModelIndex last = grid->model()->index(299, 0);
    QVERIFY(grid->viewport()->rect().contains(grid->visualRect(last)));
    QVERIFY(mOverview->isVisible());
    QCOMPARE(QApplication::activeWindow(), mForm.get());

    // And the other way round.
    QVERIFY(Activate(mOverview));
    TypeKeys(QStringLiteral("{Home}"));
    QCOMPARE(SelectionDiffers({0}, 0), QString());
    QCOMPARE(mForm->LBQuillon->ItemRect(0).top(), 0);
    ClickCell(grid, 3);
    ClickCell(grid, 7, Qt::ControlModifier);
    QCOMPARE(SelectionDiffers({3, 7}, 7), QString());
    ClickCell(grid, 3, Qt::ControlModifier);
    QCOMPARE(SelectionDiffers({7}, 3), QString());

    // Selecting in the main window what is current here changes nothing;
    // another row selects it alone.
    QVERIFY(Activate(mForm.get()));
    mForm->LBQuillon->setFocus();
    ClickRow(mForm->LBQuillon, mForm->LBQuillon->ItemIndex());
    QCOMPARE(SelectionDiffers({7}, 3), QString());
    Press(Qt::Key_Down, {});
    QCOMPARE(SelectionDiffers({4}, 4), QString());
}

void OverviewTest::everyChangeShowsInBothWindows_data()
{
    // Keys typed in the window named first ("main" or "overview"), on a
    // base 1..6 with the third record selected (and the fifth as well in
    // the overview), then the IDs the base holds.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<std::vector<int>>("ids");

    const auto ids = [](std::initializer_list<int> list) { return std::vector<int>(list); };
    QTest::newRow("main: Ins") << "main"
                               << "{Ins}" << ids({1, 2, 0, 3, 4, 5, 6});
    QTest::newRow("main: Del") << "main"
                               << "{Del}" << ids({1, 2, 4, 5, 6});
    QTest::newRow("main: an ID typed") << "main"
                                       << "77{Return}" << ids({1, 2, 77, 4, 5, 6});
    QTest::newRow("main: Ctrl+Down") << "main"
                                     << "{Ctrl+Down}" << ids({1, 2, 4, 3, 5, 6});
    QTest::newRow("main: Ctrl+D") << "main"
                                  << "{Ctrl+D}" << ids({1, 2, 3, 3, 4, 5, 6});
    QTest::newRow("main: undone") << "main"
                                  << "{Del}{Ctrl+Z}" << ids({1, 2, 3, 4, 5, 6});
    QTest::newRow("main: redone") << "main"
                                  << "{Del}{Ctrl+Z}{Ctrl+Y}" << ids({1, 2, 4, 5, 6});
    QTest::newRow("overview: Del") << "overview"
                                   << "{Del}" << ids({1, 2, 4, 6});
    QTest::newRow("overview: Ctrl+D") << "overview"
                                      << "{Ctrl+D}" << ids({1, 2, 3, 3, 4, 5, 5, 6});
    QTest::newRow("overview: Ctrl+Up") << "overview"
                                       << "{Ctrl+Up}" << ids({1, 3, 2, 5, 4, 6});
    QTest::newRow("overview: undone") << "overview"
                                      << "{Ctrl+Up}{Ctrl+Z}" << ids({1, 2, 3, 4, 5, 6});
    QTest::newRow("overview: redone") << "overview"
                                      << "{Del}{Ctrl+Z}{Ctrl+Shift+Z}" << ids({1, 2, 4, 6});
}

void OverviewTest::everyChangeShowsInBothWindows()
{
    QFETCH(QString, window);
    QFETCH(QString, keys);
    QFETCH(std::vector<int>, ids);

    QVERIFY(OpenWith({1, 2, 3, 4, 5, 6}));
    OverviewGrid* grid = mOverview->Grid();
    QCOMPARE(GridShowsTheBase(grid, 2), QString());
    if (window == QStringLiteral("main")) {
        QVERIFY(Activate(mForm.get()));
        ClickRow(mForm->LBQuillon, 2);
    } else {
        ClickCell(grid, 2);
        ClickCell(grid, 4, Qt::ControlModifier);
    }
    // Both windows as painted before the change.
    QCOMPARE(ListShowsTheBase(), QString());
    QCOMPARE(GridShowsTheBase(grid, 2), QString());
    TypeKeys(keys);
    QCOMPARE(RowIDs(*mForm), ids);
    QCOMPARE(ListShowsTheBase(), QString());
    QCOMPARE(GridShowsTheBase(grid, 2), QString());
    const QString count = mOverview->ShownCount()->text();
    QVERIFY2(count.startsWith(QStringLiteral("Shows %1 of %1 records").arg(ids.size())),
             qPrintable(count));
}

QTEST_MAIN(OverviewTest)
#include "overview_test.moc"
