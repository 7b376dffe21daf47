#pragma once

#include <string>
#include <vector>

// A figure made of two registered benchmarks: the product's time divided by
// its scale, over the floor's time divided by its scale. The scales turn whole
// operations into costs a record where the figure compares those.
struct RatioGoal {
    std::string name;
    std::string product;
    double productScale = 1;
    std::string floor;
    double floorScale = 1;
    double goal = 0;
};

// Runs the registered benchmarks, each repetition of each in random order so
// that a figure's two sides share the machine's ups and downs, then prints one
// line a goal from the medians. Returns 0 when every goal is met.
int RunRatioBenchmarks(int argc, char** argv, const std::vector<RatioGoal>& goals);
