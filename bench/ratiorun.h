#pragma once

#include <string>
#include <vector>

// A figure made of two registered benchmarks: the product's time divided by
// its scale, over the floor's time divided by its scale. The scales turn whole
// operations into costs a record where the figure compares those.
struct RatioGoal {
    // Which clock a figure reads. Wall time where waiting is part of the cost
    // (a save waits for the disk); the process's own processor time where the
    // work is all computing, since other programs on a busy machine then only
    // add noise to the wall clock, not cost.
    enum class Clock { Wall, Processor };

    std::string name;
    std::string product;
    double productScale = 1;
    std::string floor;
    double floorScale = 1;
    double goal = 0;
    Clock clock = Clock::Processor;
    // A figure kept for the record beside a goal: written with the details
    // on standard error, never counted as met or missed.
    bool recordOnly = false;
    // A benchmark of the operation's fixed part, run in the same rounds and
    // taken from both sides before they are scaled: a cost a record then
    // holds no share of what an operation costs whatever its size.
    std::string baseline = {};
};

// Measures every goal in rounds: in each round the product's benchmark and
// the floor's run right after each other (which goes first alternates), so
// that both sides of one ratio share the machine's ups and downs. A figure is
// the median of its rounds' ratios. Prints one line a goal and returns 0 when
// every goal is met. --rounds=N sets the number of rounds (default 15); the
// usual benchmark flags pass through, and --benchmark_filter picks goals by
// either side's name.
int RunRatioBenchmarks(int argc, char** argv, const std::vector<RatioGoal>& goals);
