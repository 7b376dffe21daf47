// glbtool sheet and unsheet end to end: a base's pictures out as one PNG and
// back, added as new records or replacing the pictures they came from.
#include "basebytes.h"
#include "basejson.h"
#include "hardening/pngbytes.h"
#include "pictureexport.h"
#include "toolfixture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const BlockList kBlockIDs = {4, 9, 0, 0, 0, 0, 0, 0, 0, 0};

// The JSON text of count records of random pictures, IDs 1, 8, 15, ...; with
// blank, the same records with white pictures.
QByteArray BaseJson(int count, bool blank = false)
{
    RecordVector records;
    PackedPicture white;
    white.fill(0xFF);
    for (int row = 0; row < count; ++row)
        records.Append(MakeRecord(row * 7 + 1, blank ? white : RandomPicture(unsigned(row) + 3)));
    return BaseToJson(true, QString(), kBlockIDs, records);
}

class GlbtoolSheet : public Glbtool {
protected:
    // Packs text into name.
    void Pack(const QString& name, const QByteArray& text)
    {
        Write(name + QStringLiteral(".json"), text);
        const ToolRun pack = RunGlbtool({"pack", Path(name + QStringLiteral(".json")), Path(name)});
        ASSERT_EQ(pack.exitCode, 0) << pack.Err();
    }

    QJsonArray DumpedRecords(const QString& name) const
    {
        return DumpedObject(RunGlbtool({"dump", Path(name)}))["records"].toArray();
    }
};

} // namespace

// What sheet writes, unsheet --replace takes back into a base whose
// pictures were all changed since: the base byte for byte, block list and
// all. Once more it changes nothing and leaves the file alone; into a base
// that is not there yet it adds the same records.
TEST_F(GlbtoolSheet, SheetThenUnsheetGivesTheBaseBack)
{
    Pack("base.bin", BaseJson(12));
    Pack("work.bin", BaseJson(12, true));
    const ToolRun sheet =
        RunGlbtool({"sheet", Path("base.bin"), Path("sheet.png"), "--columns", "5", "--scale", "3",
                    "--spacing", "2", "--margin", "4", "--by-columns"});
    ASSERT_EQ(sheet.exitCode, 0) << sheet.Err();
    // By columns, 12 cells in 5 columns need 3 rows, and so only 4 columns.
    EXPECT_EQ(sheet.Out(), Path("sheet.png").toStdString() +
                               ": 12 pictures in 4 columns and 3 rows, 590 x 462 pixels\n");
    EXPECT_EQ(QImage(Path("sheet.png")).size(), QSize(590, 462));

    const ToolRun replace =
        RunGlbtool({"unsheet", Path("sheet.png"), Path("work.bin"), "--replace"});
    ASSERT_EQ(replace.exitCode, 0) << replace.Err();
    EXPECT_EQ(replace.Out(), "Replaced 12 pictures\n");
    EXPECT_EQ(replace.Err(), "");
    EXPECT_EQ(Read("work.bin"), Read("base.bin"));

    Write("work.bin", Read("work.bin") + "xy"); // any save would drop these
    const ToolRun again = RunGlbtool({"unsheet", Path("sheet.png"), Path("work.bin"), "--replace"});
    EXPECT_EQ(again.exitCode, kExitFileFailed) << "a base read in part is not changed";
    // A block list a save would tidy shows whether the file was written again.
    const QByteArray untidy = Header({9, 0, 4}) + Read("base.bin").mid(24);
    Write("work.bin", untidy);
    const ToolRun same = RunGlbtool({"unsheet", Path("sheet.png"), Path("work.bin"), "--replace"});
    ASSERT_EQ(same.exitCode, 0) << same.Err();
    EXPECT_EQ(same.Out(), "Replaced 0 pictures; 12 cells unchanged\n");
    EXPECT_EQ(Read("work.bin"), untidy);

    const ToolRun add = RunGlbtool({"unsheet", Path("sheet.png"), Path("new.bin")});
    ASSERT_EQ(add.exitCode, 0) << add.Err();
    EXPECT_EQ(add.Out(), "Added 12 records\n");
    EXPECT_EQ(DumpedRecords("new.bin"), DumpedRecords("base.bin"));
}

// A sheet drawn elsewhere, without the export's text chunks: 2 x 2 cells of
// 96 x 100 with margins and gaps of their own, by columns, 7 pixels too
// wide, its last cell empty.
TEST_F(GlbtoolSheet, UnsheetTakesAPlainSheetByItsOptions)
{
    const std::vector<PackedPicture> pictures = {RandomPicture(1), StripedPicture(),
                                                 RandomPicture(2)};
    QImage hand(3 + 2 * 96 + 5 + 3 + 7, 1 + 2 * 100 + 2 + 1, QImage::Format_ARGB32);
    hand.fill(Qt::transparent);
    {
        QPainter painter(&hand);
        for (int cell = 0; cell < 3; ++cell)
            painter.drawImage(3 + (cell / 2) * 101, 1 + (cell % 2) * 102,
                              PictureImage(pictures[std::size_t(cell)], 2));
    }
    ASSERT_TRUE(hand.save(Path("hand.png")));

    const ToolRun run = RunGlbtool({"unsheet", Path("hand.png"), Path("new.bin"), "--cell",
                                    "96x100", "--margin", "3x1", "--spacing", "5x2", "--by-columns",
                                    "--skip-empty", "--first-id", "65535"});
    ASSERT_EQ(run.exitCode, 0) << run.Err();
    EXPECT_EQ(run.Out(), "Added 3 records; 1 empty cell skipped\n");
    EXPECT_SAYS(run.Err(), "210 x 204 pixels do not divide evenly into cells of 96 x 100 "
                           "pixels; read up to the last whole cell (2 columns in 2 rows)");
    const QJsonArray records = DumpedRecords("new.bin");
    ASSERT_EQ(records.size(), 3);
    const int ids[] = {65535, 0, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i]["id"].toInt(), ids[i]);
        EXPECT_EQ(records[i]["pixels"][20].toString(), PixelRow(pictures[std::size_t(i)], 20));
    }
}

