#pragma once

#include <string>

// One measured figure against its goal, printed to standard output as
// "name: ratio X (goal <= Y): P against the floor's F", so that a reader sees
// what the ratio is of; what it was made of goes to standard error.
struct Figure {
    std::string name;
    double ratio = 0;
    double goal = 0;
    std::string note;    // what the ratio was made of, printed after the line
    std::string product; // the product's cost, with its unit ("412.3 us")
    std::string floor;   // the floor's cost, the same way
};

// Prints the figure; true when it meets its goal.
bool PrintFigure(const Figure& figure);
