#pragma once

// Program start: the command line (commandline.h), the compression library's
// start-up check, then the main window until it is closed, with the file named
// on the command line opened in it as Open... opens a file. Gives the
// program's exit code: 0 after --help or --version, which need no display;
// 1 when the check fails (after telling the user, before any window exists)
// or the command line is wrong; 0 once the window is closed.
int RunGlintbook(int argc, char** argv);
