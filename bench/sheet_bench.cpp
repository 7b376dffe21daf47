// Picture sheets out and in, and the diff of two bases, against their floors.

#include "basediff.h"
#include "basefile.h"
#include "benchinputs.h"
#include "pictureblock.h"
#include "pictureexport.h"
#include "ratiorun.h"
#include "sheetexport.h"
#include "sheetfile.h"
#include "sheetimport.h"

#include <benchmark/benchmark.h>
#include <lzo1x.h>

#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>
#include <numeric>
#include <stdexcept>

namespace {

// Edited's steps of 43 depend on these: with 100 edits of each kind the last places are 11 + 43 *
// 99 = 4268 and 30 + 43 * 99 = 4287, both below kRecords. Diff_product expects kMoved + kChanged =
// 200 differences.
constexpr int kRecords = 4367;
constexpr int kMoved = 100;
constexpr int kChanged = 100;

void Require(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// Low byte first: 4367, which is 0x110F, becomes 0F 11. Bits above the sixteenth are dropped.
void PutU16(QByteArray& out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// A base file holding every record given, none left out at the size limit,
// as the full bases users open hold them.
void WriteWholeBase(const QString& path, const std::vector<RecordContent>& records)
{
    // The length of 4 takes in the literal's closing zero, which is part of what is written.
    QByteArray bytes("QLN", 4);
    for (int entry = 0; entry < kBlockListSize; ++entry)
        PutU16(bytes, entry);
    for (const RecordContent& record : records) {
        PictureBlock block;
        const int length = CompressPicture(record.picture, block);
        Require(length > 0, "a picture did not compress");
        // The length covers the two bytes of the id as well: for 100 compressed bytes it is 102,
        // followed by the id and then the 100 bytes.
        PutU16(bytes, 2 + length);
        PutU16(bytes, record.id);
        bytes.append(reinterpret_cast<const char*>(block.get()), length);
    }
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(),
            "cannot write an input base");
}

// B is A with kMoved records taken out and put back elsewhere and kChanged
// other records given a picture with one pixel changed, spread over the base.
std::vector<RecordContent> Edited(std::vector<RecordContent> records)
{
    // 11 + 43k and 30 + 43k never meet, so no record is both changed and moved, and the two kinds
    // of edit add up without overlap.
    for (int k = 0; k < kChanged; ++k) {
        PackedPicture& picture = records[std::size_t(11 + 43 * k)].picture;
        // The mask keeps the level within 0 to 3 and the result differs from the old one: 2
        // becomes 3, 3 becomes 0.
        SetLevel(picture, 30, 40, (LevelAt(picture, 30, 40) + 1) & 3);
    }
    std::vector<RecordContent> moved;
    // From the back, so that an erase leaves the places still to be visited where they were. moved
    // therefore starts with the record from place 4287.
    for (int k = kMoved - 1; k >= 0; --k) {
        const auto from = records.begin() + 30 + 43 * k;
        moved.push_back(*from);
        records.erase(from);
    }
    // The remainder is taken by the size at that moment, which grows with each insert, so the
    // place is within the list: k = 0 goes to 13, k = 45 to 4378 % 4312 = 66.
    for (int k = 0; k < kMoved; ++k)
        records.insert(records.begin() + (97 * k + 13) % std::ptrdiff_t(records.size()),
                       moved[std::size_t(k)]);
    return records;
}

// Everything the benchmarks read, made once in a folder of their own.
struct Inputs {
    QTemporaryDir folder;
    RecordVector records; // the full base of different pictures
    std::vector<int> rows;
    SheetLayout layout;
    std::vector<QImage> cellImages; // each record's picture, ready for the floor to draw
    QString sheet;                  // the product's sheet of the records
    QString baseA;
    QString baseB;

    Inputs()
    {
        Require(folder.isValid(), "no temporary folder for the inputs");
        const std::vector<PackedPicture> pictures = DifferentPictures(kRecords);
        AddRecords(pictures, records);
        rows.resize(std::size_t(kRecords));
        std::iota(rows.begin(), rows.end(), 0);
        layout = {SquarestColumns(kRecords, 1, 1, 1), 1, 1, 1, CellOrder::ByRows};
        for (const PackedPicture& picture : pictures)
            cellImages.push_back(PictureImage(picture, 1));
        sheet = Path("sheet.png");
        const std::optional<QImage> image = MakeSheetImage(records, rows, layout, nullptr);
        Require(image && WriteSheetFile(*image, sheet), "cannot write the input sheet");
        std::vector<RecordContent> contents;
        for (int row = 0; row < kRecords; ++row)
            contents.push_back(ContentOf(records.Record(row)));
        baseA = Path("a.bin");
        baseB = Path("b.bin");
        WriteWholeBase(baseA, contents);
        // Edited works on its own copy, so contents stays as it was written to A.
        WriteWholeBase(baseB, Edited(contents));
    }

    QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
};

const Inputs& TheInputs()
{
    // Built at the first call and shared from then on. main makes that call, so an input that
    // cannot be made ends the program before a benchmark runs.
    static const Inputs inputs;
    return inputs;
}

// ---- Sheet export -----------------------------------------------------------

void SheetExport_product(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    const QString path = in.Path("export-product.png");
    for (auto _ : state) {
        const std::optional<QImage> sheet = MakeSheetImage(in.records, in.rows, in.layout, nullptr);
        if (!sheet || !WriteSheetFile(*sheet, path))
            state.SkipWithError("the sheet was not written");
    }
}

// The floor: the same cells drawn with a painter from images made
// beforehand, at the same places on a transparent image of the same size,
// written by Qt's PNG writer as it comes (as the product's is).
void SheetExport_floor(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    const QString path = in.Path("export-floor.png");
    // The places are worked out once, outside the timed loop, so that this is no part of the
    // floor's cost.
    const SheetGrid grid = GridOf(in.layout);
    const GridFit fit = ExportFit(in.layout, kRecords);
    for (auto _ : state) {
        QImage canvas(SheetSize(in.layout, kRecords), QImage::Format_ARGB32_Premultiplied);
        // A new QImage of a given size holds uninitialised pixels, so those that no cell covers
        // need this fill.
        canvas.fill(Qt::transparent);
        {
            // The painter must be finished before the writer reads the canvas; the inner scope
            // ends it.
            QPainter painter(&canvas);
            for (int cell = 0; cell < kRecords; ++cell)
                painter.drawImage(CellRect(grid, fit, cell).topLeft(),
                                  in.cellImages[std::size_t(cell)]);
        }
        QImageWriter writer(path, "png");
        if (!writer.write(canvas))
            state.SkipWithError("the floor's sheet was not written");
    }
}

// ---- Sheet import -----------------------------------------------------------

void SheetImport_product(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    for (auto _ : state) {
        auto added = std::make_unique<std::optional<SheetAdditions>>();
        const std::optional<Sheet> sheet = ReadSheetFile(in.sheet);
        // The layout is read from the sheet's own labels, not taken from the inputs. Without a
        // sheet or labels *added stays empty, and the check below reports it.
        if (sheet && sheet->info.labels) {
            const SheetCells cells(sheet->image, GridOf(sheet->info.labels->layout), {});
            *added = AddFromSheet(cells, sheet->info.labels, {});
        }
        if (!*added || (*added)->records.size() != std::size_t(kRecords))
            state.SkipWithError("the sheet did not come back as its records");
        // The result is held by pointer so that it can be freed here, off the clock. sheet goes at
        // the end of the body, after ResumeTiming, and so is timed, as it is in the floor.
        state.PauseTiming();
        added.reset();
        state.ResumeTiming();
    }
}

// The floor: Qt's reader reading the sheet, and every cell copied out into
// an image of its own.
void SheetImport_floor(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    const SheetGrid grid = GridOf(in.layout);
    for (auto _ : state) {
        auto cells = std::make_unique<std::vector<QImage>>();
        QImageReader reader(in.sheet);
        const QImage sheet = reader.read();
        const GridFit fit = FitGrid(sheet.size(), grid);
        cells->reserve(std::size_t(kRecords));
        // A sheet with too few cells ends the loop early, and the count below then reports it.
        for (int cell = 0; cell < kRecords && cell < fit.Cells(); ++cell)
            cells->push_back(sheet.copy(CellRect(grid, fit, cell)));
        if (cells->size() != std::size_t(kRecords))
            state.SkipWithError("the floor did not read every cell");
        state.PauseTiming();
        cells.reset();
        state.ResumeTiming();
    }
}

// ---- Diff -------------------------------------------------------------------

struct Loaded {
    RecordVector records;
    BlockList blockIDs{};
};

// Both diff benchmarks load through here, so that their loading is alike. What LoadBase puts in
// messages is dropped on return; the caller learns of a failure by null alone.
std::unique_ptr<Loaded> Load(const QString& path)
{
    auto loaded = std::make_unique<Loaded>();
    QString fileName;
    CapturedMessages messages;
    if (!LoadBase(path, loaded->records, loaded->blockIDs, fileName, messages))
        return nullptr;
    return loaded;
}

void Diff_product(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    for (auto _ : state) {
        std::unique_ptr<Loaded> a = Load(in.baseA);
        std::unique_ptr<Loaded> b = Load(in.baseB);
        // Leaves the loop at once, since the call of DiffBases reads through both pointers.
        if (!a || !b) {
            state.SkipWithError("a base did not load");
            break;
        }
        const BaseDiff diff = DiffBases(a->records, a->blockIDs, b->records, b->blockIDs);
        if (diff.records.size() != std::size_t(kMoved + kChanged))
            state.SkipWithError("the diff found other differences than were made");
        state.PauseTiming();
        a.reset();
        b.reset();
        state.ResumeTiming();
    }
}

// The floor is the loading alone, so the ratio shows what the diff adds: loads of 100 ms and a
// diff of 40 ms give 1.4, and the goal of 2.0 lets the diff cost as much as the loading.
void Diff_floor(benchmark::State& state)
{
    const Inputs& in = TheInputs();
    for (auto _ : state) {
        std::unique_ptr<Loaded> a = Load(in.baseA);
        std::unique_ptr<Loaded> b = Load(in.baseB);
        if (!a || !b || a->records.Count() != kRecords || b->records.Count() != kRecords)
            state.SkipWithError("a base did not load");
        state.PauseTiming();
        a.reset();
        b.reset();
        state.ResumeTiming();
    }
}

} // namespace

// UseRealTime has the library settle the number of iterations by wall time and adds /real_time to
// each name, a suffix that RunOne's pattern allows for.
BENCHMARK(SheetExport_product)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SheetExport_floor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SheetImport_product)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SheetImport_floor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Diff_product)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Diff_floor)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // LZO has to be initialised before its other functions are used, hence before the inputs are
    // made.
    if (lzo_init() != LZO_E_OK)
        return 1;
    TheInputs(); // made before any timing starts
    // The names must be those registered above, or RunOne finds no run and the goal fails. No
    // clock is given, so the ratios read processor time.
    return RunRatioBenchmarks(
        argc, argv,
        {
            {"sheet-export", "SheetExport_product", 1, "SheetExport_floor", 1, 1.3},
            {"sheet-import", "SheetImport_product", 1, "SheetImport_floor", 1, 1.5},
            {"diff", "Diff_product", 1, "Diff_floor", 1, 2.0},
        });
}
