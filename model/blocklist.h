#pragma once

#include <array>
#include <cstdint>

// The block list: ten IDs, 0 marking an empty entry.
inline constexpr int kBlockListSize = 10;
using BlockList = std::array<std::uint16_t, kBlockListSize>;

// What the writer does before every save: duplicates cleared (the first of
// equal IDs stays), then the remaining IDs ascending from entry 0, zeros last.
void TidyBlockIDs(BlockList& blockIDs);
