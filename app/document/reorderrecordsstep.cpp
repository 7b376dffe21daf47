#include "reorderrecordsstep.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int kMoveStepId = 1;

std::vector<int> Inverse(const std::vector<int>& order)
{
    std::vector<int> inverse(order.size());
    for (std::size_t row = 0; row < order.size(); ++row)
        inverse[std::size_t(order[row])] = int(row);
    return inverse;
}

std::vector<bool> Marked(int count, const std::vector<int>& rows)
{
    std::vector<bool> marked(static_cast<std::size_t>(count), false);
    for (const int row : rows)
        marked[std::size_t(row)] = true;
    return marked;
}

} // namespace

ReorderRecordsStep::ReorderRecordsStep(BaseDocument& base, std::vector<int> order,
                                       RecordSelection moved, const QString& text,
                                       QString mergeText)
    : EditStep(base, text), mOrder(std::move(order)), mNewRowOf(Inverse(mOrder)),
      mMoved(std::move(moved)), mMergeText(std::move(mergeText))
{
}

RecordSelection ReorderRecordsStep::After() const
{
    RecordSelection after;
    for (const int row : mMoved.rows)
        after.rows.push_back(mNewRowOf[std::size_t(row)]);
    std::sort(after.rows.begin(), after.rows.end());
    after.current = mMoved.current < 0 ? -1 : mNewRowOf[std::size_t(mMoved.current)];
    return after;
}

void ReorderRecordsStep::redo()
{
    Rows().Reorder(mOrder);
    Select(After());
}

void ReorderRecordsStep::undo()
{
    Rows().Reorder(mNewRowOf);
    Select(mMoved);
}

int ReorderRecordsStep::id() const
{
    return mMergeText.isEmpty() ? -1 : kMoveStepId;
}

bool ReorderRecordsStep::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const ReorderRecordsStep*>(other);
    if (next->mMoved.rows != After().rows || next->mOrder.size() != mOrder.size())
        return false;
    // Row i after both steps holds what was at mOrder[next->mOrder[i]].
    std::vector<int> combined(mOrder.size());
    for (std::size_t row = 0; row < combined.size(); ++row)
        combined[row] = mOrder[std::size_t(next->mOrder[row])];
    mOrder = std::move(combined);
    mNewRowOf = Inverse(mOrder);
    if (next->text() != text())
        setText(mMergeText);
    setObsolete(IsIdentity(mOrder));
    return true;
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
