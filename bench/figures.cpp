/*
 * Reports one figure on two streams, the verdict only on standard error.
 */
#include "figures.h"

#include <cstdio>

bool PrintFigure(const Figure& figure)
{
    // Compared unrounded: 1.5004 against 1.5 prints as 1.500 yet is missed.
    const bool met = figure.ratio <= figure.goal;
    std::printf("%s: ratio %.3f (goal <= %.2f): %s against the floor's %s\n", figure.name.c_str(),
                figure.ratio, figure.goal, figure.product.c_str(), figure.floor.c_str());
    // Keeps this line ahead of its note where both streams share one output.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s%s\n", figure.name.c_str(), met ? "" : "MISSED; ",
                 figure.note.c_str());
    return met;
}
