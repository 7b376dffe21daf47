#include "recordtallies.h"

#include <QHash>

IdTally::IdTally() : mUses(std::size_t(1) << 16, 0) {}

bool IdTally::Add(std::uint16_t id)
{
    const std::uint32_t uses = ++mUses[id];
    if (uses == 2)
        ++mDuplicated;
    return uses == 2;
}

bool IdTally::Remove(std::uint16_t id)
{
    const std::uint32_t uses = mUses[id]--;
    if (uses == 2)
        --mDuplicated;
    return uses == 2;
}

void IdTally::Clear()
{
    std::fill(mUses.begin(), mUses.end(), 0);
    mDuplicated = 0;
}

std::uint64_t PictureHash(const PackedPicture& picture)
{
    // A fixed seed: the same picture has the same fingerprint whatever
    // Qt's per-process seed is. Not 0: with a seed, Qt hashes with the
    // processor's AES instructions where it has them, some 8 times faster
    // on a picture than without (0.07 against 0.52 ms for 4,367 of them).
    constexpr std::size_t kSeed = 0x9E3779B97F4A7C15ull;
    return qHashBits(picture.data(), picture.size(), kSeed);
}

bool PictureTally::Add(std::uint64_t hash)
{
    const std::uint32_t uses = ++mUses[hash];
    // The first record to share the picture counts as well as the second.
    if (uses == 2)
        mSharing += 2;
    else if (uses > 2)
        ++mSharing;
    return uses == 2;
}

bool PictureTally::Remove(std::uint64_t hash)
{
    const auto found = mUses.find(hash);
    const std::uint32_t uses = found->second--;
    if (uses == 1)
        mUses.erase(found);
    else if (uses == 2)
        mSharing -= 2;
    else
        --mSharing;
    return uses == 2;
}

bool PictureTally::Shared(std::uint64_t hash) const
{
    const auto found = mUses.find(hash);
    return found != mUses.end() && found->second > 1;
}

void PictureTally::Clear()
{
    mUses.clear();
    mSharing = 0;
}
