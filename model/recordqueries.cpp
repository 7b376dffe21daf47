#include "recordqueries.h"

#include <algorithm>
#include <numeric>

namespace {

std::vector<bool> Marked(int count, const std::vector<int>& rows)
{
    std::vector<bool> marked(static_cast<std::size_t>(count), false);
    for (const int row : rows)
        marked[std::size_t(row)] = true;
    return marked;
}

} // namespace

int NextRowWithID(const RecordSource& records, std::uint16_t id, int after)
{
    const int count = records.Count();
    for (int step = 1; step <= count; ++step) {
        const int row = ((after + step) % count + count) % count;
        if (records.Record(row).ID == id)
            return row;
    }
    return -1;
}

int DuplicatedIDs(const RecordSource& records)
{
    // One count a possible ID, so that a base of thousands of records is
    // answered in one pass.
    std::vector<std::uint8_t> seen(std::size_t(1) << 16, 0);
    int duplicated = 0;
    for (int row = 0; row < records.Count(); ++row) {
        std::uint8_t& times = seen[records.Record(row).ID];
        if (times == 1)
            ++duplicated;
        if (times < 2)
            ++times;
    }
    return duplicated;
}

bool IsOrderedByID(const RecordSource& records)
{
    for (int row = 1; row < records.Count(); ++row)
        if (records.Record(row - 1).ID > records.Record(row).ID)
            return false;
    return true;
}

std::vector<int> OrderByID(const RecordSource& records)
{
    std::vector<int> order(static_cast<std::size_t>(records.Count()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&records](int a, int b) {
        return records.Record(a).ID < records.Record(b).ID;
    });
    return order;
}

std::vector<int> NudgeOrder(int count, const std::vector<int>& rows, int by)
{
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    const std::vector<bool> moving = Marked(count, rows);
    // Walking from the end the records move towards, each moving record
    // swaps places with its neighbour on that side when the neighbour stays;
    // one against the end of the list, or behind one that could not move,
    // stays where it is.
    std::vector<bool> holdsMoving = moving;
    const auto swapAt = [&](int row) {
        const int neighbour = row + by;
        if (neighbour < 0 || neighbour >= count || holdsMoving[std::size_t(neighbour)])
            return;
        std::swap(order[std::size_t(row)], order[std::size_t(neighbour)]);
        holdsMoving[std::size_t(neighbour)] = true;
        holdsMoving[std::size_t(row)] = false;
    };
    if (by < 0)
        for (int row = 0; row < count; ++row)
            if (moving[std::size_t(row)])
                swapAt(row);
    if (by > 0)
        for (int row = count - 1; row >= 0; --row)
            if (moving[std::size_t(row)])
                swapAt(row);
    return order;
}

bool NudgeMoves(int count, const std::vector<int>& rows, int by)
{
    if (rows.empty() || by == 0)
        return false;
    // The rows stay only when they fill the end of the list they move
    // towards: the first ones, or the last ones.
    const int moving = int(rows.size());
    return by < 0 ? rows.back() != moving - 1 : rows.front() != count - moving;
}

std::vector<int> MoveToGapOrder(int count, const std::vector<int>& rows, int gap)
{
    const std::vector<bool> moving = Marked(count, rows);
    std::vector<int> order;
    order.reserve(std::size_t(count));
    for (int row = 0; row <= count; ++row) {
        if (row == gap)
            order.insert(order.end(), rows.begin(), rows.end());
        if (row < count && !moving[std::size_t(row)])
            order.push_back(row);
    }
    return order;
}

bool IsIdentity(const std::vector<int>& order)
{
    for (std::size_t row = 0; row < order.size(); ++row)
        if (order[row] != int(row))
            return false;
    return true;
}
