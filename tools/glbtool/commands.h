#pragma once

#include "openedbase.h"
#include "pictureexport.h"

#include <QStringList>

// What the command line gave a command, checked for its shape already: the
// right number of arguments, and a scale in range.
struct Invocation {
    QStringList args;                     // the file arguments, in order
    BaseKind kind = BaseKind::Compressed; // --old
    int scale = 1;                        // --scale
};

inline constexpr int kMaxScale = kMaxExportScale;

// Each returns the program's exit code (console.h).
int RunDump(const Invocation& call);    // BASE
int RunPack(const Invocation& call);    // JSON OUT
int RunInfo(const Invocation& call);    // BASE
int RunCheck(const Invocation& call);   // BASE
int RunExport(const Invocation& call);  // BASE DIR
int RunConvert(const Invocation& call); // OLD OUT
