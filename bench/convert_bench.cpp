// A large picture imported with the conversion choices that do the most work
// (scale "average", levels "diffuse"), against Qt's own read of the same file.
// Timed by the wall clock on both sides: the conversion spreads its work over
// the machine's cores, and what the user waits for is the time until the
// picture is there, not the processor time all the threads spend.

#include "benchinputs.h"
#include "picturefile.h"
#include "qlrecord.h"
#include "ratiorun.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <optional>
#include <stdexcept>

namespace {

constexpr int kBmpSide = 4000;

struct Inputs {
    QTemporaryDir folder;
    QString bmp;

    Inputs()
    {
        if (!folder.isValid())
            throw std::runtime_error("no temporary folder for the inputs");
        bmp = folder.filePath(QStringLiteral("large.bmp"));
        WriteBmp24(bmp, kBmpSide, kBmpSide);
    }
};

const Inputs& TheInputs()
{
    static const Inputs inputs;
    return inputs;
}

// What Change picture does with the choices set: the file read, then the
// record's picture converted from it.
void Convert_product(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    ConvertChoices choices;
    choices.scale = ConvertChoices::Scale::Average;
    choices.levels = ConvertChoices::Levels::Diffuse;
    TQLRecord record;
    MakeBlankRecord(record);
    for (auto _ : state) {
        std::optional<TBitmap> source = ReadPictureFile(in.bmp);
        if (!source) {
            state.SkipWithError("the picture did not read");
            break;
        }
        ImportPicture(*source, record, choices);
        benchmark::DoNotOptimize(record.PicData.data());
    }
}

void Convert_floor(benchmark::State& state)
{
    ReadWithQt(state, TheInputs().bmp);
}

} // namespace

BENCHMARK(Convert_product)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Convert_floor)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    TheInputs(); // made before any timing starts
    return RunRatioBenchmarks(
        argc, argv,
        {
            {"convert", "Convert_product", 1, "Convert_floor", 1, 1.3, RatioGoal::Clock::Wall},
        });
}
