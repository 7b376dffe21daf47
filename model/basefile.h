#pragma once

#include "blocklist.h"
#include "loadreport.h"
#include "messagesink.h"
#include "recordlist.h"

#include <QIODevice>
#include <QString>

// The compressed base file: "QLN\0", the block list (ten 16-bit IDs), then
// records of [length word L][ID][LZO1X block of L - 2 bytes] to the end of the
// file. All numbers little-endian.

inline constexpr char kMessageNotV2[] = "This file is not new Quillon base (v2).";
inline constexpr char kMessageNotCompressed[] = "This file is not new Quillon base (compressed)";

inline constexpr qint64 kBaseSizeLimit = 65536; // no record may end past it
inline constexpr int kMaxLengthWord = 1202;     // 2 for the ID + the 1200-byte scratch buffer

// The writer's limit: a record whose length word would stand at start is
// written only if start plus the length word's value stays within 65,536
// bytes; the length word itself does not count.
inline constexpr bool RecordFits(qint64 start, int lengthWord)
{
    return start + lengthWord <= kBaseSizeLimit;
}

inline constexpr qint64 kHeaderSize = 24; // the magic and the block list

// Whether the file at path starts with the magic of a compressed base, "QLN"
// and a zero byte: what tells a base from other files, whatever its name.
[[nodiscard]] bool IsBaseFile(const QString& path);

// Reads a base from file, a random-access device open for reading, adding its
// records at the end of records. False (with a message for the two format
// tests) when the file is not accepted or cannot be read, also when memory
// runs out; blockIDs may then hold what was read and records the rows added
// so far. report, when given, says why it failed or where and why the reading
// loop ended.
[[nodiscard]] bool LoadBase(QIODevice& file, RecordList& records, BlockList& blockIDs,
                            MessageSink& messages, LoadReport* report = nullptr);
// As above, from a path; on success fileName becomes path.
[[nodiscard]] bool LoadBase(const QString& path, RecordList& records, BlockList& blockIDs,
                            QString& fileName, MessageSink& messages, LoadReport* report = nullptr);

struct SaveReport {
    int written = 0;       // records written
    int leftOut = 0;       // records that did not fit under the size limit
    int firstLeftOut = -1; // row of the first of them
    QString error;         // why a failed save failed
};

// Tidies blockIDs, then writes the base to out. Records from the first that
// would end past 65,536 bytes on are left out, and the report says so; the
// save still succeeds. False when a picture does not compress, a write fails
// or memory runs out.
[[nodiscard]] bool SaveBase(QIODevice& out, const RecordSource& records, BlockList& blockIDs,
                            SaveReport* report = nullptr);
// As above, to a path, replacing the file only once every byte is written; a
// failed save leaves an existing file as it was. On success fileName becomes
// path. The block list stays tidied whatever the outcome.
[[nodiscard]] bool SaveBase(const QString& path, const RecordSource& records, BlockList& blockIDs,
                            QString& fileName, SaveReport* report = nullptr);
