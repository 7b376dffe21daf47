// DiffBases: how two bases are aligned, record by record, as a person reads
// them side by side.
#include "basebytes.h"
#include "basediff.h"
#include "sequencealign.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A base written as letters: each lowercase letter is a record of its own
// (ID and picture its own); an uppercase letter is its lowercase record with
// another picture, a digit d the picture of the d-th letter ('0' for 'a')
// with another ID.
PackedPicture PictureOf(char letter, bool other)
{
    return PartlyRandomPicture(40, unsigned(letter) * 2 + (other ? 1 : 0));
}

std::unique_ptr<TQLRecord> RecordOf(char symbol)
{
    if (symbol >= '0' && symbol <= '9')
        return MakeRecord(500 + symbol, PictureOf(char('a' + symbol - '0'), false));
    if (symbol >= 'A' && symbol <= 'Z')
        return MakeRecord(symbol - 'A' + 'a', PictureOf(char(symbol - 'A' + 'a'), true));
    return MakeRecord(symbol, PictureOf(symbol, false));
}

std::unique_ptr<RecordVector> BaseOf(const std::string& letters)
{
    auto base = std::make_unique<RecordVector>();
    for (const char symbol : letters)
        base->Append(RecordOf(symbol));
    return base;
}

// The differences, rows from 1: "+:3" added as row 3 of B, "-2:" removed
// from row 2 of A, ">5:1" moved, and for a change "p3:3" (picture), "i3:3"
// (ID) or "b3:3" (both).
std::string Described(const BaseDiff& diff)
{
    std::string text;
    for (const RecordDiff& d : diff.records) {
        if (!text.empty())
            text += ' ';
        switch (d.kind) {
        case RecordDiff::Kind::Added:
            text += '+';
            break;
        case RecordDiff::Kind::Removed:
            text += '-';
            break;
        case RecordDiff::Kind::Moved:
            text += '>';
            break;
        case RecordDiff::Kind::Changed:
            text += d.idChanged && d.pictureChanged ? 'b' : d.idChanged ? 'i' : 'p';
            break;
        }
        text += (d.rowA >= 0 ? std::to_string(d.rowA + 1) : "") + ":" +
                (d.rowB >= 0 ? std::to_string(d.rowB + 1) : "");
    }
    return text;
}

std::string Diffed(const std::string& a, const std::string& b)
{
    const auto baseA = BaseOf(a);
    const auto baseB = BaseOf(b);
    return Described(DiffBases(*baseA, {}, *baseB, {}));
}

struct AlignCase {
    const char* name;
    std::string a;
    std::string b;
    std::string expected;
};

void PrintTo(const AlignCase& c, std::ostream* out)
{
    *out << c.name;
}

class DiffAlignment : public testing::TestWithParam<AlignCase> {};

} // namespace

TEST_P(DiffAlignment, ReadsAsAPersonReadsIt)
{
    const AlignCase& c = GetParam();
    EXPECT_EQ(Diffed(c.a, c.b), c.expected) << c.a << " -> " << c.b;
}

