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

// The vector is cut to the length CompressPicture returns, so its size is the exact end of the
// stream; the tests that drop or add one byte depend on that.
std::vector<std::uint8_t> Compress(const PackedPicture& picture)
{
    PictureBlock block;
    const int length = CompressPicture(picture, block);
    EXPECT_GT(length, 0);
    return {block.get(), block.get() + length};
}

// A raw LZO1X stream of any input, for streams a picture cannot give.
std::vector<std::uint8_t> CompressRaw(const std::vector<std::uint8_t>& input)
{
    // Room for LZO's worst case, where input that does not compress grows: 1200 bytes get 1200 +
    // 75 + 67 = 1342.
    std::vector<std::uint8_t> out(input.size() + input.size() / 16 + 64 + 3);
    std::vector<std::uint8_t> work(LZO1X_999_MEM_COMPRESS);
    lzo_uint length = 0;
    EXPECT_EQ(lzo1x_999_compress(input.data(), input.size(), out.data(), &length, work.data()),
              LZO_E_OK);
    // The compressor sets length to the bytes it wrote; the unused room must go, or it would count
    // as trailing input.
    out.resize(length);
    return out;
}

// A destination with guard bytes right behind its 600 bytes.
struct Guarded {
    PackedPicture picture;
    std::array<std::uint8_t, 64> guard;
};
// With no padding between the two, the first byte written past the picture lands in guard[0].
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

// Range leaves out its end, so the seeds are 1 to 8.
INSTANTIATE_TEST_SUITE_P(Seeds, BlockRoundTrip, testing::Range(1u, 9u));

TEST(PictureBlock, SizesOfUniformAndUnrepeatedPictures)
{
    for (std::uint8_t level : {0x00, 0x55, 0xAA, 0xFF}) {
        PackedPicture uniform;
        uniform.fill(level);
        EXPECT_LE(Compress(uniform).size(), 12u) << int(level);
    }
    // Bytes without repeats are stored as literals, and the stream's own codes come on top of the
    // 600.
    EXPECT_GT(Compress(RandomPicture(42)).size(), 600u);
}

TEST(PictureBlock, BrokenBlocksGiveZero)
{
    const PackedPicture original = RandomPicture(7);
    std::vector<std::uint8_t> block = Compress(original);

    PackedPicture out{};
    // The byte missing is the last of the three-byte end marker, so the stream never ends
    // properly.
    EXPECT_EQ(DecompressPicture(block.data(), block.size() - 1, out), 0) << "cut short";

    block.push_back(0);
    // Cleared so that the comparison below proves this call wrote the picture.
    out.fill(0);
    EXPECT_EQ(DecompressPicture(block.data(), block.size(), out), 0) << "one byte over";
    EXPECT_EQ(out, original) << "all 600 bytes came out nevertheless";

    EXPECT_EQ(DecompressPicture(block.data(), 0, out), 0) << "empty";
    // A well-formed stream that expands to nothing: its count of 0 is the same result as a
    // failure.
    const std::uint8_t endMarkerOnly[] = {0x11, 0x00, 0x00};
    EXPECT_EQ(DecompressPicture(endMarkerOnly, sizeof endMarkerOnly, out), 0) << "end marker only";
}

TEST(PictureBlock, StreamLongerThanAPictureWritesNothingPastIt)
{
    // 601 is the smallest size that does not fit.
    for (std::size_t size : {601u, 700u, 1200u}) {
        std::vector<std::uint8_t> input(size);
        for (std::size_t i = 0; i < size; ++i)
            input[i] = std::uint8_t(i * 7 + i / 5);
        const std::vector<std::uint8_t> block = CompressRaw(input);
        Guarded out{};
        out.guard.fill(0xCC);
        EXPECT_EQ(DecompressPicture(block.data(), block.size(), out.picture), 0) << size;
        for (std::uint8_t byte : out.guard)
            ASSERT_EQ(byte, 0xCC) << size;
    }
}

TEST(PictureBlock, ShortStreamFillsOnlyItsBytes)
{
    std::vector<std::uint8_t> input(300);
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = std::uint8_t(i);
    const std::vector<std::uint8_t> block = CompressRaw(input);
    PackedPicture out;
    out.fill(0xAB);
    // A sound stream that ends early is no failure: the count comes back, and only comparing it
    // with 600 tells a whole picture.
    EXPECT_EQ(DecompressPicture(block.data(), block.size(), out), 300);
    EXPECT_TRUE(std::equal(input.begin(), input.end(), out.begin()));
    for (std::size_t i = 300; i < 600; ++i)
        ASSERT_EQ(out[i], 0xAB) << i;
}
