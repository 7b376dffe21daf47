#include "recordqueries.h"

#include <algorithm>
#include <numeric>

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
