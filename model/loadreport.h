#pragma once

#include <QString>
#include <QtGlobal>

// What the two readers report besides their truth value: why a load failed,
// and where and why the compressed reader's loop ended.

// Why a reader returned false.
enum class ReadFailure {
    None,        // the file was read (the loop may have stopped early, see LoadStop)
    NotOpened,   // the file could not be opened
    TooShort,    // under 14 bytes: no compressed base
    WrongMagic,  // the first four bytes are not "QLN\0"
    WrongSize,   // an old base is exactly 15,050 or 15,070 bytes long
    ShortRead,   // the file gave fewer bytes than its size promised
    OutOfMemory, // memory ran out while reading
};

// Why the compressed reader's loop ended. Every one of these leaves a
// successful load with the records read before it.
enum class LoadStop {
    EndOfFile,     // the last record ended exactly at the end of the file
    BytesLeftOver, // one to four bytes behind the last record
    RunsPastEnd,   // a record's length word reaches past the end of the file
    BadLength,     // a length word below 2 or above 1202
    BadBlock,      // a block that does not expand
};

inline constexpr char kNotEnoughMemory[] = "There is not enough memory for the whole base.";

struct LoadReport {
    ReadFailure failure = ReadFailure::None;
    QString reason; // the failure in words, with the system's reason where there is one
    LoadStop stop = LoadStop::EndOfFile;
    qint64 stopOffset = 0; // where the record or bytes that ended the loop begin
    qint64 fileSize = 0;

    // The loop ended at damage: a record it could not read, with whatever
    // follows it. A file that merely ends with a few spare bytes is not damaged.
    bool Damaged() const;
    // Why the loop ended where it did, in words.
    QString StopReason() const;

    // Records failure and its reason; returns false for the reader to pass on.
    bool Fail(ReadFailure why, const QString& text);
};
