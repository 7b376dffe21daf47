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

// Orders of a list of count rows: row i of the list in the new order is row
// order[i] of the list now.

// The order that moves the records of rows (ascending) by one row, up (by -1)
// or down (by 1), together and in their order: each passes the neighbour
// that is not moved; those already against the end of the list stay, and so
// do the ones behind them.
std::vector<int> NudgeOrder(int count, const std::vector<int>& rows, int by);

// The order that takes the records of rows (ascending) out and puts them, in
// their order, in front of the record now in row gap (count for the end).
std::vector<int> MoveToGapOrder(int count, const std::vector<int>& rows, int gap);

// Whether order leaves every row where it is.
bool IsIdentity(const std::vector<int>& order);

// Whether NudgeOrder(count, rows, by) would move any record: whether rows
// (ascending, each once) are not all against the end they move towards. Asks
// only the first and last of rows, never the other rows of the list.
bool NudgeMoves(int count, const std::vector<int>& rows, int by);
