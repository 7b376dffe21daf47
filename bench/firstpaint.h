#pragma once

#include <functional>

class QWidget;

// For the programs the start-up benchmark times: once a window has been
// painted for the first time (the whole window, every child included), writes
// one line to standard output, "painted <heap bytes in use> <resident bytes>
// <width> <height>", and ends the event loop.
void ReportFirstPaint(QWidget& window);

// The same for the first window painted while ready(window) holds, whichever
// window that is: for a program whose windows do not exist yet, watched from
// the moment its application object is made.
void ReportFirstPaintOf(std::function<bool(QWidget& window)> ready);

// The bytes the process's heap hands out at the moment: the blocks in use,
// those the allocator mapped on their own included, in whatever pages the
// kernel backs them with.
long long HeapBytesInUse();

// The process's resident memory in bytes.
long long ResidentBytes();
