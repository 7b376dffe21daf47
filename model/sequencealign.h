#pragma once

#include <vector>

// The alignment of two sequences of symbols (small whole numbers, equal
// symbols standing for equal items): which item of x stays, as which item of
// y, with the order kept on both sides.
struct AlignedPair {
    int x = 0;
    int y = 0;
    bool operator==(const AlignedPair&) const = default;
};

// The pairs, ascending in both x and y. Items equal at both ends are kept
// first; between them, items whose symbol occurs exactly once in each part
// anchor the alignment where their order agrees (the longest run of them in
// order on both sides), each part between anchors aligned again; a part
// without such anchors is aligned by the shortest edit (Myers), as long as
// that takes at most kEditBudget steps and an edit of at most kMaxEdit items.
// Beyond that the part stays unaligned, which is still a valid alignment: a
// repetitive pair of long and very different lists costs bounded time and
// memory.
[[nodiscard]] std::vector<AlignedPair> AlignSequences(const std::vector<int>& x,
                                                      const std::vector<int>& y);

inline constexpr long long kEditBudget = 50'000'000;
inline constexpr int kMaxEdit = 1000;
