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
