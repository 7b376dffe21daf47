// The overview window (View > Overview) over a full base of 4,367 records
// whose pictures all differ. Figures:
// - "overview": its first paint at 2x zoom, from View > Overview until its
//   cells are drawn, against a window of the same size built plainly from Qt
//   widgets with the overview's controls (its menus and actions, the filter
//   field, the switches and the count line) round a bare widget that paints
//   the cells the overview showed in a paint event of its own (each picture
//   as an image enlarged beforehand, its frame, its ID and row number as
//   text);
// - "delete-many": every other record (2,183) selected in the overview and
//   deleted, until both windows are drawn again and the capacity panel is
//   right, against erasing the same rows from a vector of the records,
//   laying out the save once, and painting once the cells then shown in that
//   plain overview's bare widget and the rows then shown in a bare list of
//   the main window's list's size;
// - "delete-many growth": the cost a deleted record of the same with 4,000
//   records selected (every other of 8,000) against with 1,000 (of 2,000),
//   the cost of deleting one record of the 2,000 taken from both.
// For the record, the overview of an empty base against the same floor: the
// window's own cost before it draws a cell.

#include "basedocument.h"
#include "benchinputs.h"
#include "capacitypanel.h"
#include "layoutwait.h"
#include "overviewactions.h"
#include "overviewdelegate.h"
#include "overviewgrid.h"
#include "overviewwindow.h"
#include "ownerdrawlist.h"
#include "pictureblock.h"
#include "ratiorun.h"
#include "recordfiltermodel.h"
#include "recordlistmodel.h"
#include "savelayout.h"
#include "tform1.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <stdexcept>

namespace {

constexpr int kGrowthSmall = 2000;
constexpr int kGrowthLarge = 8000;
constexpr int kOverviewZoom = 2;

struct Input {
    QString path;
    int count = 0;
};

// Waits, handling events, until each of the widgets has been painted.
class PaintWait final : public QObject {
public:
    explicit PaintWait(std::vector<QWidget*> widgets) : mWaiting(widgets.begin(), widgets.end())
    {
        for (QWidget* widget : widgets)
            widget->installEventFilter(this);
    }
    ~PaintWait() override
    {
        for (QWidget* widget : mAll)
            widget->removeEventFilter(this);
    }

    // False when a widget was not painted within a few seconds.
    bool Wait()
    {
        QElapsedTimer timer;
        timer.start();
        while (!mWaiting.empty() && timer.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return mWaiting.empty();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            mWaiting.erase(static_cast<QWidget*>(watched));
        return false;
    }

private:
    std::set<QWidget*> mWaiting;
    std::vector<QWidget*> mAll{mWaiting.begin(), mWaiting.end()};
};

struct Inputs {
    QTemporaryDir folder;
    Input full;
    Input small;
    Input large;

