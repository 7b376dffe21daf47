#pragma once

#include "basefile.h"
#include "picturecodec.h"

#include <functional>
#include <map>
#include <vector>

// What a save would write of a list of records, worked out from the length
// of each record's block alone, by the same rule as the writer's: the
// records that fit under the 65,536-byte limit, the first one left out, and
// the bytes of the limit used. Used is the file a save writes less the last
// record's length word, which the limit does not count; wanted is the same
// for all the records, as if there were no limit, so that the base is over
// the limit by wanted - 65,536 bytes exactly when records are left out.
struct SaveLayout {
    int written = 0;
    int leftOut = 0;
    int firstLeftOut = -1; // the row of the first record left out, -1 for none
    qint64 used = kHeaderSize;
    qint64 wanted = kHeaderSize;
    bool operator==(const SaveLayout&) const = default;
};

// Lays out count records; blockLength(row) gives the length of the row's
// block as SaveBase would compress it, and is asked once for every row.
SaveLayout LayOutSave(int count, const std::function<int(int row)>& blockLength);

// What a save would write, kept up to date as blocks change one at a time:
// the lengths are held in a tree of partial sums, so that a block's new
// length, and the layout after it, cost a few steps each instead of a pass
// over every row. Layout() equals LayOutSave over the same lengths.
class SaveLayoutSums {
public:
    // Takes these lengths afresh, one a row (a pass over them).
    void Assign(std::vector<int> lengths);
    // Row's block now has length.
    void SetLength(int row, int length);
    int Count() const { return int(mLengths.size()); }
    SaveLayout Layout() const;

private:
    // How many rows from the first fit under the limit.
    int RowsThatFit() const;
    // What the first rows records take in the file, length words included.
    qint64 Prefix(int rows) const;

    std::vector<int> mLengths;
    std::vector<qint64> mTree; // Fenwick tree of the bytes each row takes (4 + its length)
};

// The length of a picture's block as the writer compresses it, remembering
// the pictures already measured, so that equal pictures are compressed once.
class BlockLengthCache {
public:
    int Of(const PackedPicture& picture);

private:
    std::map<PackedPicture, int> mKnown;
};
