// One picture compressed into a block and expanded again, and what the
// expansion does with blocks that are broken or do not fit.
#include "basebytes.h"
#include "lzodll.h"
#include "pictureblock.h"

#include <lzo1x.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

// Copies just the used part out of the block's buffer, so that tests can shorten or lengthen the
// stream by a byte.
std::vector<std::uint8_t> Compress(const PackedPicture& picture)
{
    PictureBlock block;
    const int length = CompressPicture(picture, block);
    EXPECT_GT(length, 0);
    return {block.get(), block.get() + length};
}

const std::uint8_t* Bytes(const QByteArray& block)
{
    return reinterpret_cast<const std::uint8_t*>(block.constData());
}

// What block expands to with all the room it wants, or nothing when it is
// no whole LZO1X stream.
QByteArray Expanded(const QByteArray& block)
{
    // Far more room than the longest stream tested here needs, 1200 bytes. The length passed in is
    // the room; the call replaces it with the number of bytes written.
    QByteArray out(64 * 1024, '\0');
    lzo_uint length = lzo_uint(out.size());
    if (lzo1x_decompress_safe(Bytes(block), lzo_uint(block.size()),
                              reinterpret_cast<std::uint8_t*>(out.data()), &length,
                              nullptr) != LZO_E_OK)
        return {};
    out.truncate(qsizetype(length));
    return out;
}

// A destination with guard bytes right behind its 600 bytes.
struct Guarded {
    PackedPicture picture;
    std::array<std::uint8_t, 64> guard;
};
// Padding between the two members would swallow an overrun before it reached the guard, and the
// test would pass wrongly.
static_assert(offsetof(Guarded, guard) == kPackedSize);

} // namespace

TEST(PictureBlock, StartUpCheckPasses)
{
    EXPECT_TRUE(LzoLibraryUsable());
}

class BlockRoundTrip : public testing::TestWithParam<unsigned> {};

TEST_P(BlockRoundTrip, RandomPictureComesBackWhole)
{
    const PackedPicture original = RandomPicture(GetParam());
    const std::vector<std::uint8_t> block = Compress(original);
    EXPECT_LE(block.size(), std::size_t(kBlockRoom));
    PackedPicture expanded{};
    EXPECT_EQ(DecompressPicture(block.data(), block.size(), expanded), 600);
    EXPECT_EQ(expanded, original);
}

// The upper end of Range is excluded: seeds 1 to 8.
INSTANTIATE_TEST_SUITE_P(Seeds, BlockRoundTrip, testing::Range(1u, 9u));

TEST(PictureBlock, SizesOfUniformAndUnrepeatedPictures)
{
    for (std::uint8_t level : {0x00, 0x55, 0xAA, 0xFF}) {
        PackedPicture uniform;
        uniform.fill(level);
        EXPECT_LE(Compress(uniform).size(), 12u) << int(level);
    }
    // Random bytes offer hardly any repeats, so the block grows beyond the picture's 600 bytes; a
    // buffer of just the packed size would be too small for it.
    EXPECT_GT(Compress(RandomPicture(42)).size(), 600u);
}

TEST(PictureBlock, BrokenBlocksGiveZero)
{
    const PackedPicture original = RandomPicture(7);
    std::vector<std::uint8_t> block = Compress(original);

    PackedPicture out{};
    // The last byte belongs to the stream's end marker, so the stream never ends properly although
    // the picture data is complete.
    EXPECT_EQ(DecompressPicture(block.data(), block.size() - 1, out), 0) << "cut short";

    block.push_back(0);
    // Cleared so that the 600 bytes compared below must come from this call. They arrive before
    // the surplus byte is noticed, so the return value, not the buffer, tells whether a block was
    // good.
    out.fill(0);
    EXPECT_EQ(DecompressPicture(block.data(), block.size(), out), 0) << "one byte over";
    EXPECT_EQ(out, original) << "all 600 bytes came out nevertheless";

    EXPECT_EQ(DecompressPicture(block.data(), 0, out), 0) << "empty";
    // A well-formed stream that holds no data at all, so its length is 0 as well.
    const std::uint8_t endMarkerOnly[] = {0x11, 0x00, 0x00};
    EXPECT_EQ(DecompressPicture(endMarkerOnly, sizeof endMarkerOnly, out), 0) << "end marker only";
}

TEST(PictureBlock, StreamLongerThanAPictureWritesNothingPastIt)
{
    // From a single byte too many up to twice a picture.
    for (int size : {601, 700, 1200}) {
        QByteArray input(size, '\0');
        for (int i = 0; i < size; ++i)
            input[i] = char(i * 7 + i / 5);
        const QByteArray block = RawBlock(input);
        // A whole stream, refused only for its length.
        ASSERT_EQ(Expanded(block), input) << size;
        // The guard's known filler sits right behind the picture, so even one byte written past
        // 600 changes it.
        Guarded out{};
        out.guard.fill(0xCC);
        EXPECT_EQ(DecompressPicture(Bytes(block), std::size_t(block.size()), out.picture), 0)
            << size;
        for (std::uint8_t byte : out.guard)
            ASSERT_EQ(byte, 0xCC) << size;
    }
}

TEST(PictureBlock, ShortStreamFillsOnlyItsBytes)
{
    QByteArray input(300, '\0');
    for (int i = 0; i < input.size(); ++i)
        input[i] = char(i);
    // A short but whole stream is no failure: its own length, 300, comes back, and the bytes
    // behind it keep their old content. A caller that needs a full picture has to compare the
    // result with 600.
    const QByteArray block = RawBlock(input);
    ASSERT_FALSE(block.isEmpty());
    PackedPicture out;
    out.fill(0xAB);
    EXPECT_EQ(DecompressPicture(Bytes(block), std::size_t(block.size()), out), 300);
    EXPECT_TRUE(std::equal(input.begin(), input.end(), reinterpret_cast<const char*>(out.data())));
    for (std::size_t i = 300; i < 600; ++i)
        ASSERT_EQ(out[i], 0xAB) << i;
}
