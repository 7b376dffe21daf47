#include "savelayout.h"

#include "pictureblock.h"

SaveLayout LayOutSave(int count, const std::function<int(int row)>& blockLength)
{
    SaveLayout layout;
    qint64 end = kHeaderSize; // where the next record's length word would stand
    for (int row = 0; row < count; ++row) {
        const int lengthWord = blockLength(row) + 2;
        if (!RecordFits(end, lengthWord)) {
            layout.firstLeftOut = row;
            layout.leftOut = count - row;
            break;
        }
        end += 2 + lengthWord;
        ++layout.written;
    }
    layout.used = layout.written > 0 ? end - 2 : end;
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
