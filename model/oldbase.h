#pragma once

#include "blocklist.h"
#include "loadreport.h"
#include "messagesink.h"
#include "recordlist.h"

#include <QIODevice>
#include <QString>

// The old, uncompressed base: 25 slot IDs (50 bytes), 25 packed pictures of
// 600 bytes, and in the longer of its two sizes the block list. It is read,
// never written.

inline constexpr char kMessageNotOldBase[] = "This file is not old Quillon base (w/o compression).";

inline constexpr int kOldSlotCount = 25;
inline constexpr qint64 kOldBaseSize = 15050;
inline constexpr qint64 kOldBaseWithBlockListSize = 15070;

// Adds the records of the non-empty slots, in slot order, at the top of
// records, and reads the block list (zeros for the shorter size). False (with
// a message for a file of any other size) when the file is not accepted or
// cannot be read, also when memory runs out; report, when given, says why.
[[nodiscard]] bool ImportOldBase(QIODevice& file, RecordList& records, BlockList& blockIDs,
                                 MessageSink& messages, LoadReport* report = nullptr);
[[nodiscard]] bool ImportOldBase(const QString& path, RecordList& records, BlockList& blockIDs,
                                 MessageSink& messages, LoadReport* report = nullptr);
