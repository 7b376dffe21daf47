#pragma once

class QWidget;

// For the programs the start-up benchmark times: once window has been painted
// for the first time (the whole window, every child included), writes one
// line to standard output, "painted <resident bytes> <width> <height>", and
// ends the event loop.
void ReportFirstPaint(QWidget& window);

// The process's resident memory in bytes.
long long ResidentBytes();
