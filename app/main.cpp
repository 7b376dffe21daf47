/*
 * Hands the command line on and returns the result as exit code.
 */
#include "runglintbook.h"

int main(int argc, char** argv)
{
    return RunGlintbook(argc, argv);
}
