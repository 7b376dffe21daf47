// The overview window (View > Overview) over a full base of 4,367 records
// whose pictures all differ. Figures:
// - "overview": its first paint at 2x zoom, from View > Overview until its
//   cells are drawn, against a plain window of the same size drawing the same
//   cells in a paint event of its own (each picture as an image enlarged
//   beforehand, its frame, its ID and row number as text);
// - "delete-many": every other record (2,183) selected in the overview and
//   deleted, until both windows are drawn again and the capacity panel is
//   right, against erasing the same rows from a vector of the records and
//   laying out the save once;
// - "delete-many growth": the cost a deleted record of the same with 4,000
//   records selected (every other of 8,000) against with 1,000 (of 2,000),
//   the cost of deleting one record of the 2,000 taken from both.
// For the record, the overview of an empty base against the same floor: the
// window's own cost before it draws a cell.

#include "basedocument.h"
#include "benchinputs.h"
#include "capacitypanel.h"
#include "layoutwait.h"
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
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>
#include <memory>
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

// The floor's window: the cells the overview showed, drawn plainly.
class PlainCells final : public QWidget {
public:
    PlainCells(const OverviewShot& shot, const std::vector<QImage>& pictures,
               const RecordListModel& records)
        : mShot(shot), mPictures(pictures), mRecords(records)
    {
        resize(shot.window);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.translate(mShot.cells.topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), mShot.cells.size()));
        painter.setFont(mShot.font);
        const int lineHeight = QFontMetrics(mShot.font).height();
        const QColor base = palette().color(QPalette::Base);
        painter.fillRect(QRect(QPoint(0, 0), mShot.cells.size()), base);
        for (std::size_t i = 0; i < mShot.shown.size(); ++i) {
            const auto& [cell, row] = mShot.shown[i];
            const QImage& picture = mPictures[i];
            const QRect frame(cell.left() + (cell.width() - picture.width() - 2) / 2,
                              cell.top() + 4, picture.width() + 2, picture.height() + 2);
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawRect(frame.adjusted(0, 0, -1, -1));
            painter.drawImage(frame.topLeft() + QPoint(1, 1), picture);
            painter.setPen(palette().color(QPalette::Text));
            QRect line(cell.left(), frame.bottom() + 1, cell.width(), lineHeight);
            painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop,
                             QString::asprintf("%3.3d", int(mRecords.Record(row).ID)));
            line.translate(0, lineHeight);
            painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop,
                             QStringLiteral("#%1").arg(row + 1));
        }
    }

private:
    const OverviewShot& mShot;
    const std::vector<QImage>& mPictures;
    const RecordListModel& mRecords;
};

void Overview_floor(benchmark::State& state)
{
    const OverviewShot& shot = Shot();
    const std::unique_ptr<TForm1> form = FormWith(gInputs->full);
    form->hide();
    std::vector<QImage> pictures;
    for (const auto& [cell, row] : shot.shown) {
        const QImage& image = form->Records().Record(row).Image();
        pictures.push_back(image.scaled(image.size() * kOverviewZoom, Qt::IgnoreAspectRatio,
                                        Qt::FastTransformation));
    }
    for (auto _ : state) {
        auto plain = std::make_unique<PlainCells>(shot, pictures, form->Records());
        plain->show();
        const bool painted = PaintWait(std::vector<QWidget*>{plain.get()}).Wait();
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
        overview.Delete->trigger();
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

void DeleteMany_floor(benchmark::State& state)
{
    const std::unique_ptr<TForm1> form = FormWith(gInputs->full);
    form->hide();
    const RecordListModel& records = form->Records();
    const std::vector<int> lengths = BlockLengths(records);
    const std::vector<int> rows = EveryOther(kMostUniformRecords);
    const SaveLayout expected = LayoutWithout(lengths, rows);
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
        state.PauseTiming();
        const bool right = layout == expected && list.size() == lengths.size() - rows.size();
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
            {"delete-many", "DeleteMany_product", 1, "DeleteMany_floor", 1, 3},
            {"delete-many growth", "DeleteGrowth_large", kGrowthLarge / 2 - oneDeleted,
             "DeleteGrowth_small", kGrowthSmall / 2 - oneDeleted, 1.2, RatioGoal::Clock::Processor,
             false, "DeleteGrowth_one"},
        });
}
