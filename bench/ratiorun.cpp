/*
 * Runs pairs of registered benchmarks by name and turns their times into one ratio a goal.
 * RunRatioBenchmarks takes its own options out of the command line, starts the benchmark library,
 * then has MeasureRound run the sides of each chosen goal once a round. RunCatcher serves as the
 * library's reporter and hands the times back in seconds; each goal's Tally gathers them until
 * Report is called after the last round. One failed round fails its goal for good, while the other
 * goals go on.
 */
#include "ratiorun.h"

#include "figures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string_view>

namespace {

struct Seconds {
    double wall = 0;
    double processor = 0;
};

// Keeps the time of the one run a call of RunSpecifiedBenchmarks makes, and
// whether it failed; prints nothing, the figures speak for themselves.
class RunCatcher final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            mFailed = mFailed || run.error_occurred;
            if (run.error_occurred)
                std::fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(),
                             run.error_message.c_str());
            // Adjusted times are per iteration and in the run's own unit: 250 in milliseconds,
            // divided by 1000, gives 0.25 s.
            const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            mLast = {run.GetAdjustedRealTime() / unit, run.GetAdjustedCPUTime() / unit};
            ++mRuns;
        }
    }

    // Runs the benchmark named exactly name once; false when it failed or
    // did not run.
    bool RunOne(const std::string& name, Seconds& seconds)
    {
        mFailed = false;
        mRuns = 0;
        // Anchored so that a longer name does not match, yet open to a suffix: UseRealTime
        // registers X as X/real_time.
        benchmark::RunSpecifiedBenchmarks(this, "^" + name + "(/.*)?$");
        seconds = mLast;
        // Several runs, as from repetitions, count as a failure just as none does, since only the
        // last time is kept. After false, seconds must not be used.
        return mRuns == 1 && !mFailed;
    }

private:
    Seconds mLast;
    int mRuns = 0;
    bool mFailed = false;
};

// Sorts its own copy. values must not be empty; Report returns before calling this without rounds.
// 1, 2, 4, 9 give (2 + 4) / 2 = 3.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Duration(double seconds)
{
    char text[32];
    if (seconds >= 0.01)
        std::snprintf(text, sizeof text, "%.1f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    return text;
}

// What is measured for one goal, round by round.
struct Tally {
    std::vector<double> ratios;
    std::vector<double> productCosts;
    std::vector<double> floorCosts;
    bool failed = false;
};

double Cost(const RatioGoal& goal, const Seconds& seconds)
{
    return goal.clock == RatioGoal::Clock::Wall ? seconds.wall : seconds.processor;
}

void MeasureRound(const RatioGoal& goal, int round, RunCatcher& catcher, Tally& tally)
{
    Seconds product;
    Seconds floor;
    Seconds baseline;
    const bool productFirst = round % 2 == 0;
    // Even rounds run product, baseline, floor; odd ones baseline, floor, product. After a failure
    // the && chain skips the rest of the round.
    bool ok = productFirst ? catcher.RunOne(goal.product, product) : true;
    ok = ok && (goal.baseline.empty() || catcher.RunOne(goal.baseline, baseline));
    ok = ok && catcher.RunOne(goal.floor, floor);
    ok = ok && (productFirst || catcher.RunOne(goal.product, product));
    if (!ok) {
        tally.failed = true;
        return;
    }
    // Zero without a baseline. Product 0.5 s, floor 0.3 s and baseline 0.1 s, with scales 4 and 2,
    // cost 0.1 s each: ratio 1.
    const double fixed = Cost(goal, baseline);
    const double productCost = (Cost(goal, product) - fixed) / goal.productScale;
    const double floorCost = (Cost(goal, floor) - fixed) / goal.floorScale;
    tally.productCosts.push_back(productCost);
    tally.floorCosts.push_back(floorCost);
    tally.ratios.push_back(productCost / floorCost);
}

bool Report(const RatioGoal& goal, const Tally& tally)
{
    // A record-only figure answers true even when it failed, so it cannot change the exit status.
    if ((tally.failed || tally.ratios.empty()) && goal.recordOnly) {
        std::fprintf(stderr, "%s, for the record: failed\n", goal.name.c_str());
        return true;
    }
    if (tally.failed || tally.ratios.empty()) {
        std::printf("%s: ratio failed (goal <= %.2f)\n", goal.name.c_str(), goal.goal);
        std::fflush(stdout);
        return false;
    }
    const char* clock = goal.clock == RatioGoal::Clock::Wall ? "wall clock" : "processor time";
    const std::string less = goal.baseline.empty() ? "" : ", each less " + goal.baseline;
    char note[320];
    // Each median is taken by itself, so the costs shown need not divide to the ratio: products 2,
    // 3, 10 over floors 1, 3, 4 have ratios 2, 1, 2.5 with median 2, but median costs of 3 and 3.
    std::snprintf(note, sizeof note, "median of %zu rounds: %s %s against %s %s (%s%s)",
                  tally.ratios.size(), goal.product.c_str(),
                  Duration(Median(tally.productCosts)).c_str(), goal.floor.c_str(),
                  Duration(Median(tally.floorCosts)).c_str(), clock, less.c_str());
    if (goal.recordOnly) {
        std::fprintf(stderr, "%s, for the record: ratio %.3f; %s\n", goal.name.c_str(),
                     Median(tally.ratios), note);
        return true;
    }
    const std::string per = goal.productScale == 1 ? "" : " a record";
    return PrintFigure({goal.name, Median(tally.ratios), goal.goal, note,
                        Duration(Median(tally.productCosts)) + per,
                        Duration(Median(tally.floorCosts)) + per + " (" + clock + ")"});
}

// Takes --rounds=N and --benchmark_filter=REGEX out of the arguments.
int TakeOptions(std::vector<char*>& args, std::string& filter)
{
    int rounds = 15;
    // Both options are removed before the library sees them: it would reject --rounds, and the
    // filter picks goals here while RunOne passes a pattern of its own. A count of zero, or one
    // that is no number, becomes 1.
    std::erase_if(args, [&](char* arg) {
        const std::string_view text(arg);
        if (text.starts_with("--rounds=")) {
            rounds = std::max(1, std::atoi(arg + 9));
            return true;
        }
        if (text.starts_with("--benchmark_filter=")) {
            filter = std::string(text.substr(19));
            return true;
        }
        return false;
    });
    return rounds;
}

} // namespace

int RunRatioBenchmarks(int argc, char** argv, const std::vector<RatioGoal>& goals)
{
    std::vector<char*> args(argv, argv + argc);
    std::string filter = ".";
    const int rounds = TakeOptions(args, filter);
    // A short run a side a round: the rounds, not long runs, even out the noise.
    std::string minTime = "--benchmark_min_time=0.2";
    // Put ahead of the user's arguments, so that a --benchmark_min_time of theirs is read later
    // and wins.
    args.insert(args.begin() + 1, minTime.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 2;

    const std::regex chosen(filter);
    std::vector<const RatioGoal*> measured;
    for (const RatioGoal& goal : goals)
        if (std::regex_search(goal.product, chosen) || std::regex_search(goal.floor, chosen))
            measured.push_back(&goal);

    RunCatcher catcher;
    std::vector<Tally> tallies(measured.size());
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < measured.size(); ++i)
            MeasureRound(*measured[i], round, catcher, tallies[i]);
    benchmark::Shutdown();

    // Report stands first in the && below, so that a goal is still printed after an earlier one
    // has missed.
    bool allMet = true;
    for (std::size_t i = 0; i < measured.size(); ++i)
        allMet = Report(*measured[i], tallies[i]) && allMet;
    return allMet ? 0 : 1;
}
