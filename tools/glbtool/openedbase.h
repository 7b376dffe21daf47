#pragma once

#include "basefile.h"
#include "blocklist.h"
#include "recordlist.h"

#include <QString>

enum class BaseKind {
    Compressed, // read as Open... reads it
    Old,        // read as Import old base... reads it
};

// A base as the window's Open... or Import old base... leaves it.
struct OpenedBase {
    bool ok = false; // the reader's result
    QString message; // the format message the reader showed, null when none
    RecordVector records;
    BlockList blockIDs{};
    LoadReport report; // why the reader failed, or where its loop ended
    BaseKind kind = BaseKind::Compressed;

    // Whether the reader took the file to its last byte. Only the compressed
    // reader can stop early and still succeed: an old base is read whole or
    // not at all. A compressed base read in part (at damage, or with a few
    // bytes left over) holds only the records in front of where it stopped.
    bool ReadWhole() const;
    // Where and why reading stopped early and how many records were read
    // before it, for a base not read whole: "read stopped early at byte
    // offset 530: the record runs past the end of the file; 1 record read
    // before it".
    QString StoppedEarly() const;
};

// Reads path into base, which must be new (no records, block list zeros), the
// way the file commands do: when the reader returns false, base is made new
// again, so that a half-read base never stays.
void OpenBase(const QString& path, BaseKind kind, OpenedBase& base);

// OpenBase, saying on standard error why the file was not read when the
// reader returns false.
[[nodiscard]] bool OpenBaseOrSayWhy(const QString& path, BaseKind kind, OpenedBase& base);

// "a compressed base" or "an old base".
QString KindName(BaseKind kind);
