// UnpackPicture writes the palette indices straight into a fresh, uncleared
// image, a table look-up a byte: every pixel must come out right whatever the
// byte, its place in the picture, or what the bitmap held before. A record
// read from a base unpacks its picture only when it is first used: whatever
// that first use is, it must see exactly the unpacked picture.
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
    {"deferred",
     [](TQLRecord& record) {
         record.PicData = Ramp(42);
         record.DrawPicDataWhenNeeded();
     }},
};

// A record as a base's reader leaves it: PicData read, the bitmap deferred.
TQLRecord Deferred(const PackedPicture& packed)
{
    TQLRecord record;
    record.PicData = packed;
    record.DrawPicDataWhenNeeded();
    return record;
}

// True when the leftmost columns of bitmap, in any pixel format, show the
// packed picture's colours.
testing::AssertionResult ShowsColours(const TBitmap& bitmap, const PackedPicture& packed,
                                      int columns = kPictureWidth)
{
    if (bitmap.Width() != columns || bitmap.Height() != kPictureHeight)
        return testing::AssertionFailure() << "size " << bitmap.Width() << "x" << bitmap.Height();
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < columns; ++x)
            if (bitmap.Pixel(x, y) != GreyLevelColour(LevelAt(packed, x, y)))
                return testing::AssertionFailure() << "pixel " << x << "," << y;
    return testing::AssertionSuccess();
}

// The first thing done with a deferred record, and what must then hold.
struct FirstUse {
    const char* name;
    std::function<testing::AssertionResult(TQLRecord&, const PackedPicture&)> check;
};

const FirstUse kFirstUses[] = {
    {"read pixel by pixel",
     [](TQLRecord& r, const PackedPicture& p) { return ShowsExactly(r, p); }},
    {"drawn",
     [](TQLRecord& r, const PackedPicture& p) {
         TBitmap expected;
         UnpackPicture(p, expected);
         if (r.Image() != expected.Image())
             return testing::AssertionFailure() << "another image";
         return testing::AssertionSuccess();
     }},
    {"copied into a bitmap",
     [](TQLRecord& r, const PackedPicture& p) {
         const TBitmap copy = r;
         return ShowsExactly(copy, p);
     }},
    {"moved into a bitmap",
     [](TQLRecord& r, const PackedPicture& p) {
         const TBitmap moved = std::move(r);
         return ShowsExactly(moved, p);
     }},
    {"copied into a record",
     [](TQLRecord& r, const PackedPicture& p) {
         TQLRecord copy;
         copy = r;
         return ShowsExactly(copy, p);
     }},
    {"packed",
     [](TQLRecord& r, const PackedPicture& p) {
         PackedPicture packed{};
         PackPicture(r, packed);
         if (packed != p)
             return testing::AssertionFailure() << "packed to other bytes";
         return testing::AssertionSuccess();
     }},
    {"stretched onto another bitmap",
     [](TQLRecord& r, const PackedPicture& p) {
         TBitmap target;
         target.SetHeight(kPictureHeight);
         target.SetWidth(kPictureWidth);
         target.StretchDraw(target.ClipRect(), r);
         return ShowsColours(target, p);
     }},
    {"one pixel set",
     [](TQLRecord& r, const PackedPicture& p) {
         r.SetPixel(0, 0, clWhite);
         PackedPicture expected = p;
         SetLevel(expected, 0, 0, 3);
         return ShowsExactly(r, expected);
     }},
    {"turned to 24 bits",
     [](TQLRecord& r, const PackedPicture& p) {
         r.SetPixelFormat(TPixelFormat::pf24bit);
         return ShowsColours(r, p);
     }},
    {"made narrower",
     [](TQLRecord& r, const PackedPicture& p) {
         r.SetWidth(40);
         return ShowsColours(r, p, 40);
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

TEST(DeferredPicture, WhateverComesFirstSeesExactlyTheUnpackedPicture)
{
    for (const FirstUse& use : kFirstUses)
        for (int shift : {0, 77, 200}) {
            TQLRecord record = Deferred(Ramp(shift));
            EXPECT_TRUE(use.check(record, Ramp(shift))) << use.name << ", shift " << shift;
        }
}

TEST(DeferredPicture, ImportReplacesADeferredPicture)
{
    TQLRecord record = Deferred(Ramp(3));
    QImage white(5, 5, QImage::Format_RGB32);
    white.fill(qRgb(255, 255, 255));
    TBitmap source(white);
    ImportPicture(source, record);
    PackedPicture allWhite;
    allWhite.fill(0xFF);
    EXPECT_EQ(record.PicData, allWhite);
    EXPECT_TRUE(ShowsExactly(record, allWhite));
}
