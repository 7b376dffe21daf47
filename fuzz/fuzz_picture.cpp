// Arbitrary bytes as a picture file, through the path Change picture takes:
// ReadPicture, then ImportPicture into a set-up record, once with the default
// conversion and once with conversion choices taken from the last bytes of
// the input (which picture readers mostly ignore, so the fuzzer can vary the
// choices and the picture apart). The default must also come out the same
// through ConvertPicture, which works out every choice on its own.
//
// What reaches ImportPicture must be fully defined, also when an image reader
// leaves part of its image unwritten (Qt's readers are not instrumented, so a
// memory sanitizer cannot see into them). Every input is therefore read twice:
// once with every new heap block filled with 0x00 and once with 0xFF. A pixel
// that no reader wrote shows the filling and makes the two results differ.
//
// Pictures are held to 8 MiB (two million pixels) instead of Qt's 128: the
// work of some readers grows with the picture's area times the length of the
// file, not with the file alone (a progressive JPEG of 64 KiB can hold a
// thousand scans, each over every block of a 5,000 x 5,000 picture, which
// takes libjpeg seconds for each read), and the fuzzer's time is better
// spent on many inputs than on one such picture. The code under test is the
// same at every size; only the limit it checks against is lower.
#include "fuzzcheck.h"

#include "pictureconvert.h"
#include "picturefile.h"
#include "qlrecord.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <sanitizer/allocator_interface.h>

#include <cstdint>
#include <cstring>
#include <optional>

namespace {

// -1 while no run is going on: then allocations are left alone.
int gHeapFill = -1;

// Blocks from this size up may come straight from mmap, zeroed by the
// system: the sanitizer's calloc then leaves them as they are, after this
// hook has run, so filling them would hand out a calloc block of ones. They
// are zero in every run, so leaving them alone hides nothing the two runs
// could tell apart. (The sanitizer's size classes end at 128 KiB, less the
// red zones round a block.)
constexpr std::size_t kLeftAsMapped = 64 * 1024;

void FillNewBlock(const volatile void* block, std::size_t size)
{
    if (gHeapFill >= 0 && block && size < kLeftAsMapped)
        std::memset(const_cast<void*>(block), gHeapFill, size);
}

// The run-time installs hooks only in pairs.
void IgnoreFree(const volatile void*) {}

void IgnoreQtMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// Every choice from the last three bytes; an input shorter than that uses
// zeros for the missing ones.
ConvertChoices ChoicesFrom(const QByteArray& bytes)
{
    const auto byte = [&bytes](qsizetype fromEnd) {
        return fromEnd < bytes.size() ? int(std::uint8_t(bytes[bytes.size() - 1 - fromEnd])) : 0;
    };
    const int kinds = byte(0);
    ConvertChoices choices;
    choices.scale = ConvertChoices::Scale(kinds & 1);
    choices.levels = ConvertChoices::Levels((kinds >> 1) % 3);
    choices.fit = ConvertChoices::Fit((kinds >> 3) % 3);
    choices.invert = (kinds >> 5) & 1;
    choices.contrast = byte(1) % 201 + kToneMin;
    choices.brightness = byte(2) % 201 + kToneMin;
    return choices;
}

struct Outcome {
    bool read = false;
    QImage source; // the picture as ImportPicture left it: 24 bits a pixel
    PackedPicture packed{};
    PackedPicture chosen{}; // with the choices
};

// The record after ImportPicture with choices, checked to be drawn as a
// reader draws it.
PackedPicture Imported(TBitmap& picture, const ConvertChoices& choices)
{
    TQLRecord record;
    MakeBlankRecord(record);
    ImportPicture(picture, record, choices);
    CheckRecordDrawn(record);
    return record.PicData;
}

Outcome ReadAndImport(const QByteArray& bytes, int heapFill)
{
    Outcome outcome;
    gHeapFill = heapFill;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    std::optional<TBitmap> picture = ReadPicture(buffer);
    if (picture) {
        outcome.read = true;
        outcome.packed = Imported(*picture, ConvertChoices{});
        outcome.source = picture->Image();
        FUZZ_CHECK(ConvertPicture(outcome.source, ConvertChoices{}) == outcome.packed);
        outcome.chosen = Imported(*picture, ChoicesFrom(bytes));
    }
    gHeapFill = -1;
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(IgnoreQtMessages);
    QImageReader::setAllocationLimit(8);
    if (!__sanitizer_install_malloc_and_free_hooks(FillNewBlock, IgnoreFree))
        FuzzFail("the heap filling hook could not be installed", __FILE__, __LINE__);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Outcome zeros = ReadAndImport(bytes, 0x00);
    const Outcome ones = ReadAndImport(bytes, 0xFF);
    FUZZ_CHECK(zeros.read == ones.read);
    if (!zeros.read)
        return 0;
    FUZZ_CHECK(zeros.source.size() == ones.source.size());
    FUZZ_CHECK(zeros.source == ones.source);
    FUZZ_CHECK(zeros.packed == ones.packed);
    FUZZ_CHECK(zeros.chosen == ones.chosen);
    return 0;
}
