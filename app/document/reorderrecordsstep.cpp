/*
 * Holds a permutation and its inverse: redo applies the one, undo the other, and the selection
 * finds its new rows through the inverse. Merging composes two permutations, so the inverse has to
 * be renewed with it.
 */
#include "reorderrecordsstep.h"

#include "recordqueries.h"

#include <algorithm>

namespace {

constexpr int kMoveStepId = 1;

// order must be a permutation: {2, 0, 1} gives {1, 2, 0}, as the record from row 2 lands in row 0.
std::vector<int> Inverse(const std::vector<int>& order)
{
    std::vector<int> inverse(order.size());
    for (std::size_t row = 0; row < order.size(); ++row)
        inverse[std::size_t(order[row])] = int(row);
    return inverse;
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
    // Mapped rows can come out unsorted, while a selection is kept ascending and mergeWith
    // compares the rows in that order.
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
    // QUndoStack tries no merge for an id of -1.
    return mMergeText.isEmpty() ? -1 : kMoveStepId;
}

bool ReorderRecordsStep::mergeWith(const QUndoCommand* other)
{
    // The cast relies on no other step type using kMoveStepId.
    const auto* next = static_cast<const ReorderRecordsStep*>(other);
    if (next->mMoved.rows != After().rows || next->mOrder.size() != mOrder.size())
        return false;
    // Row i after both steps holds what was at mOrder[next->mOrder[i]].
    std::vector<int> combined(mOrder.size());
    // {1, 0, 2} followed by {0, 2, 1} gives {1, 2, 0}.
    for (std::size_t row = 0; row < combined.size(); ++row)
        combined[row] = mOrder[std::size_t(next->mOrder[row])];
    mOrder = std::move(combined);
    mNewRowOf = Inverse(mOrder);
    if (next->text() != text())
        setText(mMergeText);
    // QUndoStack deletes a command that is obsolete after a merge.
    setObsolete(IsIdentity(mOrder));
    return true;
}
