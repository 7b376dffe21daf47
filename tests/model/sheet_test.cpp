// Picture sheets: the export's image and labels, and its cells taken back,
// added as new records or replacing the pictures they came from.
#include "basebytes.h"
#include "baseread.h"
#include "displaytext.h"
#include "pictureexport.h"
#include "sheetexport.h"
#include "sheetfile.h"
#include "sheetimport.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numeric>
#include <tuple>

namespace {

// Takes records through a picture sheet and back: they are drawn as an image, written to a file,
// read again, and the cells become new records or replace pictures in a base. Expected pictures
// come from the records that were drawn, and bases to be filled mostly start out blanked to white,
// so a picture found there must have come from the sheet. Other tests take the parts alone: the
// grid's fit, the label text, the conversion of cells that are not exact, refusals, and cancelling
// through the progress callback.
std::unique_ptr<RecordVector> RandomBase(int count, unsigned seed)
{
    auto base = std::make_unique<RecordVector>();
    // IDs step by 37 from 5, so rows 0, 1 and 2 get 5, 42 and 79. As 37 is odd, no ID repeats
    // within 65,536 rows, and a cell that lands in the wrong row shows by its ID. Each row also
    // has its own picture seed.
    for (int row = 0; row < count; ++row)
        base->Append(MakeRecord((row * 37 + 5) % 65536, RandomPicture(seed + unsigned(row))));
    return base;
}

std::vector<int> AllRows(const RecordSource& records)
{
    std::vector<int> rows(std::size_t(records.Count()));
    // Counts up from 0, as rows are numbered from 0 in the code; only labels and messages number
    // them from 1.
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

// The same records with every picture white.
std::unique_ptr<RecordVector> Blanked(const RecordSource& records)
{
    auto blank = std::make_unique<RecordVector>();
    PackedPicture white;
    white.fill(0xFF);
    // The IDs are kept, because a labelled cell is accepted only by a record that still has the
    // labelled ID.
    for (int row = 0; row < records.Count(); ++row)
        blank->Append(MakeRecord(records.Record(row).ID, white));
    return blank;
}

// ReplaceFromSheet returns a list of changes; this carries them out on the records.
void Apply(const SheetReplacements& replaced, RecordVector& records)
{
    for (const SheetReplacements::Change& change : replaced.changes) {
        // A record keeps its picture packed and unpacked. Both are set here, so that the two forms
        // go on showing the same picture.
        records.Record(change.row).PicData = change.picture;
        UnpackPicture(change.picture, records.Record(change.row));
    }
}

// Brings records into the form in which SheetAdditions lists them, so that the two lists compare
// whole, ID and picture together.
std::vector<RecordContent> ContentsOf(const RecordSource& records)
{
    std::vector<RecordContent> contents;
    for (int row = 0; row < records.Count(); ++row)
        contents.push_back(ContentOf(records.Record(row)));
    return contents;
}

// The sheet written to a file and read back, as a user's sheet is.
Sheet WrittenAndRead(const QImage& image)
{
    // The folder and the file in it are deleted on return, so the sheet handed back has to stand
    // without them.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.png"));
    QString error;
    EXPECT_TRUE(WriteSheetFile(image, path, &error)) << error.toStdString();
    std::optional<Sheet> sheet = ReadSheetFile(path, &error);
    EXPECT_TRUE(sheet.has_value()) << error.toStdString();
    // A fatal assertion cannot be used in a function that returns a value, so a failed read is
    // reported above and an empty sheet goes on, rather than an empty optional being dereferenced.
    return sheet ? std::move(*sheet) : Sheet{};
}

QImage MadeSheet(const RecordSource& records, const SheetLayout& layout)
{
    QString reason;
    const std::optional<QImage> image = MakeSheetImage(records, AllRows(records), layout, &reason);
    EXPECT_TRUE(image.has_value()) << reason.toStdString();
    return image.value_or(QImage());
}

using RoundTripCase = std::tuple<int, int, int, int, CellOrder>; // scale, spacing, margin, columns

class SheetRoundTrip : public testing::TestWithParam<RoundTripCase> {};

} // namespace

// Export, then import: replacing the pictures of the records the cells came
// from gives the base back byte for byte, adding them as new records gives
// the same IDs and pictures, and the same grid given by hand for a sheet
// without its labels gives the same pictures.
TEST_P(SheetRoundTrip, GivesTheBaseBackByteForByte)
{
    const auto& [scale, spacing, margin, columns, order] = GetParam();
    // Not a multiple of the wider column counts, so that empty cells occur: by rows, 7 columns
    // make 10 rows with 4 cells empty, and 64 columns make 2 rows with 62 empty.
    constexpr int kRecords = 66;
    const auto base = RandomBase(kRecords, unsigned(scale * 1000 + columns));
    // Saved along with the records both times, so a difference in the bytes can come only from the
    // records.
    const BlockList blockIDs = {9, 4, 1, 0, 0, 0, 0, 0, 0, 0};
    const QByteArray original = SavedBytes(*base, blockIDs);
    const SheetLayout asked{columns, scale, spacing, margin, order};

    const Sheet sheet = WrittenAndRead(MadeSheet(*base, asked));
    ASSERT_TRUE(sheet.info.labels.has_value()) << sheet.info.labelsProblem.toStdString();
    const SheetLabels& labels = *sheet.info.labels;
    // The labels hold the layout as trimmed to the number of records, which need not be the one
    // asked for; the grid below is therefore taken from the labels.
    EXPECT_EQ(labels.layout, TrimmedLayout(asked, kRecords));
    const SheetCells cells(sheet.image, GridOf(labels.layout), {});
    EXPECT_TRUE(cells.Fit().even);
    // With labels the count is that of the cells listed, so the empty ones at the end do not add
    // to it.
    EXPECT_EQ(SheetCellCount(FitGrid(sheet.info.size, GridOf(labels.layout)), labels), kRecords);

    const auto blank = Blanked(*base);
    const std::optional<SheetReplacements> replaced =
        ReplaceFromSheet(cells, labels, *blank, SheetImportChoices{});
    ASSERT_TRUE(replaced.has_value());
    EXPECT_TRUE(replaced->leftOut.isEmpty()) << replaced->leftOut.join('\n').toStdString();
    // Every record must count as changed, none as unchanged, since the base being filled is white.
    EXPECT_EQ(replaced->changes.size(), std::size_t(kRecords));
    Apply(*replaced, *blank);
    EXPECT_EQ(SavedBytes(*blank, blockIDs), original);

    const std::optional<SheetAdditions> added = AddFromSheet(cells, labels, {});
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->records, ContentsOf(*base));

