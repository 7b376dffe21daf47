#include "sequencealign.h"

#include <algorithm>
#include <unordered_map>

namespace {

// A part of both sequences still to align: x[xLo, xHi) against y[yLo, yHi).
struct Part {
    int xLo = 0;
    int xHi = 0;
    int yLo = 0;
    int yHi = 0;
};

// Pairs the items equal at the start and at the end of the part, narrowing it.
void KeepEqualEnds(const std::vector<int>& x, const std::vector<int>& y, Part& part,
                   std::vector<AlignedPair>& out)
{
    while (part.xLo < part.xHi && part.yLo < part.yHi && x[part.xLo] == y[part.yLo])
        out.push_back({part.xLo++, part.yLo++});
    while (part.xLo < part.xHi && part.yLo < part.yHi && x[part.xHi - 1] == y[part.yHi - 1])
        out.push_back({--part.xHi, --part.yHi});
}

// The longest run of pairs ascending in y, of pairs ascending in x
// (patience sorting, with a link back from each pile's top).
std::vector<AlignedPair> LongestAscending(const std::vector<AlignedPair>& pairs)
{
    std::vector<int> tops; // index into pairs of the top of each pile
    std::vector<int> back(pairs.size(), -1);
    for (int i = 0; i < int(pairs.size()); ++i) {
        const auto pile = std::lower_bound(tops.begin(), tops.end(), pairs[i].y,
                                           [&](int top, int y) { return pairs[top].y < y; });
        if (pile != tops.begin())
            back[i] = *(pile - 1);
        if (pile == tops.end())
            tops.push_back(i);
        else
            *pile = i;
    }
    std::vector<AlignedPair> run;
    for (int i = tops.empty() ? -1 : tops.back(); i >= 0; i = back[i])
        run.push_back(pairs[i]);
    std::reverse(run.begin(), run.end());
    return run;
}

// The items whose symbol occurs once in each side of the part, where their
// order agrees on both sides.
std::vector<AlignedPair> UniqueAnchors(const std::vector<int>& x, const std::vector<int>& y,
                                       const Part& part)
{
    struct Seen {
        int inX = 0;
        int inY = 0;
        int atY = -1;
    };
    std::unordered_map<int, Seen> seen;
    seen.reserve(std::size_t(part.xHi - part.xLo));
    for (int i = part.xLo; i < part.xHi; ++i)
        ++seen[x[i]].inX;
    for (int j = part.yLo; j < part.yHi; ++j) {
        const auto it = seen.find(y[j]);
        if (it != seen.end()) {
            ++it->second.inY;
            it->second.atY = j;
        }
    }
    std::vector<AlignedPair> candidates;
    for (int i = part.xLo; i < part.xHi; ++i) {
        const Seen& s = seen[x[i]];
        if (s.inX == 1 && s.inY == 1)
            candidates.push_back({i, s.atY});
    }
    return LongestAscending(candidates);
}

// Myers' shortest edit of the part, its diagonals appended to out. False,
// with nothing appended, when the edit is longer than kMaxEdit or the budget
// runs out first. trace[d] keeps the furthest x on diagonals -d-1..d+1 before
// step d, which is what walking back needs.
bool ShortestEdit(const std::vector<int>& x, const std::vector<int>& y, const Part& part,
                  long long& budget, std::vector<AlignedPair>& out)
{
    const int n = part.xHi - part.xLo;
    const int m = part.yHi - part.yLo;
    const int maxEdit = std::min(n + m, kMaxEdit);
    const int offset = maxEdit + 1;
    std::vector<int> furthest(std::size_t(2 * maxEdit + 3), 0);
    std::vector<std::vector<int>> trace;
    const auto equal = [&](int i, int j) { return x[part.xLo + i] == y[part.yLo + j]; };
    for (int d = 0; d <= maxEdit; ++d) {
        trace.emplace_back(furthest.begin() + (offset - d - 1),
                           furthest.begin() + (offset + d + 2));
        for (int k = -d; k <= d; k += 2) {
            int* v = furthest.data() + offset;
            int i = (k == -d || (k != d && v[k - 1] < v[k + 1])) ? v[k + 1] : v[k - 1] + 1;
            int j = i - k;
            const int snakeFrom = i;
            while (i < n && j < m && equal(i, j)) {
                ++i;
                ++j;
            }
            budget -= 1 + (i - snakeFrom);
            v[k] = i;
            if (i >= n && j >= m) {
                std::vector<AlignedPair> pairs;
                for (int back = d, bi = n, bj = m; back >= 0; --back) {
                    const int* before = trace[std::size_t(back)].data() + back + 1;
                    const int bk = bi - bj;
                    const bool down =
                        back == 0 || bk == -back || (bk != back && before[bk - 1] < before[bk + 1]);
                    const int fromK = back == 0 ? 0 : (down ? bk + 1 : bk - 1);
                    const int fromI = back == 0 ? 0 : before[fromK];
                    const int fromJ = fromI - fromK;
                    // The diagonal run that ends the step; the step itself
                    // comes from (fromI, fromJ) by one item of x or of y.
                    const int startI = back == 0 ? 0 : (down ? fromI : fromI + 1);
                    while (bi > startI && bj > 0) {
                        --bi;
                        --bj;
                        pairs.push_back({part.xLo + bi, part.yLo + bj});
                    }
                    bi = fromI;
                    bj = fromJ;
                }
                out.insert(out.end(), pairs.rbegin(), pairs.rend());
                return true;
            }
        }
        if (budget < 0)
            return false;
    }
    return false;
}

} // namespace

std::vector<AlignedPair> AlignSequences(const std::vector<int>& x, const std::vector<int>& y)
{
    std::vector<AlignedPair> pairs;
    long long budget = kEditBudget;
    // A list of parts rather than recursion: a long list split at every
    // anchor must not run out of stack.
    std::vector<Part> parts = {{0, int(x.size()), 0, int(y.size())}};
    while (!parts.empty()) {
        Part part = parts.back();
        parts.pop_back();
        KeepEqualEnds(x, y, part, pairs);
        if (part.xLo == part.xHi || part.yLo == part.yHi)
            continue;
        const std::vector<AlignedPair> anchors = UniqueAnchors(x, y, part);
        if (anchors.empty()) {
            (void)ShortestEdit(x, y, part, budget, pairs);
            continue;
        }
        int xFrom = part.xLo;
        int yFrom = part.yLo;
        for (const AlignedPair& anchor : anchors) {
            parts.push_back({xFrom, anchor.x, yFrom, anchor.y});
            pairs.push_back(anchor);
            xFrom = anchor.x + 1;
            yFrom = anchor.y + 1;
        }
        parts.push_back({xFrom, part.xHi, yFrom, part.yHi});
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const AlignedPair& a, const AlignedPair& b) { return a.x < b.x; });
    return pairs;
}
