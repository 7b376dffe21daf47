// The editor's window: drawing a screenful of rows at the end of a 4,367-row
// record list against at its start, and the cost a record of opening a base
// into the window's list at 4,367 records against at 100.

#include "basefile.h"
#include "benchinputs.h"
#include "ownerdrawlist.h"
#include "ratiorun.h"
#include "recordlistmodel.h"
#include "tform1.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>

#include <malloc.h>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kGrowthSmall = 100;

struct Window {
    QTemporaryDir folder;
    QString small;
    QString full;
    TForm1 form;

    Window()
    {
        if (!folder.isValid())
            throw std::runtime_error("no temporary folder for the inputs");
        small = folder.filePath(QStringLiteral("small.bin"));
        full = folder.filePath(QStringLiteral("full.bin"));
        WriteUniformBase(small, kGrowthSmall);
        WriteUniformBase(full, kMostUniformRecords);
        form.show();
        QApplication::processEvents();
    }

    // What Open does with a chosen file, less the dialog: a new base, the
    // base read into the window's list, and the window brought up to date.
    bool Open(const QString& path, int expected)
    {
        QString fileName;
        CapturedMessages messages;
        const bool read = LoadBase(path, form.Records(), BlockIDs, fileName, messages);
        QApplication::processEvents();
        return read && form.Records().Count() == expected;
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
BENCHMARK(WindowOpen_small)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(WindowOpen_full)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    // As in the core benchmarks: every repetition in the heap state of an
    // editor that has opened a base before.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Window window;
    gWindow = &window;
    return RunRatioBenchmarks(argc, argv,
                              {
                                  {"scrolling", "Scroll_end", 1, "Scroll_start", 1, 1.2},
                                  {"growth", "WindowOpen_full", kMostUniformRecords,
                                   "WindowOpen_small", kGrowthSmall, 1.2},
                              });
}
