#pragma once

#include <string>

// One measured figure against its goal, printed to standard output as
// "name: ratio X (goal <= Y)"; what it was made of goes to standard error.
struct Figure {
    std::string name;
    double ratio = 0;
    double goal = 0;
    std::string note; // what the ratio was made of, printed after the line
};

// Prints the figure; true when it meets its goal.
bool PrintFigure(const Figure& figure);
