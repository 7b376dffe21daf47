#include "ratiorun.h"

#include "figures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

// Shows the usual console table and keeps the median time of every
// benchmark, in seconds.
class MedianReporter final : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" ||
                run.error_occurred)
                continue;
            mMedians[run.run_name.function_name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }

    const std::map<std::string, double>& Medians() const { return mMedians; }

private:
    std::map<std::string, double> mMedians;
};

std::string Microseconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    return text;
}

} // namespace

int RunRatioBenchmarks(int argc, char** argv, const std::vector<RatioGoal>& goals)
{
    // Defaults come first so that the command line can override them.
    std::vector<char*> args = {argv[0]};
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string repetitions = "--benchmark_repetitions=9";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.push_back(interleave.data());
    args.push_back(repetitions.data());
    args.push_back(aggregates.data());
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 2;

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& medians = reporter.Medians();
    bool allMet = true;
    for (const RatioGoal& goal : goals) {
        const auto product = medians.find(goal.product);
        const auto floor = medians.find(goal.floor);
        if (product == medians.end() || floor == medians.end()) {
            continue; // filtered out on the command line
        }
        const double productCost = product->second / goal.productScale;
        const double floorCost = floor->second / goal.floorScale;
        const Figure figure{goal.name, productCost / floorCost, goal.goal,
                            goal.product + " " + Microseconds(productCost) + " against " +
                                goal.floor + " " + Microseconds(floorCost)};
        allMet = PrintFigure(figure) && allMet;
    }
    return allMet ? 0 : 1;
}
