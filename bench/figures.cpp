#include "figures.h"

#include <cstdio>

bool PrintFigure(const Figure& figure)
{
    const bool met = figure.ratio <= figure.goal;
    std::printf("%s: ratio %.3f (goal <= %.2f)%s\n", figure.name.c_str(), figure.ratio,
                figure.goal, met ? "" : "  MISSED");
    if (!figure.note.empty())
        std::printf("    %s\n", figure.note.c_str());
    std::fflush(stdout);
    return met;
}