    SheetImportChoices byHand;
    // Mind the order of the fields: a SheetGrid takes the margin before the spacing, a SheetLayout
    // the spacing before the margin. Both are plain numbers here, so a swap would compile. The
    // cell is in sheet pixels: 96 x 100 at scale 2.
    byHand.grid = {QSize(48, 50) * scale, QSize(margin, margin), QSize(spacing, spacing), order};
    byHand.skipEmpty = true; // the cells a last row or column leaves empty
    const SheetCells plainCells(sheet.image, byHand.grid, {});
    const std::optional<SheetAdditions> plain = AddFromSheet(plainCells, std::nullopt, byHand);
    ASSERT_TRUE(plain.has_value());
    ASSERT_EQ(plain->records.size(), std::size_t(kRecords));
    for (int row = 0; row < kRecords; ++row) {
        EXPECT_EQ(plain->records[std::size_t(row)].picture, base->Record(row).PicData) << row;
        // Without labels the IDs come from the choices, and with these left as they are each
        // record gets 0.
        EXPECT_EQ(plain->records[std::size_t(row)].id, 0);
    }
    EXPECT_EQ(plain->emptySkipped, plainCells.Count() - kRecords);
}

namespace {

// Test names may hold only letters, digits and underscores and must differ from each other, so all
// five values go in, as in Scale2Spacing1Margin0Columns7ByRows.
std::string RoundTripName(const testing::TestParamInfo<RoundTripCase>& info)
{
    const auto& [scale, spacing, margin, columns, order] = info.param;
    return "Scale" + std::to_string(scale) + "Spacing" + std::to_string(spacing) + "Margin" +
           std::to_string(margin) + "Columns" + std::to_string(columns) +
           (order == CellOrder::ByRows ? "ByRows" : "ByColumns");
}

} // namespace

// Every combination is run: 3 scales x 3 spacings x 2 margins x 3 column counts x 2 orders, 108
// sheets in all.
INSTANTIATE_TEST_SUITE_P(Layouts, SheetRoundTrip,
                         testing::Combine(testing::Values(1, 2, 3), testing::Values(0, 1, 4),
                                          testing::Values(0, 2), testing::Values(1, 7, 64),
                                          testing::Values(CellOrder::ByRows, CellOrder::ByColumns)),
                         RoundTripName);