    Inputs()
    {
        if (!folder.isValid())
            throw std::runtime_error("no temporary folder for the inputs");
        const std::vector<PackedPicture> different = DifferentPictures(kGrowthLarge);
        const auto write = [&](const char* name, int count) {
            const QString path = folder.filePath(QString::fromLatin1(name));
            WriteWholeBase(path, {different.begin(), different.begin() + count});
            return Input{path, count};
        };
        full = write("full.bin", kMostUniformRecords);
        small = write("small.bin", kGrowthSmall);
        large = write("large.bin", kGrowthLarge);
    }
};

Inputs* gInputs = nullptr;

// A main window as the program makes it, shown, with input open.
std::unique_ptr<TForm1> FormWith(const Input& input)
{
    auto form = std::make_unique<TForm1>();
    form->show();
    form->OpenFile(input.path);
    QApplication::processEvents();
    if (!LayoutKnownSoon(form->Records()) || form->BoundFileName() != input.path ||
        form->Records().Count() != input.count)
        throw std::runtime_error("a base did not open");
    return form;
}

// ---- First paint ---------------------------------------------------------

// What the overview shows at its first paint, taken from one run of it: the
// window's size, where its cells lie and the records drawn there.
struct OverviewShot {
    QSize window;
    QRect cells; // the grid's viewport, in the window
    QSize cell;
    QFont font;
    std::vector<std::pair<QRect, int>> shown; // each cell drawn, in the viewport, and its row
    // The main window's record list: its viewport, font and the rows it shows.
    QSize list;
    QFont listFont;
    std::vector<QRect> listRows;
};

OverviewShot TakeShot()
{
    const std::unique_ptr<TForm1> form = FormWith(gInputs->full);
    form->Overview1->trigger();
    OverviewWindow* overview = form->Overview();
    PaintWait(std::vector<QWidget*>{overview->Grid()->viewport()}).Wait();
    OverviewGrid& grid = *overview->Grid();
    OverviewShot shot;
    shot.window = overview->size();
    shot.cells = QRect(grid.viewport()->mapTo(overview, QPoint(0, 0)), grid.viewport()->size());
    shot.font = grid.font();
    for (int row = 0; row < grid.model()->rowCount(); ++row) {
        const QRect rect = grid.visualRect(grid.model()->index(row, 0));
        if (rect.intersects(grid.viewport()->rect()))
            shot.shown.emplace_back(rect, row);
    }
    if (shot.shown.empty())
        throw std::runtime_error("the overview showed no cells");
    shot.cell = shot.shown.front().first.size();
    const OwnerDrawList& list = *form->LBQuillon;
    shot.list = list.viewport()->size();
    shot.listFont = list.font();
    for (int row = 0; row < list.Count(); ++row)
        if (const QRect rect = list.ItemRect(row); rect.intersects(list.viewport()->rect()))
            shot.listRows.push_back(rect);
    return shot;
}

// Taken when first asked for, and gone before the application object is.
std::optional<OverviewShot>* gShot = nullptr;

const OverviewShot& Shot()
{
    if (!*gShot)
        *gShot = TakeShot();
    return **gShot;
}

// View > Overview over the base the form holds, until the overview's cells
// are first painted at the size the full base's overview was measured at.
void TimeOverview(benchmark::State& state, const std::function<std::unique_ptr<TForm1>()>& makeForm)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TForm1> form = makeForm();
        state.ResumeTiming();
        form->Overview1->trigger();
        OverviewWindow* overview = form->Overview();
        const bool painted = overview && overview->Grid()->viewport() &&
                             PaintWait(std::vector<QWidget*>{overview->Grid()->viewport()}).Wait();
        state.PauseTiming();
        if (!painted || overview->size() != Shot().window) {
            state.SkipWithError("the overview was not painted as it was measured");
            break;
        }
        form.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void Overview_product(benchmark::State& state)
{
    TimeOverview(state, [] { return FormWith(gInputs->full); });
}

// For the record: the same with no records, what the overview's window costs
// before it draws any cell.
void Overview_empty(benchmark::State& state)
{
    TimeOverview(state, [] {
        auto form = std::make_unique<TForm1>();
        form->show();
        QApplication::processEvents();
        return form;
    });
}

// A cell or a row as the floors draw it: a picture made beforehand, framed
// or not, and lines of text under it or beside it.
struct PlainCell {
    QRect rect;
    QImage picture;
    QString id;
    QString number; // empty for a list row
};

// The cells the overview shows, drawn plainly: each picture framed, its ID
// and row number centred under it.
std::vector<PlainCell> OverviewCells(const OverviewShot& shot, const RecordListModel& records,
                                     const std::vector<int>& rows)
{
    std::vector<PlainCell> cells;
    for (std::size_t i = 0; i < shot.shown.size() && i < rows.size(); ++i) {
        const TQLRecord& record = records.Record(rows[i]);
        const QImage image = record.ImageToDraw();
        cells.push_back({shot.shown[i].first,
                         image.scaled(image.size() * kOverviewZoom, Qt::IgnoreAspectRatio,
                                      Qt::FastTransformation),
                         QString::asprintf("%3.3d", int(record.ID)),
                         QStringLiteral("#%1").arg(rows[i] + 1)});
    }
    return cells;
}

// The rows the record list shows, drawn plainly: the picture and the ID
// beside it.
std::vector<PlainCell> ListRows(const OverviewShot& shot, const RecordListModel& records,
                                const std::vector<int>& rows)
{
    std::vector<PlainCell> cells;
    for (std::size_t i = 0; i < shot.listRows.size() && i < rows.size(); ++i) {
        const TQLRecord& record = records.Record(rows[i]);
        cells.push_back({shot.listRows[i], record.ImageToDraw(),
                         QString::asprintf("%3.3d", int(record.ID)), QString()});
    }
    return cells;
}

// A bare widget that paints cells in a paint event of its own.
class BareCells final : public QWidget {
public:
    BareCells(QSize size, const QFont& font, QWidget* parent = nullptr) : QWidget(parent)
    {
        setFont(font);
        setFixedSize(size);
    }

