#pragma once

#include "recordlist.h"

#include <cstdint>
#include <vector>

// Questions asked of a whole record list.

// The next row after row `after` whose record has id, going round from the
// end to the first row; -1 when no record has it. after may be -1 (from the
// first row on) and is itself the last row looked at.
int NextRowWithID(const RecordSource& records, std::uint16_t id, int after);

// How many IDs are used by more than one record.
int DuplicatedIDs(const RecordSource& records);

// Whether the records are in order of ID (equal IDs in any order).
bool IsOrderedByID(const RecordSource& records);

// The order that sorts the records by ID, records with equal IDs keeping
// their order: row i of the sorted list is row order[i] of this one.
std::vector<int> OrderByID(const RecordSource& records);
