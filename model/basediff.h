#pragma once

#include "blocklist.h"
#include "recordlist.h"

#include <cstdint>
#include <vector>

// What changed from one base, A, to another, B: the records added, removed,
// moved and changed, and the block-list entries changed. The records are
// aligned on their content (ID and picture) as a person reads two lists side
// by side: a record inserted or moved does not make every record behind it
// count as changed.
//
// How: the records that stay in their order are found first (records equal at
// both ends, then records whose content occurs once on each side, kept in
// order of both, then a shortest edit between those; see basediff.cpp). Of
// the records left over, one whose very content is left over on the other
// side too has moved; the others left between the same two records that
// stayed are paired as changed, same ID first, then same picture, then in
// order; what is left after that was removed from A or added in B.

struct RecordDiff {
    enum class Kind {
        Added,   // in B only
        Removed, // in A only
        Moved,   // the same ID and picture, at another place in the order
        Changed, // at the same place, with another ID, picture or both
    };
    Kind kind = Kind::Added;
    int rowA = -1; // from 0; -1 for a record added
    int rowB = -1; // from 0; -1 for a record removed
    std::uint16_t idA = 0;
    std::uint16_t idB = 0;
    bool idChanged = false;      // Changed only
    bool pictureChanged = false; // Changed only

    bool operator==(const RecordDiff&) const = default;
};

struct BlockEntryDiff {
    int entry = 0; // from 0
    std::uint16_t idA = 0;
    std::uint16_t idB = 0;

    bool operator==(const BlockEntryDiff&) const = default;
};

struct BaseDiff {
    // In reading order: by the place in B, a record removed where it would
    // stand in B, in front of what takes its place.
    std::vector<RecordDiff> records;
    std::vector<BlockEntryDiff> blockEntries; // in entry order
    int unchanged = 0;                        // records that stayed as they were

    bool Same() const { return records.empty() && blockEntries.empty(); }
};

// The differences from a to b. Block lists are compared as stored, entry by
// entry. The time grows with the number of records and, only where records
// repeat, with the differences; a part of the lists too different to align
// within a bounded effort counts as removed and added (and then moved or
// changed), never as taking unbounded time or memory.
[[nodiscard]] BaseDiff DiffBases(const RecordSource& a, const BlockList& blockIDsA,
                                 const RecordSource& b, const BlockList& blockIDsB);
