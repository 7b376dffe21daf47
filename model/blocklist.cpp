#include "blocklist.h"

#include <utility>

void TidyBlockIDs(BlockList& ids)
{
    for (int i = 0; i < kBlockListSize - 1; ++i)
        for (int j = i + 1; j < kBlockListSize; ++j)
            if (ids[i] != 0 && ids[j] == ids[i])
                ids[j] = 0;

    // Ten bubble passes; a zero counts as greater than any ID.
    for (int pass = 0; pass < kBlockListSize; ++pass)
        for (int j = 0; j < kBlockListSize - 1; ++j)
            if (ids[j + 1] != 0 && (ids[j] == 0 || ids[j] > ids[j + 1]))
                std::swap(ids[j], ids[j + 1]);
}
