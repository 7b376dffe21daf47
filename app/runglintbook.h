#pragma once

// Program start: the compression library's start-up check, then the main
// window until it is closed. Gives the program's exit code: 1 when the check
// fails (after telling the user, before any window exists), 0 otherwise.
int RunGlintbook(int argc, char** argv);