// The cells whose records changed since the export are left out and named
// (record 2, renumbered and blanked, keeps its blank picture); the others
// replace what changed (record 3, blanked) and leave the rest.
TEST_F(GlbtoolSheet, UnsheetNamesTheCellsItLeavesOut)
{
    Pack("base.bin", BaseJson(4));
    ASSERT_EQ(RunGlbtool({"sheet", Path("base.bin"), Path("sheet.png")}).exitCode, 0);
    QJsonObject changed = QJsonDocument::fromJson(BaseJson(4)).object();
    QJsonArray records = changed["records"].toArray();
    QJsonObject second = records[1].toObject();
    second["id"] = 999;
    second.remove("pixels");
    records[1] = second;
    QJsonObject third = records[2].toObject();
    third.remove("pixels");
    records[2] = third;
    changed["records"] = records;
    Pack("work.bin", QJsonDocument(changed).toJson());

    const ToolRun run = RunGlbtool({"unsheet", Path("sheet.png"), Path("work.bin"), "--replace"});
    ASSERT_EQ(run.exitCode, 0) << run.Err();
    EXPECT_EQ(run.Out(), "Replaced 1 picture; 2 cells unchanged; 1 cell left out:\n"
                         "  cell 2 (row 2, ID 008): the record in row 2 has ID 999 now\n");
    const QJsonArray after = DumpedRecords("work.bin");
    const QJsonArray before = DumpedRecords("base.bin");
    ASSERT_EQ(after.size(), 4);
    EXPECT_EQ(after[2], before[2]);
    EXPECT_EQ(after[1]["id"].toInt(), 999);
    EXPECT_EQ(after[1]["pixels"][0].toString().toStdString(), std::string(48, '3'));
}

TEST_F(GlbtoolSheet, RefusesWhatItCannotTakeAndLeavesTheFilesAlone)
{
    Write("empty.bin", Header());
    Write("vast.png", PngHeader(100000, 100000));
    Write("text.png", "not a picture");
    Pack("base.bin", BaseJson(2));
    ASSERT_EQ(RunGlbtool({"sheet", Path("base.bin"), Path("sheet.png")}).exitCode, 0);
    const QByteArray base = Read("base.bin");
    const struct {
        QStringList args;
        std::string said;
    } cases[] = {
        {{"sheet", Path("empty.bin"), Path("out.png")}, "there are no records to put on a sheet"},
        {{"sheet", Path("base.bin"), Path("nofolder/out.png")}, "not written"},
        {{"unsheet", Path("vast.png"), Path("new.bin")},
         "the sheet is too large (100,000 x 100,000 pixels)"},
        {{"unsheet", Path("text.png"), Path("new.bin")}, "not read as a sheet"},
        {{"unsheet", Path("sheet.png"), Path("new.bin"), "--replace"}, "cannot be opened"},
        {{"unsheet", Path("sheet.png"), Path("new.bin"), "--cell", "500x500"},
         "hold no whole cell of 500 x 500 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun run = RunGlbtool(c.args);
        EXPECT_EQ(run.exitCode, kExitFileFailed);
        EXPECT_SAYS(run.Err(), c.said);
    }
    EXPECT_FALSE(QFileInfo::exists(Path("out.png")));
    EXPECT_FALSE(QFileInfo::exists(Path("new.bin")));
    EXPECT_EQ(Read("base.bin"), base);
}

// A cell that is no exact picture goes through --convert's choices: a
// checkerboard is black sampled, grey averaged and diffused.
TEST_F(GlbtoolSheet, UnsheetConvertsOtherCellsWithTheChoicesGiven)
{
    QImage checkerboard(96, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 96; ++x)
            checkerboard.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    ASSERT_TRUE(checkerboard.save(Path("checks.png")));
    const QStringList grid = {"--cell", "96x100", "--margin", "0", "--spacing", "0"};
    ASSERT_EQ(
        RunGlbtool(QStringList{"unsheet", Path("checks.png"), Path("sampled.bin")} + grid).exitCode,
        0);
    const ToolRun averaged =
        RunGlbtool(QStringList{"unsheet", Path("checks.png"), Path("averaged.bin"), "--convert",
                               R"({"scale": "average", "levels": "diffuse"})"} +
                   grid);
    ASSERT_EQ(averaged.exitCode, 0) << averaged.Err();
    EXPECT_EQ(DumpedRecords("sampled.bin")[0].toObject()["pixels"][9].toString().toStdString(),
              std::string(48, '0'));
    EXPECT_EQ(DumpedRecords("averaged.bin")[0].toObject()["pixels"][9].toString().toStdString(),
              std::string(48, '1'));
}
