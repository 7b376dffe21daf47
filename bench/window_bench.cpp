// The editor's window: drawing a screenful of rows at the end of a 4,367-row
// record list against at its start, and the cost a record of opening a base
// into the window at 4,367 records against at 1,000, the cost of opening a
// base of none taken from both.

#include "benchinputs.h"
#include "ownerdrawlist.h"
#include "ratiorun.h"
#include "recordlistmodel.h"
#include "tform1.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>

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

// ---- Scrolling -----------------------------------------------------------

// Draws the rows the list shows with its scroll bar at value.
void DrawScreenful(benchmark::State& state, bool atEnd)
{
    Window& w = TheWindow();
    if (w.form.Records().Count() != kMostUniformRecords) {
        w.form.New1Click();
        if (!w.Open(w.full, kMostUniformRecords)) {
            state.SkipWithError("the base did not open");
            return;
        }
    }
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

} // namespace

BENCHMARK(Scroll_end)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Scroll_start)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(WindowOpen_empty)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(WindowOpen_small)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(WindowOpen_full)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
        });
}
