// A picture sheet that declares a vast size, with the text chunks of an
// exported sheet in front of its pixels, is refused from its header, as
// Change picture refuses such a picture: nothing is allocated for its pixels.
#include "measure.h"
#include "pngbytes.h"
#include "sheetfile.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

QByteArray TextChunk(const char* key, const char* text)
{
    return PngChunk("tEXt", QByteArray(key) + '\0' + QByteArray(text));
}

// 100,000 x 100,000 pixels, labelled as an export of 2 cells.
QByteArray VastSheet()
{
    return PngHeader(
        100000, 100000,
        TextChunk(kSheetMarkerKey, "1") +
            TextChunk(kSheetLayoutKey, "columns=2 scale=1 spacing=1 margin=1 order=rows") +
            TextChunk(kSheetCellsKey, "1:7 2:8"));
}

struct Refusals {
    bool infoRead = true;
    bool sheetRead = true;
    QString infoReason;
    QString sheetReason;
};

Refusals ReadVastSheet()
{
    Refusals refusals;
    QByteArray bytes = VastSheet();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    refusals.infoRead = ReadSheetInfo(buffer, &refusals.infoReason).has_value();
    buffer.seek(0);
    refusals.sheetRead = ReadSheet(buffer, &refusals.sheetReason).has_value();
    return refusals;
}

} // namespace

TEST(VastSheet, IsRefusedFromItsHeaderWithTheReason)
{
    const Refusals refusals = ReadVastSheet();
    EXPECT_FALSE(refusals.infoRead);
    EXPECT_FALSE(refusals.sheetRead);
    for (const QString& reason : {refusals.infoReason, refusals.sheetReason})
        EXPECT_EQ(reason.toStdString(), "the sheet is too large (100,000 x 100,000 pixels)");
}

TEST(VastSheet, IsRefusedWithoutALargeAllocation)
{
    if (!kAllocationsVisible)
        GTEST_SKIP() << "every allocation is seen only in the sanitizer build";
    Refusals refusals;
    const std::optional<std::size_t> largest =
        LargestAllocationDuring([&] { refusals = ReadVastSheet(); });
    EXPECT_FALSE(refusals.sheetRead);
    ASSERT_TRUE(largest.has_value()) << "the sanitizer refused the allocation hooks";
    EXPECT_LT(*largest, std::size_t(16) << 20) << "largest allocation";
}

TEST(VastSheet, IsRefusedWithoutTheResidentSetGrowing)
{
    Refusals refusals;
    const qint64 growth = PeakGrowthDuring([&] { refusals = ReadVastSheet(); });
    EXPECT_FALSE(refusals.sheetRead);
    if (growth < 0)
        GTEST_SKIP() << "the kernel does not let the resident high-water mark be reset "
                        "(/proc/self/clear_refs)";
    EXPECT_LT(growth, qint64(64) << 20) << "resident set growth";
}
