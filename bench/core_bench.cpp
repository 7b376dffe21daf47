// Save, open and picture import against the libraries' own floors.

#include "basefile.h"
#include "benchinputs.h"
#include "greyweights.h"
#include "pictureblock.h"
#include "picturefile.h"
#include "qlrecord.h"
#include "ratiorun.h"

#include <benchmark/benchmark.h>
#include <lzo1x.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

constexpr int kBmpSide = 4000;

// Everything the benchmarks read, made once in a folder of their own.
struct Inputs {
    QTemporaryDir folder;
    std::vector<PackedPicture> varied; // pictures whose records just fit a base
    RecordVector variedRecords;
    BlockList blockIDs = {9, 0, 4, 4, 1, 0, 0, 0, 0, 0};
    QString variedBase;
    QString bmp;
    QImage small; // a picture of twice the record's size, already read

    Inputs()
    {
        if (!folder.isValid())
            throw std::runtime_error("no temporary folder for the inputs");
        varied = PicturesThatFit(VariedPictures(2000));
        AddRecords(varied, variedRecords);
        variedBase = Path("varied.bin");
        WriteBase(variedBase, varied);
        bmp = Path("large.bmp");
        WriteBmp24(bmp, kBmpSide, kBmpSide);
        small = ColourfulImage(2 * kPictureWidth, 2 * kPictureHeight);
    }

    QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
};

const Inputs& TheInputs()
{
    static const Inputs inputs;
    return inputs;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---- Save ----------------------------------------------------------------

// The product's own work in a save: the base encoded and written to a file.
void Save_product(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    const QString path = in.Path("save-product.bin");
    for (auto _ : state) {
        QFile file(path);
        BlockList blockIDs = in.blockIDs;
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            !SaveBase(file, in.variedRecords, blockIDs))
            state.SkipWithError("the save failed");
    }
}

// The save as the user's Save runs it: through a temporary that is synced to
// the disk and renamed over the base, so that a crash or a full disk never
// leaves a broken base behind.
void SaveSynced_product(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    const QString path = in.Path("save-synced-product.bin");
    for (auto _ : state) {
        BlockList blockIDs = in.blockIDs;
        QString fileName;
        if (!SaveBase(path, in.variedRecords, blockIDs, fileName))
            state.SkipWithError("the save failed");
    }
}

// The base's bytes as a bare loop of the compressor makes them: one work area
// for all pictures, the same header, records and size limit.
QByteArray FloorEncode(const std::vector<PackedPicture>& pictures, BlockList blockIDs)
{
    const auto workArea = std::make_unique_for_overwrite<std::uint8_t[]>(LZO1X_999_MEM_COMPRESS);
    TidyBlockIDs(blockIDs);
    QByteArray out;
    out.reserve(kBaseSizeLimit + 2);
    out.append("QLN", 4);
    const auto put16 = [&out](int value) {
        out.append(char(value & 0xFF));
        out.append(char(value >> 8));
    };
    for (std::uint16_t id : blockIDs)
        put16(id);
    std::uint8_t block[kBlockRoom];
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        lzo_uint length = 0;
        lzo1x_999_compress(pictures[i].data(), kPackedSize, block, &length, workArea.get());
        if (out.size() + qint64(length) + 2 > kBaseSizeLimit)
            break;
        put16(int(length) + 2);
        put16(int(i + 1));
        out.append(reinterpret_cast<const char*>(block), qsizetype(length));
    }
    return out;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    return fd >= 0 && ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
}

// The floor of the save: the same bytes encoded by the bare loop and written
// to the file with one system call.
void Save_floor(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    const std::string path = in.Path("save-floor.bin").toStdString();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool written = WriteAll(fd, FloorEncode(in.varied, in.blockIDs));
        if (fd < 0 || ::close(fd) != 0 || !written)
            state.SkipWithError("the floor's write failed");
    }
    // The floor must have done the product's work: the same file.
    if (ReadAll(QString::fromStdString(path)) != ReadAll(in.Path("save-product.bin")) &&
        QFile::exists(in.Path("save-product.bin")))
        state.SkipWithError("the floor wrote other bytes than the product");
}

// The floor of the synced save: the same bytes through a temporary in the
// same folder, synced to the disk and renamed over the base.
void SaveSynced_floor(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    const std::string path = in.Path("save-synced-floor.bin").toStdString();
    const std::string temporary = path + ".tmp";
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool written = WriteAll(fd, FloorEncode(in.varied, in.blockIDs));
        const bool synced = written && ::fdatasync(fd) == 0;
        if (fd < 0 || ::close(fd) != 0 || !synced || ::rename(temporary.c_str(), path.c_str()) != 0)
            state.SkipWithError("the floor's write failed");
    }
}

// ---- Open ----------------------------------------------------------------

// Loads path into a fresh record list; the list is destroyed outside the
// timed part, as the editor destroys it only at the next New.
void TimeLoad(benchmark::State& state, const QString& path, int expected)
{
    for (auto _ : state) {
        auto records = std::make_unique<RecordVector>();
        BlockList blockIDs{};
        QString fileName;
        CapturedMessages messages;
        if (!LoadBase(path, *records, blockIDs, fileName, messages) || records->Count() != expected)
            state.SkipWithError("the load failed");
        state.PauseTiming();
        records.reset();
        state.ResumeTiming();
    }
}

void Open_product(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    TimeLoad(state, in.variedBase, int(in.varied.size()));
}

// A record as the floor of the open keeps it: its ID and its picture, packed.
struct FloorRecord {
    std::uint16_t id;
    PackedPicture packed;
};

