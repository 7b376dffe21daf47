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
