#pragma once

#include <QString>

#include <cstdint>

// How numbers are written for a person to read, in the window and in glbtool
// alike: one home for each form, so that every list, message and name agrees.

// A record's or block-list entry's ID as the lists show it: at least three
// digits, zero-padded ("007", "042", "1234").
QString IdText(std::uint16_t id);

// A number with its thousands separated by commas ("65,536"), whatever the
// machine's locale.
QString Grouped(qint64 number);

// A count with its noun, the number grouped: Counted(1, "record", "records")
// is "1 record", Counted(2183, "record", "records") is "2,183 records".
QString Counted(qint64 count, const char* one, const char* many);

// The word alone that fits count: "record" for 1, "records" otherwise.
QString Plural(qint64 count, const char* one, const char* many);
