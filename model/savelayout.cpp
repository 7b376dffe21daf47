#include "savelayout.h"

#include "pictureblock.h"

SaveLayout LayOutSave(int count, const std::function<int(int row)>& blockLength)
{
    SaveLayout layout;
    qint64 end = kHeaderSize; // where the next record's length word would stand
    for (int row = 0; row < count; ++row) {
        const int lengthWord = blockLength(row) + 2;
        if (layout.leftOut == 0 && !RecordFits(end, lengthWord)) {
            layout.firstLeftOut = row;
            layout.leftOut = count - row;
            layout.used = layout.written > 0 ? end - 2 : end;
        }
        end += 2 + lengthWord;
        if (layout.leftOut == 0)
            ++layout.written;
    }
    layout.wanted = count > 0 ? end - 2 : end;
    if (layout.leftOut == 0)
        layout.used = layout.wanted;
    return layout;
}

namespace {

// What a record takes in the file: its length word, the word that gives its
// ID and the block.
qint64 BytesOf(int length)
{
    return 4 + qint64(length);
}

} // namespace

void SaveLayoutSums::Assign(std::vector<int> lengths)
{
    mLengths = std::move(lengths);
    // Built in one pass: each node passes its sum on to its parent.
    mTree.assign(mLengths.size() + 1, 0);
    for (std::size_t i = 1; i < mTree.size(); ++i) {
        mTree[i] += BytesOf(mLengths[i - 1]);
        const std::size_t parent = i + (i & (~i + 1));
        if (parent < mTree.size())
            mTree[parent] += mTree[i];
    }
}

void SaveLayoutSums::SetLength(int row, int length)
{
    const qint64 change = BytesOf(length) - BytesOf(mLengths.at(std::size_t(row)));
    mLengths[std::size_t(row)] = length;
    for (std::size_t i = std::size_t(row) + 1; i < mTree.size(); i += i & (~i + 1))
        mTree[i] += change;
}

qint64 SaveLayoutSums::Prefix(int rows) const
{
    qint64 sum = 0;
    for (auto i = std::size_t(rows); i > 0; i -= i & (~i + 1))
        sum += mTree[i];
    return sum;
}

int SaveLayoutSums::RowsThatFit() const
{
    // A record fits when its length word, from where it starts, ends within
    // the limit: when what the rows up to it take, less its own length word,
    // ends there (RecordFits). That grows with every row, so the rows that
    // fit are the longest run from the first whose sum stays within room.
    const qint64 room = kBaseSizeLimit - kHeaderSize + 2;
    std::size_t rows = 0;
    qint64 taken = 0;
    std::size_t step = 1;
    while (step * 2 < mTree.size())
        step *= 2;
    for (; step > 0; step /= 2)
        if (rows + step < mTree.size() && taken + mTree[rows + step] <= room) {
            rows += step;
            taken += mTree[rows];
        }
    return int(rows);
}

SaveLayout SaveLayoutSums::Layout() const
{
    SaveLayout layout;
    const int count = Count();
    layout.written = RowsThatFit();
    if (layout.written < count) {
        layout.firstLeftOut = layout.written;
        layout.leftOut = count - layout.written;
    }
    const auto end = [this](int rows) { return kHeaderSize + Prefix(rows) - (rows > 0 ? 2 : 0); };
    layout.used = end(layout.written);
    layout.wanted = end(count);
    return layout;
}

int BlockLengthCache::Of(const PackedPicture& picture)
{
    const auto known = mKnown.find(picture);
    if (known != mKnown.end())
        return known->second;
    PictureBlock block;
    const int length = CompressPicture(picture, block);
    mKnown.emplace(picture, length);
    return length;
}
