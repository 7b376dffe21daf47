// The editor's window, on the bases users open: a full list of 4,367 records
// whose pictures all differ (the rows past the size limit drawn hatched at
// its end) and a base of about a hundred photo-like pictures; the same on
// 4,367 copies of one picture for the record. Figures: drawing a screenful of
// rows at the end of the list against at its start; the cost a record of
// opening a base into the window at 4,367 records against at 1,000, the cost
// of opening a base of none taken from both; and the capacity panel brought
// up to date after a picture of a full base changed, against one compression
// of that picture.

#include "benchinputs.h"
#include "capacitypanel.h"
#include "layoutwait.h"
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

// A base file of the inputs and the records it holds.
struct Input {
    QString path;
    int count = 0;
};

struct Window {
    QTemporaryDir folder;
    Input empty;
    Input small;        // the first 1,000 of the different pictures
    Input full;         // 4,367 different pictures
    Input photos;       // photo-like pictures, as many as fit
    Input uniformSmall; // for the record: copies of one picture
    Input uniformFull;
    TForm1 form;

    Window()
    {
        if (!folder.isValid())
            throw std::runtime_error("no temporary folder for the inputs");
        const std::vector<PackedPicture> different = DifferentPictures(kMostUniformRecords);
        const std::vector<PackedPicture> photoLike = PhotoLikePictures();
        empty = Write("empty.bin", {});
        small = Write("small.bin", {different.begin(), different.begin() + kGrowthSmall});
        full = Write("full.bin", different);
        photos = Write("photos.bin", photoLike);
        uniformSmall = {folder.filePath(QStringLiteral("uniform-small.bin")), kGrowthSmall};
        uniformFull = {folder.filePath(QStringLiteral("uniform-full.bin")), kMostUniformRecords};
        WriteUniformBase(uniformSmall.path, kGrowthSmall);
        WriteUniformBase(uniformFull.path, kMostUniformRecords);
        form.show();
        QApplication::processEvents();
    }

    Input Write(const char* name, const std::vector<PackedPicture>& pictures)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        WriteWholeBase(path, pictures);
        return {path, int(pictures.size())};
    }

    // What Open... does once a file is chosen, and the window brought up to
    // date on the screen, what a save would write of it known.
    bool Open(const Input& input)
    {
        form.OpenFile(input.path);
        QApplication::processEvents();
        return LayoutKnownSoon(form.Records()) && form.BoundFileName() == input.path &&
               form.Records().Count() == input.count;
    }
};

// Made in main, and gone before the application object is.
Window* gWindow = nullptr;

Window& TheWindow()
{
    return *gWindow;
}

// The base of input open in the window; false when it did not open.
bool BaseOpen(benchmark::State& state, const Input& input)
{
    Window& w = TheWindow();
    if (w.form.BoundFileName() == input.path && w.form.Records().Count() == input.count)
        return true;
    // What New does once its question is answered Discard: the full base,
    // larger than a base may be, was read as damaged and counts as unsaved.
    w.form.Base().ClearBase();
    if (w.Open(input))
        return true;
    state.SkipWithError("the base did not open");
    return false;
}

// ---- Scrolling -----------------------------------------------------------

// Draws the rows the list shows of the base of input, at the end of the list
// or at its start.
void DrawScreenful(benchmark::State& state, const Input& input, bool atEnd)
{
    Window& w = TheWindow();
    if (!BaseOpen(state, input))
        return;
    QScrollBar* bar = w.form.LBQuillon->verticalScrollBar();
    bar->setValue(atEnd ? bar->maximum() : bar->minimum());
    QApplication::processEvents();
    for (auto _ : state)
        w.form.LBQuillon->viewport()->repaint();
}

void Scroll_end(benchmark::State& state)
{
    DrawScreenful(state, TheWindow().full, true);
}

void Scroll_start(benchmark::State& state)
{
    DrawScreenful(state, TheWindow().full, false);
}

void ScrollPhotos_end(benchmark::State& state)
{
    DrawScreenful(state, TheWindow().photos, true);
}

void ScrollPhotos_start(benchmark::State& state)
{
    DrawScreenful(state, TheWindow().photos, false);
}

void ScrollUniform_end(benchmark::State& state)
{
    DrawScreenful(state, TheWindow().uniformFull, true);
}

void ScrollUniform_start(benchmark::State& state)
{
    DrawScreenful(state, TheWindow().uniformFull, false);
}

// ---- Growth --------------------------------------------------------------

void TimeOpen(benchmark::State& state, const Input& input)
{
    Window& w = TheWindow();
    for (auto _ : state) {
        state.PauseTiming();
        w.form.Base().ClearBase(); // as in BaseOpen
        QApplication::processEvents();
        state.ResumeTiming();
        if (!w.Open(input)) {
            state.SkipWithError("the base did not open");
            break;
        }
    }
}

// The fixed part of an open, whatever the base holds: the new base, the title,
// the window drawn.
void WindowOpen_empty(benchmark::State& state)
{
    TimeOpen(state, TheWindow().empty);
}

void WindowOpen_small(benchmark::State& state)
{
    TimeOpen(state, TheWindow().small);
}

void WindowOpen_full(benchmark::State& state)
{
    TimeOpen(state, TheWindow().full);
}

void WindowOpenUniform_small(benchmark::State& state)
{
    TimeOpen(state, TheWindow().uniformSmall);
}

void WindowOpenUniform_full(benchmark::State& state)
{
    TimeOpen(state, TheWindow().uniformFull);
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
    if (!BaseOpen(state, w.full))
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
BENCHMARK(ScrollPhotos_end)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ScrollPhotos_start)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ScrollUniform_end)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ScrollUniform_start)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(WindowOpen_empty)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(WindowOpen_small)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(WindowOpen_full)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(WindowOpenUniform_small)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(WindowOpenUniform_full)->Unit(benchmark::kMicrosecond)->UseRealTime();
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
            {"scrolling (photo-like)", "ScrollPhotos_end", 1, "ScrollPhotos_start", 1, 1.2},
            {"scrolling (one picture)", "ScrollUniform_end", 1, "ScrollUniform_start", 1, 1.2,
             RatioGoal::Clock::Processor, true},
            {"growth", "WindowOpen_full", kMostUniformRecords, "WindowOpen_small", kGrowthSmall,
             1.2, RatioGoal::Clock::Processor, false, "WindowOpen_empty"},
            {"growth (one picture)", "WindowOpenUniform_full", kMostUniformRecords,
             "WindowOpenUniform_small", kGrowthSmall, 1.2, RatioGoal::Clock::Processor, true,
             "WindowOpen_empty"},
            {"capacity", "Capacity_product", 1, "Capacity_floor", 1, 1.5},
        });
}
