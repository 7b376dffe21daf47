// UnpackPicture writes the palette indices straight into a fresh, uncleared
// image, sixteen packed bytes at a time where the processor allows and a
// table look-up a byte for the rest: every pixel must come out right whatever
// the byte, its place in the picture, or what the bitmap held before.
#include "picturecodec.h"
#include "qlrecord.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Byte k holds (k + shift) & 0xFF: over all 256 shifts every byte value
// turns up at every place, in the vector lanes and in the tail alike.
PackedPicture Ramp(int shift)
{
    PackedPicture packed;
    for (int k = 0; k < kPackedSize; ++k)
        packed[std::size_t(k)] = std::uint8_t(k + shift);
    return packed;
}

testing::AssertionResult ShowsExactly(const TBitmap& bitmap, const PackedPicture& packed)
{
    if (bitmap.Width() != 48 || bitmap.Height() != 50 ||
        bitmap.PixelFormat() != TPixelFormat::pf4bit)
        return testing::AssertionFailure() << "not a 48 x 50 palette bitmap";
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 48; ++x)
            if (bitmap.Pixel(x, y) != GreyLevelColour(LevelAt(packed, x, y)))
                return testing::AssertionFailure() << "pixel " << x << "," << y;
    return testing::AssertionSuccess();
}

struct Before {
    const char* name;
    std::function<void(TQLRecord&)> setUp;
};

const Before kStates[] = {
    {"new", [](TQLRecord&) {}},
    {"blank", [](TQLRecord& record) { MakeBlankRecord(record); }},
    {"unpacked", [](TQLRecord& record) { UnpackPicture(Ramp(99), record); }},
    {"other size",
     [](TQLRecord& record) {
         record.SetHeight(7);
         record.SetWidth(300);
     }},
};

} // namespace

TEST(UnpackPicture, EveryByteValueAtEveryPlace)
{
    for (int shift = 0; shift < 256; ++shift) {
        TQLRecord record;
        const PackedPicture packed = Ramp(shift);
        UnpackPicture(packed, record);
        ASSERT_TRUE(ShowsExactly(record, packed)) << "shift " << shift;
    }
}

TEST(UnpackPicture, ReplacesWhateverTheBitmapHeld)
{
    const PackedPicture packed = Ramp(17);
    for (const Before& state : kStates) {
        TQLRecord record;
        state.setUp(record);
        UnpackPicture(packed, record);
        EXPECT_TRUE(ShowsExactly(record, packed)) << state.name;
    }
}

TEST(UnpackPicture, LeavesACopyOfTheOldPictureAlone)
{
    TQLRecord record;
    UnpackPicture(Ramp(1), record);
    const QImage before = record.Image();
    const QImage copy = before.copy();
    UnpackPicture(Ramp(2), record);
    EXPECT_TRUE(ShowsExactly(record, Ramp(2)));
    EXPECT_EQ(before, copy) << "the image shared before the unpack was written through";
}