    void Show(const std::vector<PlainCell>* cells)
    {
        mCells = cells;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        if (!mCells)
            return;
        const int lineHeight = fontMetrics().height();
        for (const PlainCell& cell : *mCells) {
            const QImage& picture = cell.picture;
            if (cell.number.isEmpty()) {
                painter.drawImage(cell.rect.topLeft() + QPoint(5, 5), picture);
                painter.setPen(palette().color(QPalette::Text));
                painter.drawText(cell.rect.topLeft() + QPoint(65, 24 + fontMetrics().ascent()),
                                 cell.id);
                continue;
            }
            const QRect frame(cell.rect.left() + (cell.rect.width() - picture.width() - 2) / 2,
                              cell.rect.top() + 4, picture.width() + 2, picture.height() + 2);
            painter.fillRect(frame, palette().color(QPalette::Mid));
            painter.drawImage(frame.topLeft() + QPoint(1, 1), picture);
            painter.setPen(palette().color(QPalette::Text));
            QRect line(cell.rect.left(), frame.bottom() + 1, cell.rect.width(), lineHeight);
            painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, cell.id);
            line.translate(0, lineHeight);
            painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, cell.number);
        }
    }

private:
    const std::vector<PlainCell>* mCells = nullptr;
};

// The floor's overview: a window of plain Qt widgets with the overview's
// controls (app/overview/overviewwindow.cpp), its menus and actions on their
// keys, round bare cells.
class PlainOverview final : public QMainWindow {
public:
    explicit PlainOverview(const OverviewShot& shot)
    {
        const auto action = [this](QMenu* menu, const QString& text, const QKeySequence& key) {
            auto* made = new QAction(text, this);
            made->setShortcut(key);
            addAction(made);
            menu->addAction(made);
        };
        QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
        action(edit, QStringLiteral("&Undo"), QKeySequence::Undo);
        action(edit, QStringLiteral("&Redo"), QKeySequence::Redo);
        edit->addSeparator();
        action(edit, QStringLiteral("&Edit picture..."), QKeySequence(Qt::CTRL | Qt::Key_E));
        edit->addSeparator();
        action(edit, QStringLiteral("&Copy"), QKeySequence::Copy);
        action(edit, QStringLiteral("Paste as &new records"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
        edit->addSeparator();
        action(edit, QStringLiteral("D&uplicate"), QKeySequence(Qt::CTRL | Qt::Key_D));
        action(edit, QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete));
        action(edit, QStringLiteral("Move &up"), QKeySequence(Qt::CTRL | Qt::Key_Up));
        action(edit, QStringLiteral("Move do&wn"), QKeySequence(Qt::CTRL | Qt::Key_Down));
        edit->addSeparator();
        action(edit, QStringLiteral("Set &IDs..."), {});
        action(edit, QStringLiteral("E&xport selected pictures..."), {});
        edit->addSeparator();
        action(edit, QStringLiteral("Select &all"), QKeySequence::SelectAll);
        QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
        action(view, QStringLiteral("Zoom &in"), QKeySequence::ZoomIn);
        action(view, QStringLiteral("Zoom &out"), QKeySequence::ZoomOut);
        action(view, QStringLiteral("&Find IDs"), QKeySequence::Find);

        auto* central = new QWidget(this);
        auto* column = new QVBoxLayout(central);
        auto* bar = new QHBoxLayout;
        auto* filter = new QLineEdit(central);
        filter->setPlaceholderText(QStringLiteral("all; or such as 7, 100-199 or 1, 5, 9-12"));
        filter->setClearButtonEnabled(true);
        auto* label = new QLabel(QStringLiteral("&IDs:"), central);
        label->setBuddy(filter);
        bar->addWidget(label);
        bar->addWidget(filter, 1);
        bar->addWidget(new QCheckBox(QStringLiteral("&Duplicate IDs"), central));
        bar->addWidget(new QCheckBox(QStringLiteral("&Left out"), central));
        bar->addWidget(new QLabel(QStringLiteral("Shows 4,367 of 4,367 records"), central));
        column->addLayout(bar);
        mCells = new BareCells(shot.cells.size(), shot.font, central);
        column->addWidget(mCells, 1);
        setCentralWidget(central);
        resize(shot.window);
    }

    BareCells& Cells() const { return *mCells; }

private:
    BareCells* mCells = nullptr;
};

std::vector<int> AllRows(int count)
{
    std::vector<int> rows(static_cast<std::size_t>(count));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

void Overview_floor(benchmark::State& state)
{
    const OverviewShot& shot = Shot();
    const std::unique_ptr<TForm1> form = FormWith(gInputs->full);
    form->hide();
    const std::vector<PlainCell> cells =
        OverviewCells(shot, form->Records(), AllRows(form->Records().Count()));
    for (auto _ : state) {
        auto plain = std::make_unique<PlainOverview>(shot);
        plain->Cells().Show(&cells);
        plain->show();
        const bool painted = PaintWait(std::vector<QWidget*>{&plain->Cells()}).Wait();
        state.PauseTiming();
        if (!painted) {
            state.SkipWithError("the plain cells were not painted");
            break;
        }
        plain.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// ---- Deleting many -------------------------------------------------------

// Every other row of count, from the second, or only the second for one.
std::vector<int> EveryOther(int count)
{
    std::vector<int> rows;
    for (int row = 1; row < count; row += 2)
        rows.push_back(row);
    return rows;
}

// What a save would write once rows are gone, from the lengths of all rows.
SaveLayout LayoutWithout(const std::vector<int>& lengths, const std::vector<int>& rows)
{
    std::vector<int> kept;
    std::size_t next = 0;
    for (int row = 0; row < int(lengths.size()); ++row) {
        if (next < rows.size() && rows[next] == row)
            ++next;
        else
            kept.push_back(lengths[std::size_t(row)]);
    }
    return LayOutSave(int(kept.size()), [&](int row) { return kept[std::size_t(row)]; });
}

std::vector<int> BlockLengths(const RecordListModel& records)
{
    std::vector<int> lengths;
    for (int row = 0; row < records.Count(); ++row) {
        PictureBlock block;
        lengths.push_back(CompressPicture(records.Record(row).PicData, block));
    }
    return lengths;
}

// The main window with input open and the overview shown over it; the same
// one while the same input is asked for.
struct Deleting {
    const Input* input = nullptr;
    std::unique_ptr<TForm1> form;
    std::vector<int> rows;
    SaveLayout expected; // once rows are deleted
};

// Made in main, and gone before the application object is.
Deleting* gDeleting = nullptr;

Deleting& DeletingIn(const Input& input, const std::vector<int>& rows)
{
    Deleting& deleting = *gDeleting;
    if (deleting.input != &input) {
        deleting.form.reset();
        deleting.form = FormWith(input);
        deleting.form->Overview1->trigger();
        PaintWait(std::vector<QWidget*>{deleting.form->Overview()->Grid()->viewport()}).Wait();
        deleting.input = &input;
    }
    if (deleting.rows != rows) {
        deleting.rows = rows;
        deleting.expected = LayoutWithout(BlockLengths(deleting.form->Records()), rows);
    }
    return deleting;
}

void TimeDelete(benchmark::State& state, const Input& input, const std::vector<int>& rows)
{
    Deleting& d = DeletingIn(input, rows);
    TForm1& form = *d.form;
    OverviewWindow& overview = *form.Overview();
    const int left = input.count - int(rows.size());
    for (auto _ : state) {
        state.PauseTiming();
        overview.Grid()->Select(rows, rows.front());
        QApplication::processEvents();
        const bool selected = overview.Grid()->SelectedRows() == rows;
        state.ResumeTiming();
        overview.Commands().Delete->trigger();
        // Both windows drawn again, the panel's figures given.
        const bool painted =
            PaintWait({form.LBQuillon->viewport(), overview.Grid()->viewport()}).Wait();
        state.PauseTiming();
        const bool right = selected && painted && form.Records().Count() == left &&
                           overview.Shown().rowCount() == left &&
                           form.CapacityPanel1->Shown().layout == d.expected;
        form.Base().History().undo();
        QApplication::processEvents();
        state.ResumeTiming();
        if (!right || form.Records().Count() != input.count) {
            state.SkipWithError("the records were not deleted as the floor deletes them");
            break;
        }
    }
}

void DeleteMany_product(benchmark::State& state)
{
    TimeDelete(state, gInputs->full, EveryOther(kMostUniformRecords));
}

void DeleteGrowth_small(benchmark::State& state)
{
    TimeDelete(state, gInputs->small, EveryOther(kGrowthSmall));
}

void DeleteGrowth_large(benchmark::State& state)
{
    TimeDelete(state, gInputs->large, EveryOther(kGrowthLarge));
}

// The fixed part: one record of the smaller base, the windows full of cells
// and rows as they are in the other two.
void DeleteGrowth_one(benchmark::State& state)
{
    TimeDelete(state, gInputs->small, {1});
}

// A record as the floor keeps it: the record and its block's length.
struct FloorRow {
    std::unique_ptr<TQLRecord> record;
    int blockLength = 0;
};

// A record as a base is read into one: its ID and packed picture, drawn when
// first shown.
std::unique_ptr<TQLRecord> NewRecord(const TQLRecord& from)
{
    auto record = std::make_unique<TQLRecord>();
    record->ID = from.ID;
    record->PicData = from.PicData;
    record->DrawPicDataWhenNeeded();
    return record;
}

// The rows of count that are kept when rows are erased.
std::vector<int> Kept(int count, const std::vector<int>& rows)
{
    const std::vector<int> all = AllRows(count);
    std::vector<int> kept;
    std::set_difference(all.begin(), all.end(), rows.begin(), rows.end(), std::back_inserter(kept));
    return kept;
}

void DeleteMany_floor(benchmark::State& state)
{
    const OverviewShot& shot = Shot();
    const std::unique_ptr<TForm1> form = FormWith(gInputs->full);
    form->hide();
    const RecordListModel& records = form->Records();
    const std::vector<int> lengths = BlockLengths(records);
    const std::vector<int> rows = EveryOther(kMostUniformRecords);
    const SaveLayout expected = LayoutWithout(lengths, rows);
    // What the two windows show once the rows are gone, made beforehand.
    const std::vector<int> kept = Kept(records.Count(), rows);
    const std::vector<PlainCell> cells = OverviewCells(shot, records, kept);
    const std::vector<PlainCell> listRows = ListRows(shot, records, kept);
    PlainOverview overview(shot);
    overview.show();
    BareCells windowList(shot.list, shot.listFont);
    windowList.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<FloorRow> list;
        list.reserve(lengths.size());
        for (int row = 0; row < records.Count(); ++row)
            list.push_back({NewRecord(records.Record(row)), lengths[std::size_t(row)]});
        std::vector<FloorRow> erased; // kept, as an undo keeps them
        state.ResumeTiming();
        erased.reserve(rows.size());
        std::size_t next = 0;
        std::size_t kept = 0;
        for (std::size_t row = 0; row < list.size(); ++row) {
            if (next < rows.size() && rows[next] == int(row)) {
                erased.push_back(std::move(list[row]));
                ++next;
            } else {
                list[kept++] = std::move(list[row]);
            }
        }
        list.resize(kept);
        const SaveLayout layout = LayOutSave(
            int(list.size()), [&](int row) { return list[std::size_t(row)].blockLength; });
        benchmark::DoNotOptimize(layout.used);
        overview.Cells().Show(&cells);
        windowList.Show(&listRows);
        const bool painted = PaintWait({&overview.Cells(), &windowList}).Wait();
        state.PauseTiming();
        const bool right =
            painted && layout == expected && list.size() == lengths.size() - rows.size();
        list.clear();
        erased.clear();
        state.ResumeTiming();
        if (!right) {
            state.SkipWithError("the floor did not delete the rows");
            break;
        }
    }
}

} // namespace

BENCHMARK(Overview_product)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Overview_floor)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Overview_empty)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(DeleteMany_product)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(DeleteMany_floor)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(DeleteGrowth_one)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(DeleteGrowth_small)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(DeleteGrowth_large)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Inputs inputs;
    gInputs = &inputs;
    std::optional<OverviewShot> shot;
    gShot = &shot;
    Deleting deleting;
    gDeleting = &deleting;
    const double oneDeleted = 1;
    return RunRatioBenchmarks(
        argc, argv,
        {
            {"overview", "Overview_product", 1, "Overview_floor", 1, 1.5},
            {"overview with no records", "Overview_empty", 1, "Overview_floor", 1, 1.5,
             RatioGoal::Clock::Processor, true},
            {"delete-many", "DeleteMany_product", 1, "DeleteMany_floor", 1, 2},
            {"delete-many growth", "DeleteGrowth_large", kGrowthLarge / 2 - oneDeleted,
             "DeleteGrowth_small", kGrowthSmall / 2 - oneDeleted, 1.2, RatioGoal::Clock::Processor,
             false, "DeleteGrowth_one"},
        });
}
