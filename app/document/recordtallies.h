#pragma once

#include "picturecodec.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// Counts the record model keeps as records come, go and change, so that a
// change costs the records it touches and never a pass over the whole base.
// Each Add and Remove says whether the marking of the records that share the
// value changed with it: a value used once becoming used twice, or back.

// How many records use each ID, and how many IDs more than one record uses.
class IdTally {
public:
    IdTally();

    // True when id went from one record to two: both are now duplicates.
    bool Add(std::uint16_t id);
    // True when id went from two records to one: the one left is no longer a
    // duplicate.
    bool Remove(std::uint16_t id);
    bool Shared(std::uint16_t id) const { return mUses[id] > 1; }
    int DuplicatedIDs() const { return mDuplicated; }
    void Clear();

private:
    std::vector<std::uint32_t> mUses; // one count a possible ID
    int mDuplicated = 0;
};

// A picture's fingerprint: equal pictures have equal ones, and two of the
// pictures of a base that differ have the same one with a chance of about
// one in 2^64 for each pair.
std::uint64_t PictureHash(const PackedPicture& picture);

// How many records have each picture, by fingerprint, and how many records
// have a picture another record has too.
class PictureTally {
public:
    bool Add(std::uint64_t hash);
    bool Remove(std::uint64_t hash);
    bool Shared(std::uint64_t hash) const;
    int SharingRecords() const { return mSharing; }
    void Clear();

private:
    std::unordered_map<std::uint64_t, std::uint32_t> mUses; // pictures used at least once
    int mSharing = 0;
};
