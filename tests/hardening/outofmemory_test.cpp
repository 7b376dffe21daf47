// Memory that runs out inside the readers and the writer: every allocation
// they make is failed in turn, and each time the operation must either absorb
// the failure or return false with its reason, releasing what it holds and
// leaving the file on disk as it was. It must never crash or let the failure
// escape.
//
// The failures are injected by this program's own malloc, calloc and realloc,
// which stand in for the C library's for every library in the process (Qt's
// image buffers come from malloc, and operator new takes its memory there
// too). Only blocks of kFailingSize bytes or more are failed: that is where
// memory runs out in practice (records, pictures, the read window, the file
// being written, the compressor's work area), while Qt's own containers do not
// check every small allocation of theirs and would fail inside Qt. The
// sanitizer build owns malloc itself, so these tests skip there.
#include "basebytes.h"
#include "basefile.h"
#include "oldbase.h"
#include "pictureconvert.h"
#include "qlrecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCanInject = false;
#else
constexpr bool kCanInject = true;

namespace {

constexpr std::size_t kFailingSize = 512;

// Allocations of kFailingSize bytes or more to let through before the one
// that fails; below 0: none fails.
std::atomic<long> gCountdown{-1};

bool FailThisOne(std::size_t size)
{
    if (size < kFailingSize || gCountdown.load(std::memory_order_relaxed) < 0)
        return false;
    return gCountdown.fetch_sub(1, std::memory_order_relaxed) == 0;
}

} // namespace

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

void* malloc(std::size_t size)
{
    return FailThisOne(size) ? nullptr : __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    return FailThisOne(count * size) ? nullptr : __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size)
{
    return FailThisOne(size) ? nullptr : __libc_realloc(block, size);
}
}
#endif

namespace {

// Runs step with allocation number `failing` (from 0) failing; true when that
// allocation was reached.
template <typename Step> bool WithFailingAllocation(long failing, Step step)
{
#if !defined(__SANITIZE_ADDRESS__)
    gCountdown.store(failing);
    step();
    const bool reached = gCountdown.exchange(-1) < 0;
    return reached;
#else
    (void)failing;
    step();
    return false;
#endif
}

// Fails each allocation of run in turn, from the first to the last, each time
// after prepare, and checks every outcome; the last run, with no failure
// reached, must succeed.
template <typename Prepare, typename Run, typename Check>
void SweepAllocations(Prepare prepare, Run run, Check check)
{
    if (!kCanInject)
        GTEST_SKIP() << "the sanitizer's allocator cannot be made to fail on demand";
    for (long failing = 0;; ++failing) {
        prepare();
        bool ok = false;
        const bool reached = WithFailingAllocation(failing, [&] { ok = run(); });
        check(ok, reached, failing);
        if (!reached || ::testing::Test::HasFatalFailure())
            break;
        ASSERT_LT(failing, 100000) << "the sweep does not end";
    }
}

QByteArray FourRecordBase()
{
    QByteArray bytes = Header({4, 3, 2, 1});
    for (int i = 0; i < 4; ++i)
        bytes += RecordBytes(10 + i, Block(RandomPicture(unsigned(i))));
    return bytes;
}

QByteArray OldBaseBytes()
{
    QByteArray bytes(kOldBaseWithBlockListSize, '\x5A');
    for (int slot = 0; slot < kOldSlotCount; ++slot)
        bytes[2 * slot + 1] = char(slot % 3 ? 0 : 1); // IDs 0x15A or 0x5A, never 0
    return bytes;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fails each allocation of a reader over bytes in turn: it either reads all
// count records, every one drawn, or returns false with the reason.
template <typename Read> void SweepReader(QByteArray bytes, int count, Read read)
{
    QBuffer buffer(&bytes);
    auto records = std::make_unique<RecordVector>();
    BlockList blockIDs{};
    CapturedMessages messages;
    LoadReport report;
    SweepAllocations(
        [&] {
            records = std::make_unique<RecordVector>();
            buffer.close();
            buffer.open(QIODevice::ReadOnly);
            report = LoadReport{};
        },
        [&] { return read(buffer, *records, blockIDs, messages, &report); },
        [&](bool ok, bool reached, long failing) {
            if (ok) {
                ASSERT_EQ(records->Count(), count) << "allocation " << failing;
                for (int row = 0; row < count; ++row)
                    ASSERT_EQ(records->Record(row).Width(), kPictureWidth) << failing;
                return;
            }
            ASSERT_TRUE(reached) << "failed with no allocation failing";
            ASSERT_EQ(report.failure, ReadFailure::OutOfMemory) << "allocation " << failing;
            ASSERT_EQ(report.reason, QString::fromLatin1(kNotEnoughMemory));
        });
}

TEST(OutOfMemory, LoadBaseReturnsFalseWithTheReasonOrReadsEverything)
{
    SweepReader(FourRecordBase(), 4, [](auto&&... args) { return LoadBase(args...); });
}

TEST(OutOfMemory, ImportOldBaseReturnsFalseWithTheReasonOrReadsEverything)
{
    SweepReader(OldBaseBytes(), kOldSlotCount,
                [](auto&&... args) { return ImportOldBase(args...); });
}

TEST(OutOfMemory, SaveBaseKeepsThePreviousFileWhenItFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("base.bin"));
    const QByteArray previous = Header() + RecordBytes(1, Block(RandomPicture(9)));
    RecordVector records;
    for (int i = 0; i < 4; ++i)
        records.Append(MakeRecord(10 + i, RandomPicture(unsigned(i))));
    SaveReport report;
    BlockList blockIDs{};
    QString fileName;
    SweepAllocations(
        [&] {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(previous) == previous.size());
            report = SaveReport{};
        },
        [&] { return SaveBase(path, records, blockIDs, fileName, &report); },
        [&](bool ok, bool reached, long failing) {
            const QStringList left = QDir(dir.path()).entryList(QDir::Files);
            ASSERT_EQ(left, QStringList{QStringLiteral("base.bin")}) << "allocation " << failing;
            if (ok) {
                ASSERT_EQ(report.written, 4) << "allocation " << failing;
                return;
            }
            ASSERT_TRUE(reached) << "failed with no allocation failing";
            ASSERT_FALSE(report.error.isEmpty()) << "allocation " << failing;
            ASSERT_EQ(FileBytes(path), previous) << "allocation " << failing;
        });
}

