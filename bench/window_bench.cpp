// The editor's window: drawing a screenful of rows at the end of a 4,367-row
// record list against at its start; the cost a record of opening a base
// into the window at 4,367 records against at 1,000, the cost of opening a
// base of none taken from both; and the capacity panel brought up to date
// after a picture of a full base changed, against one compression of that
// picture.

#include "benchinputs.h"
#include "capacitypanel.h"
#include "ownerdrawlist.h"
#include "pictureblock.h"
#include "ratiorun.h"
#include "recordlistmodel.h"
#include "tform1.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>

#include <lzo/lzo1x.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int kGrowthSmall = 1000;

struct Window {
    QTemporaryDir folder;
    QString empty;
    QString small;
    QString full;
    TForm1 form;

    Window()
    {
        if (!folder.isValid())
            throw std::runtime_error("no temporary folder for the inputs");
        empty = folder.filePath(QStringLiteral("empty.bin"));
        small = folder.filePath(QStringLiteral("small.bin"));
        full = folder.filePath(QStringLiteral("full.bin"));
        WriteUniformBase(empty, 0);
        WriteUniformBase(small, kGrowthSmall);
        WriteUniformBase(full, kMostUniformRecords);
        form.show();
        QApplication::processEvents();
    }

    // What Open... does once a file is chosen, and the window brought up to
    // date on the screen.
    bool Open(const QString& path, int expected)
    {
        form.OpenFile(path);
        QApplication::processEvents();
        return form.BoundFileName() == path && form.Records().Count() == expected;
    }
};

// Made in main, and gone before the application object is.
Window* gWindow = nullptr;

Window& TheWindow()
{
    return *gWindow;
}

// The full base open in the window; false when it did not open.
bool FullBaseOpen(benchmark::State& state)
{
    Window& w = TheWindow();
    if (w.form.Records().Count() == kMostUniformRecords)
        return true;
    w.form.New1Click();
    if (w.Open(w.full, kMostUniformRecords))
        return true;
    state.SkipWithError("the base did not open");
    return false;
}

// ---- Scrolling -----------------------------------------------------------

// Draws the rows the list shows with its scroll bar at value.
void DrawScreenful(benchmark::State& state, bool atEnd)
{
    Window& w = TheWindow();
    if (!FullBaseOpen(state))
        return;
    QScrollBar* bar = w.form.LBQuillon->verticalScrollBar();
    bar->setValue(atEnd ? bar->maximum() : bar->minimum());
    QApplication::processEvents();
    for (auto _ : state)
        w.form.LBQuillon->viewport()->repaint();
}

void Scroll_end(benchmark::State& state)
{
    DrawScreenful(state, true);
}

void Scroll_start(benchmark::State& state)
{
    DrawScreenful(state, false);
}

// ---- Growth --------------------------------------------------------------

void TimeOpen(benchmark::State& state, const QString& path, int expected)
{
    Window& w = TheWindow();
    for (auto _ : state) {
        state.PauseTiming();
        w.form.New1Click();
        QApplication::processEvents();
        state.ResumeTiming();
        if (!w.Open(path, expected)) {
            state.SkipWithError("the base did not open");
            break;
        }
    }
}

// The fixed part of an open, whatever the base holds: the new base, the title,
// the window drawn.
void WindowOpen_empty(benchmark::State& state)
{
    TimeOpen(state, TheWindow().empty, 0);
}

void WindowOpen_small(benchmark::State& state)
{
    TimeOpen(state, TheWindow().small, kGrowthSmall);
}

void WindowOpen_full(benchmark::State& state)
{
    TimeOpen(state, TheWindow().full, kMostUniformRecords);
}

// ---- Capacity ------------------------------------------------------------

// Pictures that differ from each other, so that every edit is a change.
const std::vector<PackedPicture>& EditedPictures()
{
    static const std::vector<PackedPicture> pictures = VariedPictures(64);
    return pictures;
}

// A record of the full base takes a new picture, one step of the history as
// the picture editor applies it, and the capacity panel's figures are right:
// what the window does for the panel after any picture change.
void Capacity_product(benchmark::State& state)
{
    Window& w = TheWindow();
    if (!FullBaseOpen(state))
        return;
    const int row = kMostUniformRecords / 2;
    std::size_t next = 0;
    for (auto _ : state) {
        w.form.Base().SetPicture(row, EditedPictures()[next++ % EditedPictures().size()],
                                 QStringLiteral("Edit picture"));
        benchmark::DoNotOptimize(w.form.CapacityPanel1->Shown().layout.used);
    }
}

// One compression of each edited picture, as the writer compresses it.
void Capacity_floor(benchmark::State& state)
{
    const auto workArea = std::make_unique_for_overwrite<std::uint8_t[]>(LZO1X_999_MEM_COMPRESS);
    std::uint8_t block[kBlockRoom];
    std::size_t next = 0;
    for (auto _ : state) {
        const PackedPicture& picture = EditedPictures()[next++ % EditedPictures().size()];
        lzo_uint length = 0;
        lzo1x_999_compress(picture.data(), kPackedSize, block, &length, workArea.get());
        benchmark::DoNotOptimize(length);
    }
}

} // namespace

BENCHMARK(Scroll_end)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Scroll_start)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(WindowOpen_empty)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(WindowOpen_small)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(WindowOpen_full)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Capacity_product)->Unit(benchmark::kMicrosecond);
BENCHMARK(Capacity_floor)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Window window;
    gWindow = &window;
    return RunRatioBenchmarks(
        argc, argv,
        {
            {"scrolling", "Scroll_end", 1, "Scroll_start", 1, 1.2},
            {"growth", "WindowOpen_full", kMostUniformRecords, "WindowOpen_small", kGrowthSmall,
             1.2, RatioGoal::Clock::Processor, false, "WindowOpen_empty"},
            {"capacity", "Capacity_product", 1, "Capacity_floor", 1, 1.5},
        });
}
