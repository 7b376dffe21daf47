#include "basediff.h"

#include "sequencealign.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <tuple>
#include <unordered_map>

namespace {

// A quick hash of a picture, with the ID mixed in when it counts; equal
// hashes are only candidates, checked byte for byte.
std::uint64_t ContentHash(const TQLRecord& record, bool withID)
{
    static_assert(kPackedSize % 8 == 0);
    std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ (withID ? record.ID : 0U);
    for (std::size_t i = 0; i < kPackedSize; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, record.PicData.data() + i, sizeof word);
        hash = (hash ^ word) * 0x100000001B3ULL;
        hash ^= hash >> 29;
    }
    return hash;
}

// Every record of both lists as a symbol, equal records (same picture, and
// same ID when withID) as the same symbol.
struct Symbols {
    std::vector<int> a;
    std::vector<int> b;
};

Symbols SymbolsOf(const RecordSource& a, const RecordSource& b, bool withID)
{
    struct Known {
        const TQLRecord* record;
        int symbol;
    };
    std::unordered_map<std::uint64_t, std::vector<Known>> known;
    known.reserve(std::size_t(a.Count()) + std::size_t(b.Count()));
    int next = 0;
    const auto symbolOf = [&](const TQLRecord& record) {
        std::vector<Known>& bucket = known[ContentHash(record, withID)];
        for (const Known& k : bucket)
            if ((!withID || k.record->ID == record.ID) && k.record->PicData == record.PicData)
                return k.symbol;
        bucket.push_back({&record, next});
        return next++;
    };
    Symbols symbols;
    for (int row = 0; row < a.Count(); ++row)
        symbols.a.push_back(symbolOf(a.Record(row)));
    for (int row = 0; row < b.Count(); ++row)
        symbols.b.push_back(symbolOf(b.Record(row)));
    return symbols;
}

// The records that stayed, and for every other one the gap between two of
// them that it lies in (gap g lies in front of the g-th record that stayed).
struct Alignment {
    std::vector<AlignedPair> kept;
    std::vector<int> gapA; // -1 for a record that stayed
    std::vector<int> gapB;
};

std::vector<int> GapsOf(int count, const std::vector<AlignedPair>& kept, bool sideA)
{
    std::vector<int> gaps(std::size_t(count), -1);
    std::size_t next = 0;
    for (int row = 0; row < count; ++row) {
        const auto at = [&](std::size_t i) { return sideA ? kept[i].x : kept[i].y; };
        while (next < kept.size() && at(next) < row)
            ++next;
        if (next == kept.size() || at(next) != row)
            gaps[std::size_t(row)] = int(next);
    }
    return gaps;
}

// Pairs what is left over, step by step, each step taking what the earlier
// ones left.
class Pairing {
public:
    Pairing(const RecordSource& a, const RecordSource& b, const Alignment& alignment)
        : mA(a), mB(b), mAlignment(alignment), mUsedA(std::size_t(a.Count()), false),
          mUsedB(std::size_t(b.Count()), false)
    {
    }

    // A record whose whole content is left over on both sides has moved.
    void Moves(const Symbols& content)
    {
        std::unordered_map<int, std::deque<int>> leftInA;
        for (int row = 0; row < mA.Count(); ++row)
            if (LeftA(row))
                leftInA[content.a[std::size_t(row)]].push_back(row);
        for (int row = 0; row < mB.Count(); ++row) {
            const auto it = LeftB(row) ? leftInA.find(content.b[std::size_t(row)]) : leftInA.end();
            if (it == leftInA.end() || it->second.empty())
                continue;
            Add(RecordDiff::Kind::Moved, it->second.front(), row);
            it->second.pop_front();
        }
    }

    // In each gap, what is left is paired as changed: same ID first, then
    // same picture, then in order.
    void Changes(const Symbols& pictures)
    {
        std::vector<std::vector<int>> gapsA(mAlignment.kept.size() + 1);
        std::vector<std::vector<int>> gapsB(mAlignment.kept.size() + 1);
        for (int row = 0; row < mA.Count(); ++row)
            if (LeftA(row))
                gapsA[std::size_t(mAlignment.gapA[std::size_t(row)])].push_back(row);
        for (int row = 0; row < mB.Count(); ++row)
            if (LeftB(row))
                gapsB[std::size_t(mAlignment.gapB[std::size_t(row)])].push_back(row);
        for (std::size_t gap = 0; gap < gapsA.size(); ++gap) {
            if (gapsA[gap].empty() || gapsB[gap].empty())
                continue;
            PairBy(gapsA[gap], gapsB[gap], [&](int row, bool sideA) {
                return int(sideA ? mA.Record(row).ID : mB.Record(row).ID);
            });
            PairBy(gapsA[gap], gapsB[gap], [&](int row, bool sideA) {
                return sideA ? pictures.a[std::size_t(row)] : pictures.b[std::size_t(row)];
            });
            PairInOrder(gapsA[gap], gapsB[gap]);
        }
    }

