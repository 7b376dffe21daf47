#pragma once

#include <functional>

class TForm1;

// Program start: the compression library's start-up check, then the main
// window until it is closed. Gives the program's exit code: 1 when the check
// fails (after telling the user, before any window exists), 0 otherwise.
int RunGlintbook(int argc, char** argv);

// The same start, with a step of the caller's run on the window just before it
// is first shown: the start-up benchmark reads a base into it there.
int RunGlintbook(int argc, char** argv, const std::function<void(TForm1&)>& beforeShow);
