#pragma once

// Program start: the command line (commandline.h), the compression library's
// start-up check, then the main window until it is closed, with the file named
// on the command line opened in it as Open... opens a file. Gives the
// program's exit code: 1 when the check fails (after telling the user, before
// any window exists), 0 otherwise.
int RunGlintbook(int argc, char** argv);