// Every pixel of the sheet: the cells' pixels in the exact greys, each a
// scale x scale square, in row order; the margin, the gaps and the empty
// cell of the last row transparent; 96 dots an inch; the labels as the
// chunks' own text, rows from 1.
TEST(SheetExport, DrawsExactGreysOnTransparentWithItsLabels)
{
    RecordVector records;
    records.Append(MakeRecord(8, StripedPicture()));
    records.Append(MakeRecord(300, RandomPicture(1)));
    records.Append(MakeRecord(65535, RandomPicture(2)));
    const QImage sheet = MadeSheet(records, {2, 2, 3, 1, CellOrder::ByRows});
    // Margin, two cells, one gap, margin: 1 + 192 + 3 + 1 = 197 wide and 1 + 200 + 3 + 1 = 205
    // high.
    ASSERT_EQ(sheet.size(), QSize(1 + 2 * 96 + 3 + 1, 1 + 2 * 100 + 3 + 1));
    EXPECT_EQ(sheet.format(), QImage::Format_Indexed8);
    // Qt keeps the resolution in dots per metre: 96 / 0.0254 is 3,779.5, rounded to 3,780.
    EXPECT_EQ(sheet.dotsPerMeterX(), 3780);
    EXPECT_EQ(sheet.text(kSheetMarkerKey).toStdString(), "1");
    EXPECT_EQ(sheet.text(kSheetLayoutKey).toStdString(),
              "columns=2 scale=2 spacing=3 margin=1 order=rows");
    EXPECT_EQ(sheet.text(kSheetCellsKey).toStdString(), "1:8 2:300 3:65535");

    // Counted and checked once at the end, so that a wrong sheet gives one failure and not one for
    // each of its 40,385 pixels.
    int wrong = 0;
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            // A cell and its gap repeat every 96 + 3 = 99 pixels across and 100 + 3 = 103 down,
            // after a margin of 1.
            const int column = (x - 1) / 99;
            const int row = (y - 1) / 103;
            const int cx = (x - 1) % 99;
            const int cy = (y - 1) % 103;
            const int cell = row * 2 + column;
            // The tests for x and y from 1 are needed: at x = 0 the division gives column 0 and
            // the remainder -1, which would pass as inside. The last test leaves out the fourth
            // cell, which has no record, and so also keeps Record(cell) below in range.
            const bool inCell =
                x >= 1 && y >= 1 && cx < 96 && cy < 100 && column < 2 && row < 2 && cell < 3;
            const QRgb expected = inCell ? ToQRgb(GreyLevelColour(LevelAt(
                                               records.Record(cell).PicData, cx / 2, cy / 2))) |
                                               0xFF000000U
                                         : 0U;
            const QRgb shown = sheet.pixel(x, y);
            // Outside the cells only the alpha counts; the colour under a fully transparent pixel
            // does not matter.
            wrong += inCell ? shown != expected : qAlpha(shown) != 0;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(SheetExport, RefusesWhatCouldNotBeReadBackAndNoRecords)
{
    const auto base = RandomBase(3, 1);
    QString reason;
    EXPECT_FALSE(MakeSheetImage(*base, {}, {}, &reason).has_value());
    EXPECT_EQ(reason.toStdString(), "there are no records to put on a sheet");
    // One column of 3,000 pictures at 8 times, 1 pixel apart.
    const auto many = RandomBase(3000, 1);
    // 3,000 pictures of 400 pixels and 2,999 gaps of 1 make the height of 1,202,999 that the
    // reason names.
    EXPECT_FALSE(MakeSheetImage(*many, AllRows(*many), {1, 8, 1, 0, CellOrder::ByRows}, &reason)
                     .has_value());
    EXPECT_EQ(reason.toStdString(),
              "the sheet would be 384 x 1,202,999 pixels, larger than a picture that can be "
              "read back");
    // Each layout breaks one rule and is valid otherwise: scale 9, scale 0, spacing -1, margin -1.
    for (const SheetLayout& wrong :
         {SheetLayout{1, 9, 1, 1, CellOrder::ByRows}, SheetLayout{1, 0, 1, 1, CellOrder::ByRows},
          SheetLayout{1, 1, -1, 1, CellOrder::ByRows},
          SheetLayout{1, 1, 1, -1, CellOrder::ByRows}}) {
        EXPECT_FALSE(MakeSheetImage(*base, AllRows(*base), wrong, &reason).has_value());
        EXPECT_EQ(reason.toStdString(),
                  "the scale must be 1 to 8, and spacing and margin not below 0");
    }
}

// A failed write leaves the file that was there.
TEST(SheetExport, AFailedWriteLeavesTheFileThatWasThere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.png"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the user's sheet");
    old.close();
    QString error;
    // A null image cannot be encoded, which makes the write fail without any trouble on the disk.
    EXPECT_FALSE(WriteSheetFile(QImage(), path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(FileBytes(path), QByteArray("the user's sheet"));
    // Still one file: a failed write must not leave a partly written one beside the old sheet
    // either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(SheetExport, CancelledByItsProgress)
{
    const auto base = RandomBase(200, 1);
    std::vector<int> told;
    QString reason;
    const auto cancelLate = [&told](int done, int total) {
        told.push_back(done);
        EXPECT_EQ(total, 200);
        // Returning false cancels; 128 is the first count told for which this does so.
        return done < 128;
    };
    EXPECT_FALSE(MakeSheetImage(*base, AllRows(*base), {}, &reason, cancelLate).has_value());
    EXPECT_EQ(reason.toStdString(), "cancelled");
    // Progress is told at 0 and then after every 64 records, and not again once it has answered
    // false.
    EXPECT_EQ(told, (std::vector<int>{0, 64, 128}));
}

namespace {

struct ColumnsCase {
    int count;
    int columns;
};

class SquarestColumnsOf : public testing::TestWithParam<ColumnsCase> {};

} // namespace

TEST_P(SquarestColumnsOf, MakesTheSheetNearestToSquare)
{
    // The three ones are scale, spacing and margin. Two pictures side by side make 99 x 52 pixels,
    // one above the other 50 x 103, so two columns are nearer to square. No pictures at all still
    // give one column, not none.
    EXPECT_EQ(SquarestColumns(GetParam().count, 1, 1, 1), GetParam().columns);
}

// 4,367 cells: 68 columns make 3,333 x 3,316 pixels; 67 make 3,284 x 3,367
// and 69 make 3,382 x 3,265.
INSTANTIATE_TEST_SUITE_P(Counts, SquarestColumnsOf,
                         testing::Values(ColumnsCase{0, 1}, ColumnsCase{1, 1}, ColumnsCase{2, 2},
                                         ColumnsCase{4, 2}, ColumnsCase{4367, 68}));

namespace {

struct FitCase {
    const char* name;
    QSize sheet;
    SheetGrid grid;
    int columns;
    int rows;
    bool even;
};

void PrintTo(const FitCase& c, std::ostream* out)
{
    *out << c.name;
}

class GridFitOf : public testing::TestWithParam<FitCase> {};

// A margin of 1 and cells repeating every 97 across and 101 down: 4 x 3 cells need 1 + 4 x 96 + 3
// + 1 = 389 by 1 + 3 x 100 + 2 + 1 = 304 pixels.
const SheetGrid kScale2Grid{{96, 100}, {1, 1}, {1, 1}, CellOrder::ByRows};

} // namespace

TEST_P(GridFitOf, CountsWholeCellsAndSaysWhetherTheSheetDividesEvenly)
{
    const FitCase& c = GetParam();
    const GridFit fit = FitGrid(c.sheet, c.grid);
    EXPECT_EQ(fit.columns, c.columns);
    EXPECT_EQ(fit.rows, c.rows);
    EXPECT_EQ(fit.even, c.even);
}

// Pixels left over make the fit uneven but cost no cell: 394 wide still has 4 columns. One pixel
// too few costs a whole column: 388 has 3. A single cell needs 98 x 102 with its margins, so 97 x
// 101 holds none. Negative margins or spacing, or a cell without width, give 0 x 0 and never count
// as even.
INSTANTIATE_TEST_SUITE_P(
    Sheets, GridFitOf,
    testing::Values(
        FitCase{"Even", {389, 304}, kScale2Grid, 4, 3, true},
        FitCase{"FiveColumnsWide", {394, 304}, kScale2Grid, 4, 3, false},
        FitCase{"OneShortOfAColumn", {388, 304}, kScale2Grid, 3, 3, false},
        FitCase{"OneRowTaller", {389, 305}, kScale2Grid, 4, 3, false},
        FitCase{"XAndYApart",
                {4 + 3 * 48 + 2 * 5, 2 + 2 * 50 + 1},
                {{48, 50}, {2, 1}, {5, 1}, CellOrder::ByRows},
                3,
                2,
                true},
        FitCase{"NoRoomForACell", {97, 101}, kScale2Grid, 0, 0, false},
        FitCase{"NegativeMargin",
                {389, 304},
                {{96, 100}, {-1, 1}, {1, 1}, CellOrder::ByRows},
                0,
                0,
                false},
        FitCase{"NegativeSpacing",
                {389, 304},
                {{96, 100}, {1, 1}, {1, -2}, CellOrder::ByRows},
                0,
                0,
                false},
        FitCase{
            "NoCellSize", {389, 304}, {{0, 100}, {1, 1}, {1, 1}, CellOrder::ByRows}, 0, 0, false},
        FitCase{"Empty", {0, 0}, SheetGrid{}, 0, 0, false}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

namespace {

// A sheet as a paint program saves it: 32 bits a pixel with alpha, no text.
QImage AsPaintedRgba(const QImage& sheet)
{
    const QImage painted = sheet.convertToFormat(QImage::Format_ARGB32);
    // Wrapping the bare pixels in a new image leaves the label text behind. That image only
    // borrows the memory of painted, so copy() must give it its own before painted goes.
    return QImage(painted.constBits(), painted.width(), painted.height(), painted.bytesPerLine(),
                  QImage::Format_ARGB32)
        .copy();
}

} // namespace

// One cell drawn on with another colour goes through the conversion, one
// cell cleared to transparent is skipped; the other records stay as they
// were and count as unchanged.
TEST(SheetImport, AnEditedSheetReplacesExactlyTheCellsChanged)
{
    const auto base = RandomBase(6, 20);
    const SheetLayout layout{3, 2, 1, 1, CellOrder::ByRows};
    QImage sheet = AsPaintedRgba(MadeSheet(*base, layout));
    const SheetGrid grid = GridOf(layout);
    const GridFit fit = FitGrid(sheet.size(), grid);
    {
        // The inner scope ends the painter before the sheet is written, so that the drawing is
        // complete.
        QPainter painter(&sheet);
        const QRect second = CellRect(grid, fit, 1);
        // In sheet pixels at scale 2: an offset of 20, 10 and a size of 30 x 40 cover picture
        // columns 10 to 24 and rows 5 to 24, the range checked further down.
        painter.fillRect(second.left() + 20, second.top() + 10, 30, 40, QColor(250, 250, 250));
        // With the default mode, painting a transparent colour would change nothing; Source writes
        // the transparency itself into the cell.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(CellRect(grid, fit, 4), Qt::transparent);
    }
    const Sheet read = WrittenAndRead(sheet);
    EXPECT_FALSE(read.info.labels.has_value());
    // The painted sheet has lost its text, so the labels are rebuilt by hand to match cells with
    // records.
    SheetLabels labels{layout, {}};
    for (int row = 0; row < 6; ++row)
        labels.cells.push_back({row, base->Record(row).ID});

    SheetImportChoices choices;
    choices.grid = grid;
    choices.skipEmpty = true;
    const SheetCells cells(read.image, grid, {});
    EXPECT_EQ(cells.Cell(0).kind, CellPicture::Kind::Exact);
    EXPECT_EQ(cells.Cell(1).kind, CellPicture::Kind::Converted);
    EXPECT_TRUE(cells.Cell(4).empty);
    const std::optional<SheetReplacements> replaced =
        ReplaceFromSheet(cells, labels, *base, choices);
    ASSERT_TRUE(replaced.has_value());
    // Cells 0, 2, 3 and 5. Cell 1 was painted on and cell 4 cleared, so together with the one
    // change and the one skipped cell all six are accounted for.
    EXPECT_EQ(replaced->unchanged, 4);
    EXPECT_EQ(replaced->emptySkipped, 1);
    EXPECT_TRUE(replaced->leftOut.isEmpty());
    ASSERT_EQ(replaced->changes.size(), 1U);
    EXPECT_EQ(replaced->changes[0].row, 1);
    // The near-white square became white; every other pixel kept its level.
    int wrong = 0;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            // The painted square in picture pixels, half the sheet's measures. Its grey of 250
            // converts to level 3, white.
            const bool painted = x >= 10 && x < 25 && y >= 5 && y < 25;
            const int expected = painted ? 3 : LevelAt(base->Record(1).PicData, x, y);
            wrong += LevelAt(replaced->changes[0].picture, x, y) != expected;
        }
    EXPECT_EQ(wrong, 0);

    // Not skipped, the cleared cell is a white picture.
    choices.skipEmpty = false;
    // The same cells serve again: whether empty ones are skipped is decided by the import, not
    // when the cells are read.
    const std::optional<SheetReplacements> all = ReplaceFromSheet(cells, labels, *base, choices);
    ASSERT_TRUE(all.has_value());
    ASSERT_EQ(all->changes.size(), 2U);
    EXPECT_EQ(all->changes[1].row, 4);
    PackedPicture white;
    white.fill(0xFF);
    EXPECT_EQ(all->changes[1].picture, white);
}

namespace {

// A sheet drawn by hand: 3 x 2 cells of 48 x 50, no margin or gaps, the
// pictures of records in the first five, the last transparent.
QImage HandDrawnSheet(const RecordSource& records)
{
    QImage sheet(3 * 48, 2 * 50, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    // Cells run along the rows, three to each: cell 4 goes to column 1 of row 1. The sixth is left
    // out and stays transparent.
    for (int cell = 0; cell < 5; ++cell)
        painter.drawImage((cell % 3) * 48, (cell / 3) * 50,
                          PictureImage(records.Record(cell).PicData, 1));
    return sheet;
}

const SheetGrid kHandGrid{{48, 50}, {0, 0}, {0, 0}, CellOrder::ByRows};

} // namespace

TEST(SheetImport, ASheetWithoutLabelsGoesInByItsGrid)
{
    const auto drawn = RandomBase(5, 40);
    const Sheet sheet = WrittenAndRead(HandDrawnSheet(*drawn));
    EXPECT_FALSE(sheet.info.labels.has_value());
    // A picture without labels is an ordinary case, not damaged labels, so no problem is reported.
    EXPECT_TRUE(sheet.info.labelsProblem.isEmpty());
    const SheetCells cells(sheet.image, kHandGrid, {});
    // Every whole cell of the grid counts here, the empty one too; skipping it is left to the
    // import.
    EXPECT_EQ(cells.Count(), 6);

    // Added, with IDs counting up from 65534 and reduced to 16 bits.
    SheetImportChoices choices;
    choices.grid = kHandGrid;
    choices.skipEmpty = true;
    choices.firstID = 65534;
    const std::optional<SheetAdditions> added = AddFromSheet(cells, std::nullopt, choices);
    ASSERT_TRUE(added.has_value());
    const std::vector<std::uint16_t> ids = {65534, 65535, 0, 1, 2};
    ASSERT_EQ(added->records.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(added->records[i].id, ids[i]);
        EXPECT_EQ(added->records[i].picture, drawn->Record(int(i)).PicData);
    }
    EXPECT_EQ(added->emptySkipped, 1);

    // Replacing from row 2 on: cells 4 and 5 find no record, cell 6 is empty.
    const auto base = Blanked(*RandomBase(4, 70));
    // Rows count from 0 here, so cells 1 to 3 go to rows 1 to 3 of the base, and cells 4 and 5
    // would need rows 4 and 5, which the messages call row 5 and row 6.
    choices.firstRow = 1;
    const std::optional<SheetReplacements> replaced =
        ReplaceFromSheet(cells, std::nullopt, *base, choices);
    ASSERT_TRUE(replaced.has_value());
    ASSERT_EQ(replaced->changes.size(), 3U);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(replaced->changes[std::size_t(i)].row, i + 1);
        EXPECT_EQ(replaced->changes[std::size_t(i)].picture, drawn->Record(i).PicData);
    }
    EXPECT_EQ(replaced->leftOut, (QStringList{"cell 4 (row 5): the base has 4 records",
                                              "cell 5 (row 6): the base has 4 records"}));
    EXPECT_EQ(replaced->leftOutCells, 2);
    EXPECT_EQ(replaced->emptySkipped, 1);

    // A first row before the first is no row at all.
    choices.firstRow = -2;
    const std::optional<SheetReplacements> before =
        ReplaceFromSheet(cells, std::nullopt, *base, choices);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->leftOut.value(0).toStdString(), "cell 1 (row -1): the base has 4 records");
    EXPECT_EQ(before->changes.size(), 3U);
}

// A grid of tiny cells over a large image finds far more cells than there
// are IDs; the import takes the first 65,536 and names the others.
TEST(SheetImport, TakesAtMost65536CellsFromOneSheet)
{
    // One pixel to a cell gives 300 x 300 = 90,000 cells. All are transparent, so every cell taken
    // shows up in the count of skipped ones.
    QImage sheet(300, 300, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    SheetImportChoices choices;
    choices.grid = {{1, 1}, {0, 0}, {0, 0}, CellOrder::ByRows};
    choices.skipEmpty = true;
    const SheetCells cells(sheet, choices.grid, {});
    ASSERT_EQ(cells.Count(), 90000);
    EXPECT_EQ(SheetCellCount(cells.Fit(), std::nullopt), 65536);
    const std::optional<SheetAdditions> added = AddFromSheet(cells, std::nullopt, choices);
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->emptySkipped, 65536);
    EXPECT_EQ(added->leftOut, QStringList{"cells 65,537 to 90,000: more than the 65,536 cells one "
                                          "sheet gives"});
    // The cells beyond the limit share one message, so their number, 24,464, is counted apart from
    // the number of lines.
    EXPECT_EQ(added->leftOutCells, 90000 - 65536);
}

// A cell goes to its labelled row only while the record there has the
// labelled ID; anything else is left out and named.
TEST(SheetImport, LabelledCellsWhoseRecordsChangedAreLeftOutAndNamed)
{
    const auto exported = RandomBase(5, 90);
    const SheetLayout layout{5, 1, 1, 1, CellOrder::ByRows};
    const Sheet sheet = WrittenAndRead(MadeSheet(*exported, layout));
    ASSERT_TRUE(sheet.info.labels.has_value());
    SheetLabels labels = *sheet.info.labels;
    labels.cells.push_back(labels.cells[0]); // a sixth cell listed: beyond the sheet
    const SheetCells cells(sheet.image, GridOf(layout), {});
    // The smaller of the two numbers holds: six cells are listed, but the sheet has five.
    EXPECT_EQ(SheetCellCount(cells.Fit(), labels), 5);

    // Since the export: row 3 renumbered, row 4 deleted.
    auto base = Blanked(*exported);
    base->Record(2).ID = 999;
    // The records after a deleted one move up, so row 3 now holds the record that was in row 4.
    // Labelled cell 4 finds a record there, but with another ID, and cell 5 finds none.
    base->Delete(3);
    const std::optional<SheetReplacements> replaced =
        ReplaceFromSheet(cells, labels, *base, SheetImportChoices{});
    ASSERT_TRUE(replaced.has_value());
    const auto id = [&](int row) { return IdText(exported->Record(row).ID); };
    // The order matters to the comparison: the cell listed beyond the sheet is named first, then
    // the others as they come.
    EXPECT_EQ(
        replaced->leftOut,
        (QStringList{
            "cell 6: listed in the sheet's text, but beyond its last whole cell",
            QStringLiteral("cell 3 (row 3, ID %1): the record in row 3 has ID 999 now").arg(id(2)),
            QStringLiteral("cell 4 (row 4, ID %1): the record in row 4 has ID %2 now")
                .arg(id(3), id(4)),
            QStringLiteral("cell 5 (row 5, ID %1): the base has 4 records").arg(id(4))}));
    EXPECT_EQ(replaced->leftOutCells, 4);
    ASSERT_EQ(replaced->changes.size(), 2U);
    EXPECT_EQ(replaced->changes[0].row, 0);
    EXPECT_EQ(replaced->changes[1].row, 1);

    // Two cells labelled with one row: the second is left out.
    labels.cells = {labels.cells[0], labels.cells[0]};
    const std::optional<SheetReplacements> twice =
        ReplaceFromSheet(cells, labels, *base, SheetImportChoices{});
    ASSERT_TRUE(twice.has_value());
    EXPECT_EQ(twice->leftOut, QStringList{QStringLiteral("cell 2 (row 1, ID %1): cell 1 gives "
                                                         "that record its picture already")
                                              .arg(id(0))});
}

// A cell that is not the four exact greys at its scale is converted with
// the choices: a 96 x 100 checkerboard is black when sampled, grey when
// averaged and diffused.
TEST(SheetImport, CellsNotExactlyFourGreysAreConvertedWithTheChoices)
{
    // Any two neighbours differ, so no 2 x 2 square of this scale-2 cell has a single colour, and
    // the cell cannot be exact although black and white are both among the four greys.
    QImage checkerboard(96, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 96; ++x)
            checkerboard.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const SheetGrid grid{{96, 100}, {0, 0}, {0, 0}, CellOrder::ByRows};
    PackedPicture black{};
    PackedPicture grey;
    // Four pixels to a byte, two bits each: 0x55 is 01 01 01 01, level 1 throughout.
    grey.fill(0x55);

    const CellPicture sampled = SheetCells(checkerboard, grid, {}).Cell(0);
    EXPECT_EQ(sampled.kind, CellPicture::Kind::Converted);
    EXPECT_EQ(sampled.picture, black);
    ConvertChoices averaged;
    averaged.scale = ConvertChoices::Scale::Average;
    averaged.levels = ConvertChoices::Levels::Diffuse;
    // Each 2 x 2 square holds two black and two white pixels, so the average is the same mid grey
    // everywhere and the whole picture comes out at level 1.
    EXPECT_EQ(SheetCells(checkerboard, grid, averaged).Cell(0).picture, grey);
}

namespace {

// Pixels of a scale-2 picture changed: the right column of a square (its
// rows still alike), the left pixel of its bottom row, or its top-left pixel
// made not quite opaque. Picture row 20 is black.
struct OffCase {
    const char* name;
    QImage::Format format;
    std::vector<QPoint> pixels;
    QRgb colour; // 32-bit only; an 8-bit sheet's pixels take the grey entry
};

void PrintTo(const OffCase& c, std::ostream* out)
{
    *out << c.name;
}

class PixelsOff : public testing::TestWithParam<OffCase> {};

} // namespace

// Every pixel of every square counts, in 8-bit and 32-bit sheets alike.
TEST_P(PixelsOff, MakeTheCellConverted)
{
    const OffCase& c = GetParam();
    const SheetGrid grid{{96, 100}, {0, 0}, {0, 0}, CellOrder::ByRows};
    QImage picture = PictureImage(StripedPicture(), 2).convertToFormat(c.format);
    // Shows that the picture is exact before it is touched, so that Converted below can only be
    // due to the pixels changed.
    ASSERT_EQ(SheetCells(picture, grid, {}).Cell(0).kind, CellPicture::Kind::Exact);
    // For an 8-bit image setPixel takes an index into the colour table, for a 32-bit one the
    // colour itself.
    for (const QPoint pixel : c.pixels)
        picture.setPixel(pixel, c.format == QImage::Format_Indexed8 ? 1U : c.colour);
    EXPECT_EQ(SheetCells(picture, grid, {}).Cell(0).kind, CellPicture::Kind::Converted);
}

// The pixels belong to the square of picture column 16, row 20, which covers 32 to 33 across and
// 40 to 41 down. Changing its right column leaves its two rows alike, so comparing rows alone
// would miss it; changing the bottom left pixel would escape a check of the top row. An alpha of
// 254 is already not opaque.
INSTANTIATE_TEST_SUITE_P(
    Squares, PixelsOff,
    testing::Values(
        OffCase{"RgbRightColumn", QImage::Format_ARGB32, {{33, 40}, {33, 41}}, qRgb(128, 128, 128)},
        OffCase{"RgbBottomLeft", QImage::Format_ARGB32, {{32, 41}}, qRgb(128, 128, 128)},
        OffCase{"RgbNotOpaque", QImage::Format_ARGB32, {{32, 40}}, qRgba(0, 0, 0, 254)},
        OffCase{"IndexedRightColumn", QImage::Format_Indexed8, {{33, 40}, {33, 41}}, 0},
        OffCase{"IndexedBottomLeft", QImage::Format_Indexed8, {{32, 41}}, 0}),
    [](const testing::TestParamInfo<OffCase>& info) { return std::string(info.param.name); });

TEST(SheetImport, CancelledByItsProgress)
{
    const auto base = RandomBase(100, 1);
    const SheetCells cells(MadeSheet(*base, {}), GridOf({}), {});
    QString reason;
    int calls = 0;
    EXPECT_FALSE(AddFromSheet(cells, std::nullopt, {}, &reason, [&calls](int done, int) {
                     ++calls;
                     return done == 0;
                 }).has_value());
    EXPECT_EQ(reason.toStdString(), "cancelled");
    // The first call, with nothing done yet, lets the import go on; the second refuses and is the
    // last, so nothing is told after a cancel.
    EXPECT_EQ(calls, 2);
}

namespace {

struct LabelCase {
    const char* name;
    QString marker;
    QString layout;
    QString cells;
    bool read;
    // Empty when no problem is expected, which is true of good labels and also of a picture
    // without a marker.
    const char* problem; // part of it
};

void PrintTo(const LabelCase& c, std::ostream* out)
{
    *out << c.name;
}

class SheetLabelsRead : public testing::TestWithParam<LabelCase> {};

const QString kGoodLayout = QStringLiteral("columns=3 scale=2 spacing=0 margin=4 order=columns");

} // namespace

TEST_P(SheetLabelsRead, TakesOnlyWellFormedLabels)
{
    const LabelCase& c = GetParam();
    QString problem;
    // The labels are asked for by key through a function, so the text can be tried here without
    // any image.
    const std::optional<SheetLabels> labels = ReadSheetLabels(
        [&c](const QString& key) {
            return key == QLatin1String(kSheetMarkerKey)   ? c.marker
                   : key == QLatin1String(kSheetLayoutKey) ? c.layout
                                                           : c.cells;
        },
        &problem);
    EXPECT_EQ(labels.has_value(), c.read);
    EXPECT_TRUE(problem.contains(QLatin1String(c.problem))) << problem.toStdString();
    // Needed beside the check above, because every string contains the empty one: without it a
    // problem reported for good labels would pass.
    EXPECT_EQ(problem.isEmpty(), std::string(c.problem).empty());
}

// A missing marker means the picture has no labels and is no problem, while a marker other than 1
// is refused with a reason. An empty cell list is well formed. Rows in the text start at 1, so 0:3
// is refused, and IDs have 16 bits, so 65536 is one too large. The message names the first bad
// cell by its place in the list, not by its row.
INSTANTIATE_TEST_SUITE_P(
    Chunks, SheetLabelsRead,
    testing::Values(
        LabelCase{"Good", "1", kGoodLayout, "1:7 10:65535 3:0", true, ""},
        LabelCase{"NoCells", "1", kGoodLayout, "", true, ""},
        LabelCase{"NoMarker", "", kGoodLayout, "1:7", false, ""},
        LabelCase{"OtherVersion", "2", kGoodLayout, "1:7", false, "another version"},
        LabelCase{"ScaleNine", "1", "columns=3 scale=9 spacing=0 margin=4 order=rows", "1:7", false,
                  "layout cannot be read"},
        LabelCase{"NoColumns", "1", "columns=0 scale=1 spacing=0 margin=4 order=rows", "1:7", false,
                  "layout cannot be read"},
        LabelCase{"UnknownOrder", "1", "columns=3 scale=1 spacing=0 margin=4 order=spiral", "1:7",
                  false, "layout cannot be read"},
        LabelCase{"RowZero", "1", kGoodLayout, "1:7 0:3", false, "cell 2 is listed as \"0:3\""},
        LabelCase{"IdTooLarge", "1", kGoodLayout, "1:65536", false, "cell 1"},
        LabelCase{"NotANumber", "1", kGoodLayout, "1:7 x:y", false, "cell 2"},
        LabelCase{"NoColon", "1", kGoodLayout, "17", false, "cell 1"}),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

TEST(SheetLabelsWritten, ReadBackAsWritten)
{
    // Rows are held from 0 and written from 1. The last one, 2147483646, is the largest that can
    // still be raised by 1 in a 32-bit int.
    const SheetLabels labels{{4, 3, 0, 7, CellOrder::ByColumns},
                             {{0, 7}, {41, 65535}, {2147483646, 0}}};
    // Only carries the text; the labels are not checked against its size.
    QImage image(1, 1, QImage::Format_ARGB32);
    SetSheetLabels(image, labels);
    EXPECT_EQ(image.text(kSheetCellsKey).toStdString(), "1:7 42:65535 2147483647:0");
    // The place for the problem may be null when the caller does not want it.
    EXPECT_EQ(ReadSheetLabels([&image](const QString& key) { return image.text(key); }, nullptr),
              labels);
}
