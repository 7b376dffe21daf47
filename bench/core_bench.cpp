// Save, open and picture import against the libraries' own floors.

#include "basefile.h"
#include "benchinputs.h"
#include "pictureblock.h"
#include "picturefile.h"
#include "qlrecord.h"
#include "ratiorun.h"

#include <benchmark/benchmark.h>
#include <lzo1x.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <fcntl.h>
#include <malloc.h>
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

void Save_product(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    const QString path = in.Path("save-product.bin");
    for (auto _ : state) {
        BlockList blockIDs = in.blockIDs;
        QString fileName;
        if (!SaveBase(path, in.variedRecords, blockIDs, fileName))
            state.SkipWithError("the save failed");
    }
}

// The base's bytes as a bare loop of the compressor makes them: one work area
// for all pictures, the same header, records and size limit.
QByteArray FloorEncode(const std::vector<PackedPicture>& pictures, BlockList blockIDs,
                       std::uint8_t* workArea)
{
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
        lzo1x_999_compress(pictures[i].data(), kPackedSize, block, &length, workArea);
        if (out.size() + qint64(length) + 2 > kBaseSizeLimit)
            break;
        put16(int(length) + 2);
        put16(int(i + 1));
        out.append(reinterpret_cast<const char*>(block), qsizetype(length));
    }
    return out;
}

// Writes bytes through a temporary in the same folder, synced to the disk
// and renamed over path. The product's save does that so that a crash or a
// full disk never leaves a broken base behind; that is part of what a save
// is, and no code can make the disk's sync cheaper, so the floor writes the
// same bytes in the same way. A plain write is measured for the record.
bool FloorWrite(const QByteArray& bytes, const std::string& path)
{
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
    const bool synced = ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && written && synced && ::rename(temporary.c_str(), path.c_str()) == 0;
}

void Save_floor(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    const std::string path = in.Path("save-floor.bin").toStdString();
    const auto workArea = std::make_unique<std::uint8_t[]>(LZO1X_999_MEM_COMPRESS);
    for (auto _ : state) {
        if (!FloorWrite(FloorEncode(in.varied, in.blockIDs, workArea.get()), path))
            state.SkipWithError("the floor's write failed");
    }
    // The floor must have done the product's work: the same file.
    if (ReadAll(QString::fromStdString(path)) != ReadAll(in.Path("save-product.bin")) &&
        QFile::exists(in.Path("save-product.bin")))
        state.SkipWithError("the floor wrote other bytes than the product");
}

// For the record beside the save figure: the same bytes written straight to
// the file, neither synced to the disk nor put in place by a rename, which the
// product's save does so that a crash or a full disk never leaves a broken
// base behind.
void Save_plainfloor(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    const std::string path = in.Path("save-plain.bin").toStdString();
    const auto workArea = std::make_unique<std::uint8_t[]>(LZO1X_999_MEM_COMPRESS);
    for (auto _ : state) {
        const QByteArray bytes = FloorEncode(in.varied, in.blockIDs, workArea.get());
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool written =
            fd >= 0 && ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
        if (fd < 0 || ::close(fd) != 0 || !written)
            state.SkipWithError("the plain write failed");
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

// The bare floor: the file read whole, every block expanded and every
// picture unpacked into its 2,400 levels. An open keeps what it read, so the
// floor keeps every picture too, packed and unpacked, in storage made once
// outside the timed part.
void Open_floor(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    const std::string path = in.variedBase.toStdString();
    const std::size_t count = in.varied.size();
    std::vector<std::uint8_t> bytes(std::size_t(kBaseSizeLimit + 2));
    std::vector<PackedPicture> pictures(count);
    std::vector<std::array<std::uint8_t, kPackedSize * 4>> levels(count);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        const ssize_t size = ::read(fd, bytes.data(), bytes.size());
        ::close(fd);
        std::size_t read = 0;
        for (ssize_t pos = 24; pos < size - 4 && read < count; ++read) {
            const int length = bytes[pos] | bytes[pos + 1] << 8;
            if (pos + 2 + length > size)
                break;
            std::uint8_t* picture = pictures[read].data();
            lzo_uint written = kPackedSize;
            if (lzo1x_decompress_safe(&bytes[pos + 4], lzo_uint(length - 2), picture, &written,
                                      nullptr) != LZO_E_OK)
                break;
            std::uint8_t* level = levels[read].data();
            for (int i = 0; i < kPackedSize; ++i) {
                const std::uint8_t b = picture[i];
                level[4 * i] = b >> 6;
                level[4 * i + 1] = (b >> 4) & 3;
                level[4 * i + 2] = (b >> 2) & 3;
                level[4 * i + 3] = b & 3;
            }
            pos += 2 + length;
        }
        benchmark::DoNotOptimize(levels.data());
        benchmark::ClobberMemory();
        // The product's side stops the clock here to destroy its records;
        // stopping and starting it costs both sides the same.
        state.PauseTiming();
        state.ResumeTiming();
        if (read != count)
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

void Import_floor(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    for (auto _ : state) {
        QImageReader reader(in.bmp);
        const QImage image = reader.read();
        if (image.isNull()) {
            state.SkipWithError("the picture did not read");
            break;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

BENCHMARK(Save_product)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Save_floor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Save_plainfloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Open_product)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Open_floor)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Import_product)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Import_floor)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // Each repetition frees what the one before it allocated. Keep the heap
    // from being handed back to the system in between, and blocks up to a
    // megabyte (the compressor's work area among them) on the heap, so that
    // every repetition of product and floor alike runs in the state of an
    // editor that has opened a base before; first-touch page faults are the
    // system's cost, not the code's, and are very dear on a virtual machine.
    // Larger blocks, the 64 MB images of the import, are still mapped afresh
    // by every call on both sides.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    if (lzo_init() != LZO_E_OK)
        return 1;
    TheInputs(); // made before any timing starts
    return RunRatioBenchmarks(
        argc, argv,
        {
            {"save", "Save_product", 1, "Save_floor", 1, 1.10, RatioGoal::Clock::Wall},
            {"save against a plain write", "Save_product", 1, "Save_plainfloor", 1, 1.10,
             RatioGoal::Clock::Wall, true},
            {"open", "Open_product", 1, "Open_floor", 1, 1.5},
            {"import", "Import_product", 1, "Import_floor", 1, 1.2},
        });
}