// Expands every record of the base's bytes into a block of its own; how many
// it read.
std::size_t FloorRead(const std::uint8_t* bytes, ssize_t size,
                      std::vector<std::unique_ptr<FloorRecord>>& records)
{
    for (ssize_t pos = 24; pos < size - 4;) {
        const int length = bytes[pos] | bytes[pos + 1] << 8;
        if (pos + 2 + length > size)
            break;
        auto record = std::make_unique_for_overwrite<FloorRecord>();
        record->id = std::uint16_t(bytes[pos + 2] | bytes[pos + 3] << 8);
        lzo_uint written = kPackedSize;
        if (lzo1x_decompress_safe(&bytes[pos + 4], lzo_uint(length - 2), record->packed.data(),
                                  &written, nullptr) != LZO_E_OK)
            break;
        records.push_back(std::move(record));
        pos += 2 + length;
    }
    return records.size();
}

// The bare floor: the file read whole and every block expanded. An open keeps
// what it read, record by record, so the floor keeps every record's ID and
// picture in a block of its own (the product, too, unpacks a picture only
// when it is first drawn); it allocates its memory while the clock runs and
// frees it with the clock stopped, as the product's side does.
void Open_floor(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    const std::string path = in.variedBase.toStdString();
    for (auto _ : state) {
        auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(kBaseSizeLimit + 2);
        auto records = std::make_unique<std::vector<std::unique_ptr<FloorRecord>>>();
        const int fd = ::open(path.c_str(), O_RDONLY);
        const ssize_t size = ::read(fd, bytes.get(), kBaseSizeLimit + 2);
        ::close(fd);
        const std::size_t read = FloorRead(bytes.get(), size, *records);
        bytes.reset();
        benchmark::DoNotOptimize(records->data());
        benchmark::ClobberMemory();
        state.PauseTiming();
        records.reset();
        state.ResumeTiming();
        if (read != in.varied.size())
            state.SkipWithError("the floor read other records than the product");
    }
}

// ---- Import --------------------------------------------------------------

void Import_product(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    TQLRecord record;
    MakeBlankRecord(record);
    for (auto _ : state) {
        std::optional<TBitmap> source = ReadPictureFile(in.bmp);
        if (!source) {
            state.SkipWithError("the picture did not read");
            break;
        }
        ImportPicture(*source, record);
    }
}

// The floor of the import: Qt's reader alone reading the same file.
void Import_floor(benchmark::State& state)
{
    ReadWithQt(state, TheInputs().bmp);
}

// The level of a palette colour's red component, as a record packs it.
int FloorLevelOfRed(int red)
{
    return red == 128 ? 1 : red == 192 ? 2 : red == 255 ? 3 : 0;
}

// A picture as the floor of the import makes it: packed, and as the palette
// indices the record shows.
struct FloorPicture {
    PackedPicture packed;
    std::array<std::uint8_t, kPictureWidth * kPictureHeight> levels;
};

// The floor of ImportPicture as a plain loop over the record's pixels: each
// takes its source pixel by whole pixels, its grey, the palette entry nearest
// to that grey, which the record shows, and the level packed from it.
FloorPicture FloorImported(const QImage& source)
{
    FloorPicture picture;
    picture.packed.fill(0);
    const QList<QRgb>& palette = SixteenColourPalette();
    for (int y = 0; y < kPictureHeight; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(
            source.constScanLine(y * source.height() / kPictureHeight));
        for (int x = 0; x < kPictureWidth; ++x) {
            const QRgb colour = row[x * source.width() / kPictureWidth];
            const int grey = GreyOf(qRed(colour), qGreen(colour), qBlue(colour));
            const int index = NearestPaletteIndex(grey, grey, grey);
            picture.levels[std::size_t(kPictureWidth * y + x)] = std::uint8_t(index);
            const int level = FloorLevelOfRed(qRed(palette[index]));
            picture.packed[PackedByte(x, y)] |= std::uint8_t(level << PackedShift(x));
        }
    }
    return picture;
}

// ---- Import of a small picture ---------------------------------------------

// ImportPicture alone, on a picture already read: twice the record's size.
void ImportSmall_product(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    TBitmap source(in.small);
    TQLRecord record;
    MakeBlankRecord(record);
    for (auto _ : state) {
        ImportPicture(source, record);
        benchmark::DoNotOptimize(record.PicData.data());
        benchmark::ClobberMemory();
    }
    if (record.PicData != FloorImported(in.small).packed)
        state.SkipWithError("the floor packs another picture than the product");
}

void ImportSmall_floor(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    for (auto _ : state) {
        const FloorPicture picture = FloorImported(in.small);
        benchmark::DoNotOptimize(picture.packed.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(Save_product)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Save_floor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SaveSynced_product)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SaveSynced_floor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Open_product)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Open_floor)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Import_product)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Import_floor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ImportSmall_product)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ImportSmall_floor)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    if (lzo_init() != LZO_E_OK)
        return 1;
    TheInputs(); // made before any timing starts
    return RunRatioBenchmarks(
        argc, argv,
        {
            {"save", "Save_product", 1, "Save_floor", 1, 1.10},
            {"save synced and atomic, wall clock", "SaveSynced_product", 1, "SaveSynced_floor", 1,
             1.10, RatioGoal::Clock::Wall, true},
            {"save synced and atomic, processor time", "SaveSynced_product", 1, "SaveSynced_floor",
             1, 1.10, RatioGoal::Clock::Processor, true},
            {"open", "Open_product", 1, "Open_floor", 1, 1.5},
            {"import", "Import_product", 1, "Import_floor", 1, 1.2},
            {"import-small", "ImportSmall_product", 1, "ImportSmall_floor", 1, 2.0},
        });
}