    // Everything still left was removed or added.
    std::vector<RecordDiff> Finish()
    {
        for (int row = 0; row < mA.Count(); ++row)
            if (LeftA(row))
                Add(RecordDiff::Kind::Removed, row, -1);
        for (int row = 0; row < mB.Count(); ++row)
            if (LeftB(row))
                Add(RecordDiff::Kind::Added, -1, row);
        std::sort(mFound.begin(), mFound.end(), [&](const RecordDiff& x, const RecordDiff& y) {
            return ReadingPlace(x) < ReadingPlace(y);
        });
        return std::move(mFound);
    }

private:
    bool LeftA(int row) const
    {
        return mAlignment.gapA[std::size_t(row)] >= 0 && !mUsedA[std::size_t(row)];
    }
    bool LeftB(int row) const
    {
        return mAlignment.gapB[std::size_t(row)] >= 0 && !mUsedB[std::size_t(row)];
    }

    // Pairs rows of a gap whose key (a symbol or an ID) is the same, each
    // with the first of the other side's still free.
    template <typename Key>
    void PairBy(const std::vector<int>& rowsA, const std::vector<int>& rowsB, const Key& keyOf)
    {
        std::unordered_map<int, std::deque<int>> free;
        for (const int b : rowsB)
            if (!mUsedB[std::size_t(b)])
                free[keyOf(b, false)].push_back(b);
        for (const int a : rowsA) {
            if (mUsedA[std::size_t(a)])
                continue;
            const auto it = free.find(keyOf(a, true));
            if (it == free.end() || it->second.empty())
                continue;
            AddChanged(a, it->second.front());
            it->second.pop_front();
        }
    }

    void PairInOrder(const std::vector<int>& rowsA, const std::vector<int>& rowsB)
    {
        auto b = rowsB.begin();
        for (const int a : rowsA) {
            if (mUsedA[std::size_t(a)])
                continue;
            while (b != rowsB.end() && mUsedB[std::size_t(*b)])
                ++b;
            if (b == rowsB.end())
                return;
            AddChanged(a, *b++);
        }
    }

    void AddChanged(int rowA, int rowB)
    {
        RecordDiff& change = Add(RecordDiff::Kind::Changed, rowA, rowB);
        change.idChanged = change.idA != change.idB;
        change.pictureChanged = mA.Record(rowA).PicData != mB.Record(rowB).PicData;
    }

    RecordDiff& Add(RecordDiff::Kind kind, int rowA, int rowB)
    {
        RecordDiff found;
        found.kind = kind;
        found.rowA = rowA;
        found.rowB = rowB;
        if (rowA >= 0) {
            mUsedA[std::size_t(rowA)] = true;
            found.idA = mA.Record(rowA).ID;
        }
        if (rowB >= 0) {
            mUsedB[std::size_t(rowB)] = true;
            found.idB = mB.Record(rowB).ID;
        }
        return mFound.emplace_back(found);
    }

    // Where a difference is read: at its row in B; a record removed at the
    // place in B where its gap begins, in front of what stands there.
    std::tuple<int, int, int> ReadingPlace(const RecordDiff& d) const
    {
        if (d.rowB >= 0)
            return {d.rowB, 1, d.rowA};
        const int gap = mAlignment.gapA[std::size_t(d.rowA)];
        const int place = gap == 0 ? 0 : mAlignment.kept[std::size_t(gap - 1)].y + 1;
        return {place, 0, d.rowA};
    }

    const RecordSource& mA;
    const RecordSource& mB;
    const Alignment& mAlignment;
    std::vector<bool> mUsedA;
    std::vector<bool> mUsedB;
    std::vector<RecordDiff> mFound;
};

std::vector<BlockEntryDiff> DiffBlockLists(const BlockList& a, const BlockList& b)
{
    std::vector<BlockEntryDiff> changed;
    for (int entry = 0; entry < kBlockListSize; ++entry)
        if (a[std::size_t(entry)] != b[std::size_t(entry)])
            changed.push_back({entry, a[std::size_t(entry)], b[std::size_t(entry)]});
    return changed;
}

} // namespace

BaseDiff DiffBases(const RecordSource& a, const BlockList& blockIDsA, const RecordSource& b,
                   const BlockList& blockIDsB)
{
    const Symbols content = SymbolsOf(a, b, true);
    Alignment alignment;
    alignment.kept = AlignSequences(content.a, content.b);
    alignment.gapA = GapsOf(a.Count(), alignment.kept, true);
    alignment.gapB = GapsOf(b.Count(), alignment.kept, false);

    Pairing pairing(a, b, alignment);
    pairing.Moves(content);
    pairing.Changes(SymbolsOf(a, b, false));

    BaseDiff diff;
    diff.records = pairing.Finish();
    diff.blockEntries = DiffBlockLists(blockIDsA, blockIDsB);
    diff.unchanged = int(alignment.kept.size());
    return diff;
}
