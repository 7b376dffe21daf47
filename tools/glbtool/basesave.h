#pragma once

#include "blocklist.h"
#include "recordlist.h"

#include <QString>

// Writes the base to path as Save As... does and returns the program's exit
// code (console.h): 1 with the reason on standard error when it is not
// written, else 0. Records that did not fit under the size limit are told on
// standard error, the first of them by its number (from 1); the save itself
// succeeded and wrote exactly what the window's save writes, so the exit code
// stays 0. blockIDs is tidied, as the save tidies it.
int SaveBaseOrSayWhy(const QString& path, const RecordSource& records, BlockList& blockIDs);
