#pragma once

// Shared checks for the fuzz targets. A failed property prints what failed and
// aborts, so that libFuzzer keeps the input that showed it.
#include "picturecodec.h"
#include "qlrecord.h"
#include "recordlist.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

[[noreturn]] inline void FuzzFail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, what);
    std::abort();
}

// A macro only to carry the condition's text and place into the report.
#define FUZZ_CHECK(condition) ((condition) ? void(0) : FuzzFail(#condition, __FILE__, __LINE__))

// A record as a reader must leave it: a 48 x 50 bitmap held with the 16-colour
// palette whose every pixel is the colour of its level in PicData.
inline void CheckRecordDrawn(const TQLRecord& record)
{
    FUZZ_CHECK(record.Width() == kPictureWidth && record.Height() == kPictureHeight);
    FUZZ_CHECK(record.PixelFormat() == TPixelFormat::pf4bit);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            FUZZ_CHECK(record.Pixel(x, y) == GreyLevelColour(LevelAt(record.PicData, x, y)));
}

// A record list that fails the run when the readers add rows outside the
// update bracket or leave the bracket open.
class CheckedList final : public RecordList {
public:
    ~CheckedList() override = default;
    int Count() const override { return int(mRows.size()); }
    TQLRecord& Record(int row) override { return *mRows.at(std::size_t(row)); }
    const TQLRecord& Record(int row) const override { return *mRows.at(std::size_t(row)); }
    void Append(std::unique_ptr<TQLRecord> record) override
    {
        FUZZ_CHECK(mDepth > 0 && record);
        mRows.push_back(std::move(record));
    }
    void InsertAtTop(std::unique_ptr<TQLRecord> record) override
    {
        FUZZ_CHECK(mDepth > 0 && record);
        mRows.insert(mRows.begin(), std::move(record));
    }
    void Delete(int row) override
    {
        FUZZ_CHECK(mDepth > 0);
        mRows.erase(mRows.begin() + row);
    }
    void BeginUpdate() override { ++mDepth; }
    void EndUpdate() override
    {
        FUZZ_CHECK(mDepth > 0);
        --mDepth;
    }
    bool BracketClosed() const { return mDepth == 0; }

private:
    std::vector<std::unique_ptr<TQLRecord>> mRows;
    int mDepth = 0;
};