INSTANTIATE_TEST_SUITE_P(
    Edits, DiffAlignment,
    testing::Values(AlignCase{"Same", "abcde", "abcde", ""}, AlignCase{"BothEmpty", "", "", ""},
                    AlignCase{"InsertedInTheMiddle", "abcde", "abxcde", "+:3"},
                    AlignCase{"InsertedIntoEmpty", "", "ab", "+:1 +:2"},
                    AlignCase{"FirstDeleted", "abcde", "bcde", "-1:"},
                    AlignCase{"LastDeleted", "abcde", "abcd", "-5:"},
                    AlignCase{"AllDeleted", "abc", "", "-1: -2: -3:"},
                    AlignCase{"DeletedAndInsertedApart", "abcdef", "bcdxef", "-1: +:4"},
                    AlignCase{"LastMovedToTheFront", "abcde", "eabcd", ">5:1"},
                    AlignCase{"FirstMovedToTheBack", "abcde", "bcdea", ">1:5"},
                    AlignCase{"TwoSwapped", "abcd", "acbd", ">2:3"},
                    AlignCase{"MovedAndInserted", "abcdefgh", "hxabcdefg", ">8:1 +:2"},
                    AlignCase{"PictureChanged", "abcde", "abCde", "p3:3"},
                    AlignCase{"IdChanged", "abcde", "ab2de", "i3:3"},
                    AlignCase{"BothChanged", "abcde", "abxde", "b3:3"},
                    AlignCase{"AllReplaced", "abc", "xyz", "b1:1 b2:2 b3:3"},
                    // The record with c's ID pairs with c, not with the
                    // record that now stands where c stood.
                    AlignCase{"InsertedInFrontOfAChange", "abcde", "abxCde", "+:3 p3:4"},
                    AlignCase{"PictureKeptIdChangedBehindAnInsert", "abcde", "abx2de", "+:3 i3:4"},
                    AlignCase{"ChangedAndMoved", "abcdef", "fabCde", ">6:1 p3:4"},
                    // Read at one place: what was removed, then what came.
                    AlignCase{"RemovedWhereAMovedOneLands", "axbcdm", "ambcd", "-2: >6:2"},
                    // Records that repeat align by the shortest edit.
                    AlignCase{"RepeatsInserted", "aaaa", "aaxaa", "+:3"},
                    AlignCase{"RepeatsDeleted", "abababab", "ababbab", "-5:"}),
    [](const testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

// A full base of different pictures with 100 records moved and 100 changed,
// as the benchmark diffs it: exactly those 200 are reported, and every other
// record stays, however far the moves shifted it.
TEST(DiffBases, FindsEveryMoveAndChangeInALargeBase)
{
    constexpr int kCount = 3000;
    RecordVector a;
    std::vector<std::unique_ptr<TQLRecord>> rows;
    for (int row = 0; row < kCount; ++row) {
        a.Append(MakeRecord(row, PartlyRandomPicture(30, unsigned(row))));
        rows.push_back(MakeRecord(row, PartlyRandomPicture(30, unsigned(row))));
    }
    for (int k = 0; k < 100; ++k)
        rows[std::size_t(7 + 29 * k)]->PicData[0] ^= 0x40; // changed
    std::vector<std::unique_ptr<TQLRecord>> moved;
    for (int k = 99; k >= 0; --k) {
        const auto from = rows.begin() + 20 + 29 * k;
        moved.push_back(std::move(*from));
        rows.erase(from);
    }
    for (std::size_t k = 0; k < moved.size(); ++k)
        rows.insert(rows.begin() + std::ptrdiff_t(kCount - 100 - 17 * k), std::move(moved[k]));
    RecordVector b;
    for (auto& record : rows)
        b.Append(std::move(record));

    const BaseDiff diff = DiffBases(a, {}, b, {});
    int movedSeen = 0;
    int changedSeen = 0;
    for (const RecordDiff& d : diff.records) {
        movedSeen += d.kind == RecordDiff::Kind::Moved;
        changedSeen += d.kind == RecordDiff::Kind::Changed && d.pictureChanged && !d.idChanged &&
                       d.idA == d.idB;
    }
    EXPECT_EQ(movedSeen, 100);
    EXPECT_EQ(changedSeen, 100);
    EXPECT_EQ(diff.records.size(), 200U);
    EXPECT_EQ(diff.unchanged, kCount - 200);
}

// Long lists of repeated records that differ everywhere cannot be aligned
// within the effort allowed: they still give a valid answer, at once, each
// record paired as changed in order.
TEST(DiffBases, VeryDifferentRepetitiveBasesStayBounded)
{
    const std::string a(20000, 'a');
    std::string b(20000, 'b');
    for (std::size_t i = 0; i < b.size(); i += 3)
        b[i] = 'c';
    const auto baseA = BaseOf(a);
    const auto baseB = BaseOf(b);
    const BaseDiff diff = DiffBases(*baseA, {}, *baseB, {});
    ASSERT_EQ(diff.records.size(), 20000U);
    for (std::size_t i = 0; i < diff.records.size(); ++i) {
        EXPECT_EQ(diff.records[i].kind, RecordDiff::Kind::Changed);
        EXPECT_EQ(diff.records[i].rowA, int(i));
        EXPECT_EQ(diff.records[i].rowB, int(i));
    }
    // Repeats that differ little are still aligned exactly.
    std::string oneMore = a;
    oneMore.insert(12345, 1, 'x');
    const auto baseC = BaseOf(oneMore);
    EXPECT_EQ(Described(DiffBases(*baseA, {}, *baseC, {})), "+:12346");
}

TEST(DiffBases, ComparesBlockListsEntryByEntryAsStored)
{
    const auto records = BaseOf("ab");
    const BlockList a = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0};
    const BlockList b = {1, 3, 2, 0, 0, 0, 0, 0, 0, 9};
    const BaseDiff diff = DiffBases(*records, a, *records, b);
    EXPECT_TRUE(diff.records.empty());
    EXPECT_FALSE(diff.Same());
    const std::vector<BlockEntryDiff> expected = {{1, 2, 3}, {2, 3, 2}, {9, 0, 9}};
    EXPECT_EQ(diff.blockEntries, expected);
    EXPECT_TRUE(DiffBases(*records, a, *records, a).Same());
}

namespace {

int LongestCommon(const std::vector<int>& x, const std::vector<int>& y)
{
    std::vector<std::vector<int>> lcs(x.size() + 1, std::vector<int>(y.size() + 1, 0));
    for (std::size_t i = 1; i <= x.size(); ++i)
        for (std::size_t j = 1; j <= y.size(); ++j)
            lcs[i][j] = x[i - 1] == y[j - 1] ? lcs[i - 1][j - 1] + 1
                                             : std::max(lcs[i - 1][j], lcs[i][j - 1]);
    return lcs[x.size()][y.size()];
}

// Whether, once the equal ends are taken off, no symbol occurs exactly once
// on both sides: then the whole middle is aligned by the shortest edit.
bool NoUniqueAnchors(std::vector<int> x, std::vector<int> y)
{
    while (!x.empty() && !y.empty() && x.front() == y.front()) {
        x.erase(x.begin());
        y.erase(y.begin());
    }
    while (!x.empty() && !y.empty() && x.back() == y.back()) {
        x.pop_back();
        y.pop_back();
    }
    for (const int symbol : x)
        if (std::count(x.begin(), x.end(), symbol) == 1 &&
            std::count(y.begin(), y.end(), symbol) == 1)
            return false;
    return true;
}

} // namespace

// Any two sequences give a valid alignment (equal symbols, ascending on both
// sides); where the shortest edit aligns them, it keeps as many as any
// alignment can.
TEST(AlignSequences, KeepsTheLongestCommonRunOfRepeatedSymbols)
{
    std::mt19937 random(7);
    int minimalChecked = 0;
    for (int round = 0; round < 2000; ++round) {
        std::vector<int> x(random() % 24);
        std::vector<int> y(random() % 24);
        for (int& symbol : x)
            symbol = int(random() % 3);
        for (int& symbol : y)
            symbol = int(random() % 3);
        const std::vector<AlignedPair> pairs = AlignSequences(x, y);
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            ASSERT_EQ(x[std::size_t(pairs[i].x)], y[std::size_t(pairs[i].y)]);
            if (i > 0) {
                ASSERT_GT(pairs[i].x, pairs[i - 1].x);
                ASSERT_GT(pairs[i].y, pairs[i - 1].y);
            }
        }
        if (NoUniqueAnchors(x, y)) {
            ASSERT_EQ(int(pairs.size()), LongestCommon(x, y)) << "round " << round;
            ++minimalChecked;
        }
    }
    EXPECT_GT(minimalChecked, 1000);
}
