#pragma once

// Records laid out to the byte around the size limit of a base.
#include "basebytes.h"

#include <map>
#include <optional>

// Pictures whose blocks have an exact length, for laying records out to the
// byte around the size limit.
class BlockLengths {
public:
    // A picture whose block is length bytes long; none when no picture of
    // the kinds tried gives that length.
    std::optional<PackedPicture> WithBlockLength(int length)
    {
        for (unsigned seed = 1; seed < 40; ++seed) {
            auto& table = TableFor(seed);
            if (const auto it = table.find(length); it != table.end())
                return PartlyRandomPicture(it->second, seed);
        }
        return std::nullopt;
    }

private:
    std::map<int, int>& TableFor(unsigned seed)
    {
        auto [it, added] = mTables.try_emplace(seed);
        if (added)
            for (int k = 0; k <= 600; ++k)
                it->second.try_emplace(int(Block(PartlyRandomPicture(k, seed)).size()), k);
        return it->second;
    }
    std::map<unsigned, std::map<int, int>> mTables;
};

inline BlockLengths& Lengths()
{
    static BlockLengths lengths;
    return lengths;
}

// Appends records that fill the file from offset 24 up to exactly offset
// end; false when a length was not found.
inline bool FillTo(RecordVector& records, int end)
{
    int remaining = end - 24;
    while (remaining > 0) {
        const int size = remaining <= 600 ? remaining : remaining < 1000 ? remaining / 2 : 600;
        const auto picture = Lengths().WithBlockLength(size - 4);
        if (!picture)
            return false;
        records.Append(MakeRecord(records.Count() + 1, *picture));
        remaining -= size;
    }
    return true;
}