TEST(OutOfMemory, UnpackPictureThrowsInsteadOfWritingThroughANullImage)
{
    if (!kCanInject)
        GTEST_SKIP() << "the sanitizer's allocator cannot be made to fail on demand";
    TQLRecord record;
    record.PicData = RandomPicture(5);
    bool threw = false;
    const bool reached = WithFailingAllocation(0, [&] {
        try {
            UnpackPicture(record.PicData, record);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
    });
    ASSERT_TRUE(reached);
    EXPECT_TRUE(threw);
    // The record is as it was before: still empty, and can be drawn later.
    EXPECT_EQ(record.Width(), 0);
    UnpackPicture(record.PicData, record);
    EXPECT_EQ(record.Width(), kPictureWidth);
}

TEST(OutOfMemory, ADeferredPictureStaysDeferredWhenItsPixelsCannotBeMade)
{
    if (!kCanInject)
        GTEST_SKIP() << "the sanitizer's allocator cannot be made to fail on demand";
    TQLRecord record;
    record.PicData = RandomPicture(6);
    record.DrawPicDataWhenNeeded();
    bool threw = false;
    const bool reached = WithFailingAllocation(0, [&] {
        try {
            (void)record.Image();
        } catch (const std::bad_alloc&) {
            threw = true;
        }
    });
    ASSERT_TRUE(reached);
    EXPECT_TRUE(threw);
    // Still the record's picture, made once memory is there.
    TBitmap expected;
    UnpackPicture(record.PicData, expected);
    EXPECT_EQ(record.Image(), expected.Image());
}

TEST(OutOfMemory, ImportPictureWithChoicesThrowsWithTheRecordAsItWasOrConvertsWholly)
{
    if (!kCanInject)
        GTEST_SKIP() << "the sanitizer's allocator cannot be made to fail on demand";
    // A translucent source, so that it is converted to 24 bits first, and wide
    // enough that a row of its greys is a block of its own.
    QImage image(600, 90, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x % 256, y * 2, (x + y) % 256, 200));
    ConvertChoices choices;
    choices.scale = ConvertChoices::Scale::Average;
    choices.levels = ConvertChoices::Levels::Diffuse;
    choices.fit = ConvertChoices::Fit::Contain;
    const std::optional<PackedPicture> expected = ConvertPicture(image, choices);
    ASSERT_TRUE(expected);
    const PackedPicture before = RandomPicture(6);
    for (long failing = 0;; ++failing) {
        TBitmap source(image);
        TQLRecord record;
        record.PicData = before;
        UnpackPicture(record.PicData, record);
        record.SetPixelFormat(TPixelFormat::pf24bit); // so that drawing it again allocates
        bool threw = false;
        const bool reached = WithFailingAllocation(failing, [&] {
            try {
                ImportPicture(source, record, choices);
            } catch (const std::bad_alloc&) {
                threw = true;
            }
        });
        if (threw) {
            ASSERT_EQ(record.PicData, before) << "allocation " << failing;
            ASSERT_EQ(record.PixelFormat(), TPixelFormat::pf24bit) << "allocation " << failing;
            ASSERT_EQ(record.Pixel(3, 4), GreyLevelColour(LevelAt(before, 3, 4)));
        } else {
            ASSERT_EQ(record.PicData, *expected) << "allocation " << failing;
            ASSERT_EQ(record.PixelFormat(), TPixelFormat::pf4bit) << "allocation " << failing;
        }
        if (!reached)
            break;
        ASSERT_TRUE(threw) << "allocation " << failing << " failed unnoticed";
        ASSERT_LT(failing, 1000) << "the sweep does not end";
    }
}

} // namespace
