// glbtool end to end: the built program run on small files made here, its
// output, its exit codes, and the files it leaves behind.
#include "basebytes.h"
#include "basejson.h"
#include "baseread.h"
#include "hardening/bmpbytes.h"
#include "toolfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

const PackedPicture kPictureA = PartlyRandomPicture(600, 1);
const PackedPicture kPictureB = PartlyRandomPicture(100, 2);

QByteArray RecordA()
{
    return RecordBytes(7, Block(kPictureA));
}

QByteArray RecordB()
{
    return RecordBytes(0, Block(kPictureB));
}

} // namespace

// ----- pack and dump -----

// The round trip the tool exists for: what pack writes, dump gives back as
// the very text pack was given.
TEST_F(Glbtool, APackedBaseDumpsBackUnchanged)
{
    RecordVector records;
    records.Append(MakeRecord(0, kPictureA));
    records.Append(MakeRecord(65535, StripedPicture()));
    records.Append(MakeRecord(7, kPictureB));
    auto blank = std::make_unique<TQLRecord>();
    MakeBlankRecord(*blank);
    blank->ID = 300;
    records.Append(std::move(blank));
    const BlockList tidy = {1, 3, 5, 7, 0, 0, 0, 0, 0, 0};
    const QByteArray json = BaseToJson(true, QString(), tidy, records);
    Write("base.json", json);

    const ToolRun pack = RunGlbtool({"pack", Path("base.json"), Path("base.bin")});
    ASSERT_EQ(pack.exitCode, 0) << pack.Err();
    EXPECT_EQ(pack.Err(), "");
    const ToolRun dump = RunGlbtool({"dump", Path("base.bin")});
    EXPECT_EQ(dump.exitCode, 0) << dump.Err();
    EXPECT_EQ(dump.Out(), json.toStdString());

    // The same text on standard input writes the same file.
    const ToolRun piped = RunGlbtool({"pack", "-", Path("piped.bin")}, json);
    ASSERT_EQ(piped.exitCode, 0) << piped.Err();
    EXPECT_EQ(Read("piped.bin"), Read("base.bin"));
}

// A text larger than a pipe holds (64 KiB) reaches standard input in
// pieces, as its writer gets it in; pack reads on to the end of input.
TEST_F(Glbtool, PackReadsStandardInputToItsEnd)
{
    RecordVector records;
    for (int number = 1; number <= 60; ++number)
        records.Append(MakeRecord(number, PartlyRandomPicture(600, unsigned(number))));
    const QByteArray json = BaseToJson(true, QString(), {}, records);
    ASSERT_GT(json.size(), 2 * 65536);

    const ToolRun piped = RunGlbtool({"pack", "-", Path("piped.bin")}, json);
    ASSERT_EQ(piped.exitCode, 0) << piped.Err();
    EXPECT_EQ(Read("piped.bin"), SavedBytes(records));
}

TEST_F(Glbtool, DumpThenPackWritesTheSameBytes)
{
    const QByteArray base = Header({2, 9}) + RecordA() + RecordB();
    Write("in.bin", base);
    const ToolRun dump = RunGlbtool({"dump", Path("in.bin")});
    ASSERT_EQ(dump.exitCode, 0) << dump.Err();
    Write("in.json", dump.out);
    const ToolRun pack = RunGlbtool({"pack", Path("in.json"), Path("out.bin")});
    ASSERT_EQ(pack.exitCode, 0) << pack.Err();
    EXPECT_EQ(Read("out.bin"), base);
}

TEST_F(Glbtool, PackTidiesTheBlockListAsSaveDoes)
{
    Write("ids.json", R"({"blockIDs": [5, 0, 3, 5, 0, 7, 3, 0, 0, 1]})");
    ASSERT_EQ(RunGlbtool({"pack", Path("ids.json"), Path("ids.bin")}).exitCode, 0);
    EXPECT_EQ(Read("ids.bin"), Header({1, 3, 5, 7}));
}

// Image paths start from the JSON file's folder, wherever glbtool runs.
TEST_F(Glbtool, PackReadsImagesBesideTheJsonFile)
{
    ASSERT_TRUE(QDir(mDir.path()).mkdir(QStringLiteral("in")));
    QImage black(5, 5, QImage::Format_RGB32);
    black.fill(qRgb(0, 0, 0));
    ASSERT_TRUE(black.save(Path("in/black.png")));
    Write("in/base.json", R"({"records": [{"id": 12, "image": "black.png"}]})");

    const ToolRun pack =
        RunGlbtool({"pack", Path("in/base.json"), Path("out.bin")}, {}, QDir::rootPath());
    ASSERT_EQ(pack.exitCode, 0) << pack.Err();
    const QJsonArray records =
        DumpedObject(RunGlbtool({"dump", Path("out.bin")}))["records"].toArray();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0]["id"].toInt(), 12);
    const QJsonArray rows = records[0]["pixels"].toArray();
    ASSERT_EQ(rows.size(), 50);
    for (const QJsonValue row : rows)
        EXPECT_EQ(row.toString().toStdString(), std::string(48, '0'));
}

TEST_F(Glbtool, PackConvertsImagesWithTheChoicesGiven)
{
    // A one-pixel checkerboard: black when sampled, grey when averaged.
    QImage checkerboard(96, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 96; ++x)
            checkerboard.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    ASSERT_TRUE(checkerboard.save(Path("checks.png")));
    Write("base.json", R"({"records": [{"image": "checks.png"},
        {"image": "checks.png", "convert": {"scale": "average", "levels": "diffuse"}}]})");

    const ToolRun pack = RunGlbtool({"pack", Path("base.json"), Path("out.bin")});
    ASSERT_EQ(pack.exitCode, 0) << pack.Err();
    const QJsonArray records =
        DumpedObject(RunGlbtool({"dump", Path("out.bin")}))["records"].toArray();
    ASSERT_EQ(records.size(), 2);
    for (int row = 0; row < 2; ++row)
        for (const QJsonValue line : records[row]["pixels"].toArray())
            EXPECT_EQ(line.toString().toStdString(), std::string(48, row == 0 ? '0' : '1')) << row;
}

// A hostile image meets the choices only once it has been read as Change
// picture reads it: one declaring a vast size is refused before it is
// allocated, one cut short is converted with its missing rows black.
TEST_F(Glbtool, PackWithChoicesRefusesVastImagesAndConvertsCutOnes)
{
    Write("vast.bmp", BmpFile({100000, 100000, 24, 0, {}, {}}, QByteArray(64, '\x33')));
    const QByteArray whiteRow(BmpRowBytes(40, 24), '\xFF');
    Write("cut.bmp", BmpFile({40, -40, 24, 0, {}, {}}, whiteRow.repeated(20) + whiteRow.left(7)));
    const char* convert = R"("convert": {"scale": "average", "levels": "diffuse", "fit": "cover"})";
    Write("vast.json", QByteArray(R"({"records": [{"image": "vast.bmp", )") + convert + "}]}");
    Write("cut.json", QByteArray(R"({"records": [{"image": "cut.bmp", )") + convert + "}]}");

    const ToolRun vast = RunGlbtool({"pack", Path("vast.json"), Path("vast.bin")});
    EXPECT_EQ(vast.exitCode, kExitFileFailed);
    EXPECT_SAYS(vast.Err(), "cannot be read as a picture");
    EXPECT_FALSE(QFile::exists(Path("vast.bin")));

    const ToolRun cut = RunGlbtool({"pack", Path("cut.json"), Path("cut.bin")});
    ASSERT_EQ(cut.exitCode, 0) << cut.Err();
    const QJsonArray rows =
        DumpedObject(RunGlbtool({"dump", Path("cut.bin")}))["records"][0]["pixels"].toArray();
    ASSERT_EQ(rows.size(), kPictureHeight);
    // The 20 whole white rows of 40 fill the top 25 rows of 50; the bottom
    // half is black but for the row where the two meet.
    EXPECT_EQ(rows[0].toString().toStdString(), std::string(48, '3'));
    EXPECT_EQ(rows[23].toString().toStdString(), std::string(48, '3'));
    EXPECT_EQ(rows[27].toString().toStdString(), std::string(48, '0'));
    EXPECT_EQ(rows[49].toString().toStdString(), std::string(48, '0'));
}

// A base bigger than the limit is written as the window writes it, and the
// records left out are named, counted from 1: each record's ID is its number,
// so "from record N" must name the record with ID N, the first one missing
// from the file. The save succeeded, so the exit code is 0. info on the whole
// base, read from a file that holds every record, says the same.
TEST_F(Glbtool, PackAndInfoSayWhichRecordsDidNotFit)
{
    RecordVector records;
    QByteArray whole = Header();
    for (int number = 1; number <= 110; ++number) {
        const PackedPicture picture = PartlyRandomPicture(600, unsigned(number));
        records.Append(MakeRecord(number, picture));
        whole += RecordBytes(number, Block(picture));
    }
    Write("big.json", BaseToJson(true, QString(), {}, records));
    SaveReport expected;
    const QByteArray bytes = SavedBytes(records, {}, &expected);
    ASSERT_FALSE(bytes.isEmpty());
    ASSERT_GT(expected.leftOut, 0);
    const int firstLeftOut = records.Record(expected.firstLeftOut).ID;

    const ToolRun pack = RunGlbtool({"pack", Path("big.json"), Path("big.bin")});
    EXPECT_EQ(pack.exitCode, 0);
    const std::string leftOut =
        std::to_string(expected.leftOut) + (expected.leftOut == 1 ? " record" : " records");
    EXPECT_SAYS(pack.Err(), leftOut + " from record " + std::to_string(firstLeftOut) + " on");
    EXPECT_SAYS(pack.Err(), "left out");
    EXPECT_EQ(Read("big.bin"), bytes);
    const QJsonArray written =
        DumpedObject(RunGlbtool({"dump", Path("big.bin")}))["records"].toArray();
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(written.last()["id"].toInt(), firstLeftOut - 1);

    Write("whole.bin", whole);
    const ToolRun info = RunGlbtool({"info", Path("whole.bin")});
    EXPECT_EQ(info.exitCode, 0) << info.Err();
    EXPECT_TRUE(HasLine(info.Out(), "Records: 110"));
    EXPECT_TRUE(HasLine(info.Out(), "A save leaves out " + leftOut + ", from record " +
                                        std::to_string(firstLeftOut) + " on"));
}

namespace {

QByteArray OneRecordJson(const QJsonObject& record)
{
    return QJsonDocument(QJsonObject{{"records", QJsonArray{QJsonObject{}, record}}}).toJson();
}

// 50 rows of silver, digit in the eighth row's 21st column.
QJsonArray RowsWithDigit(char digit)
{
    QJsonArray rows;
    for (int y = 0; y < 50; ++y) {
        QString row(48, QLatin1Char('2'));
        if (y == 7)
            row[20] = QLatin1Char(digit);
        rows.append(row);
    }
    return rows;
}

struct BadJson {
    const char* name;
    QByteArray text;
    std::vector<std::string> said;
};

void PrintTo(const BadJson& bad, std::ostream* out)
{
    *out << bad.name;
}

class GlbtoolPackRefuses : public Glbtool, public testing::WithParamInterface<BadJson> {};

} // namespace

TEST_P(GlbtoolPackRefuses, NamesTheFaultAndLeavesOutAlone)
{
    const BadJson& bad = GetParam();
    Write("bad.json", bad.text);
    const QByteArray previous = Header({4}) + RecordA();
    Write("out.bin", previous);

    const ToolRun over = RunGlbtool({"pack", Path("bad.json"), Path("out.bin")});
    EXPECT_EQ(over.exitCode, kExitFileFailed);
    for (const std::string& part : bad.said)
        EXPECT_SAYS(over.Err(), part);
    EXPECT_EQ(over.Out(), "");
    EXPECT_EQ(Read("out.bin"), previous);

    const ToolRun fresh = RunGlbtool({"pack", Path("bad.json"), Path("new.bin")});
    EXPECT_EQ(fresh.exitCode, kExitFileFailed);
    EXPECT_FALSE(QFile::exists(Path("new.bin")));
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files).size(), 2); // no temporary left
}

// One case for each stage at which pack can refuse the text: it is no JSON,
// a field is wrong, a picture it names cannot be read. Every fault of each
// stage, and its wording, is in basejson_test.cpp.
INSTANTIATE_TEST_SUITE_P(
    Stages, GlbtoolPackRefuses,
    testing::Values(
        BadJson{"NotJson", "{\"records\": [}", {"bad.json", "not valid JSON", "not written"}},
        BadJson{"FieldOutOfRange",
                OneRecordJson({{"pixels", RowsWithDigit('4')}}),
                {"bad.json", "record 2, field \"pixels\", row 8, column 21", "not written"}},
        BadJson{"UnreadableImage",
                OneRecordJson({{"image", "missing.png"}}),
                {"bad.json", "record 2, field \"image\"", "missing.png", "not written"}},
        BadJson{
            "UnknownConvertKey",
            OneRecordJson({{"image", "missing.png"}, {"convert", QJsonObject{{"dither", true}}}}),
            {"bad.json", "record 2, field \"convert\"", "unknown key \"dither\"", "not written"}}),
    [](const testing::TestParamInfo<BadJson>& info) { return std::string(info.param.name); });

// ----- check -----

namespace {

struct CheckCase {
    const char* name;
    QByteArray bytes;
    bool old = false;
    int exitCode = 0;
    std::vector<std::string> said; // on standard output for 0, standard error otherwise
    bool create = true;
};

void PrintTo(const CheckCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string At(qsizetype offset)
{
    return "byte offset " + std::to_string(offset) + ":";
}

const BlockList kStoredIDs = {5, 0, 3, 5, 0, 7, 3, 0, 0, 1};

class GlbtoolCheck : public Glbtool, public testing::WithParamInterface<CheckCase> {};

} // namespace

TEST_P(GlbtoolCheck, ExplainsWhatItFound)
{
    const CheckCase& c = GetParam();
    if (c.create)
        Write("base.bin", c.bytes);
    QStringList args = {"check", Path("base.bin")};
    if (c.old)
        args.insert(1, "--old");
    const ToolRun run = RunGlbtool(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.Err();
    const std::string& told = c.exitCode == 0 ? run.Out() : run.Err();
    for (const std::string& part : c.said)
        EXPECT_SAYS(told, part);
}

INSTANTIATE_TEST_SUITE_P(
    Files, GlbtoolCheck,
    testing::Values(
        CheckCase{"WholeBase",
                  Header(kStoredIDs) + RecordA() + RecordB(),
                  false,
                  0,
                  {"whole file", "2 records"}},
        CheckCase{"HeaderOnly", Header(), false, 0, {"whole file", "0 records"}},
        CheckCase{"NotABase",
                  "plain text, not a base\n",
                  false,
                  kExitFileFailed,
                  {"This file is not new Quillon base (compressed)"}},
        CheckCase{
            "TooShort", "QLN", false, kExitFileFailed, {"This file is not new Quillon base (v2)."}},
        CheckCase{
            "HeaderCutShort", Header().left(20), false, kExitFileFailed, {"header is cut short"}},
        CheckCase{
            "BytesLeftOver",
            Header() + RecordA() + RecordB() + "abc",
            false,
            kExitFileFailed,
            {At(24 + RecordA().size() + RecordB().size()), "3 bytes left over", "2 records read"}},
        CheckCase{"RunsPastTheEnd",
                  Header() + RecordA() + RecordB().chopped(1),
                  false,
                  kExitFileFailed,
                  {At(24 + RecordA().size()), "runs past the end", "1 record read"}},
        CheckCase{"BlockDoesNotExpand",
                  Header() + RecordA() + RecordBytes(3, RawBlock(QByteArray(601, 'x'))) + RecordB(),
                  false,
                  kExitFileFailed,
                  {At(24 + RecordA().size()), "does not expand", "1 record read"}},
        CheckCase{"BadLengthWord",
                  Header() + RecordA() + QByteArray("\x01\x00\x00\x00\x00", 5),
                  false,
                  kExitFileFailed,
                  {At(24 + RecordA().size()), "bad length word"}},
        CheckCase{"NoSuchFile", {}, false, kExitFileFailed, {"cannot be opened"}, false},
        CheckCase{"OldBase",
                  OldBaseBytes({{3, 12}, {7, 5}}),
                  true,
                  0,
                  {"whole file", "an old base", "2 records"}},
        CheckCase{"OldBaseOneByteLong",
                  OldBaseBytes({{3, 12}}) + "x",
                  true,
                  kExitFileFailed,
                  {"This file is not old Quillon base (w/o compression)."}}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// ----- dump, info, convert, export -----

TEST_F(Glbtool, DumpOfANonBaseShowsTheReadersMessage)
{
    Write("text.bin", "plain text, not a base\n");
    const ToolRun dump = RunGlbtool({"dump", Path("text.bin")});
    EXPECT_EQ(dump.exitCode, kExitFileFailed);
    const QJsonObject shown = DumpedObject(dump);
    EXPECT_EQ(shown["ok"], QJsonValue(false));
    EXPECT_EQ(shown["message"].toString().toStdString(), kMessageNotCompressed);
    EXPECT_EQ(shown["records"], QJsonValue(QJsonArray()));
    EXPECT_SAYS(dump.Err(), kMessageNotCompressed);
}

// An old base dumps in slot order with its block list as stored; converted,
// it holds the same records and the block list tidied.
TEST_F(Glbtool, ConvertWritesWhatImportReads)
{
    const BlockList stored = {4, 4, 0, 9, 1, 0, 0, 0, 0, 2};
    const QByteArray old = OldBaseBytes({{7, 5}, {3, 12}}, &stored);
    Write("old.bin", old);

    const ToolRun dumpOld = RunGlbtool({"dump", "--old", Path("old.bin")});
    ASSERT_EQ(dumpOld.exitCode, 0) << dumpOld.Err();
    const QJsonObject imported = DumpedObject(dumpOld);
    EXPECT_EQ(imported["blockIDs"], QJsonValue(QJsonArray{4, 4, 0, 9, 1, 0, 0, 0, 0, 2}));
    const QJsonArray records = imported["records"].toArray();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0]["id"].toInt(), 12);
    EXPECT_EQ(records[1]["id"].toInt(), 5);
    // Row 0 holds slot 3's picture.
    EXPECT_EQ(records[0]["pixels"][10].toString(), PixelRow(SlotPicture(3), 10));

    const ToolRun convert = RunGlbtool({"convert", Path("old.bin"), Path("new.bin")});
    ASSERT_EQ(convert.exitCode, 0) << convert.Err();
    const QJsonObject converted = DumpedObject(RunGlbtool({"dump", Path("new.bin")}));
    EXPECT_EQ(converted["records"], QJsonValue(records));
    EXPECT_EQ(converted["blockIDs"], QJsonValue(QJsonArray{1, 2, 4, 9, 0, 0, 0, 0, 0, 0}));

    Write("notold.bin", Header());
    EXPECT_EQ(RunGlbtool({"convert", Path("notold.bin"), Path("never.bin")}).exitCode,
              kExitFileFailed);
    EXPECT_FALSE(QFile::exists(Path("never.bin")));
}

TEST_F(Glbtool, InfoSumsUpTheBase)
{
    const QByteArray base = Header({5, 1}) + RecordA() + RecordB();
    Write("base.bin", base);
    const ToolRun info = RunGlbtool({"info", Path("base.bin")});
    ASSERT_EQ(info.exitCode, 0) << info.Err();
    EXPECT_TRUE(HasLine(info.Out(), "Records: 2"));
    EXPECT_TRUE(HasLine(info.Out(), "Block list: 005 001 000 000 000 000 000 000 000 000"));
    // The limit counts all but the last record's length word.
    ASSERT_LT(base.size(), 1000);
    EXPECT_TRUE(
        HasLine(info.Out(), "Bytes used: " + std::to_string(base.size() - 2) + " of 65,536"));

    Write("cut.bin", base + "xy");
    const ToolRun cut = RunGlbtool({"info", Path("cut.bin")});
    EXPECT_EQ(cut.exitCode, 0);
    EXPECT_TRUE(HasLine(cut.Out(), "Records: 2"));
    EXPECT_SAYS(cut.Out(), "stopped early at " + At(base.size()));
}

TEST_F(Glbtool, ExportWritesOneEnlargedPngARecord)
{
    Write("base.bin", Header() + RecordA() + RecordBytes(0, Block(StripedPicture())));
    const ToolRun run = RunGlbtool({"export", Path("base.bin"), Path("pngs/sub"), "--scale", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.Err();
    // Rows count from 1 in the names, as everywhere a person reads them.
    const QString first = Path("pngs/sub/001_ID00007.png");
    const QString second = Path("pngs/sub/002_ID00000.png");
    EXPECT_EQ(run.Out(), (first + "\n" + second + "\n").toStdString());

    const std::pair<QString, PackedPicture> expected[] = {{first, kPictureA},
                                                          {second, StripedPicture()}};
    for (const auto& [path, picture] : expected) {
        const QImage image(path);
        ASSERT_EQ(image.size(), QSize(144, 150)) << path.toStdString();
        int wrong = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 144; ++x)
                wrong +=
                    image.pixel(x, y) != ToQRgb(GreyLevelColour(LevelAt(picture, x / 3, y / 3)));
        EXPECT_EQ(wrong, 0) << path.toStdString();
    }

    ASSERT_EQ(RunGlbtool({"export", Path("base.bin"), Path("plain")}).exitCode, 0);
    EXPECT_EQ(QImage(Path("plain/001_ID00007.png")).size(), QSize(48, 50));
}

// ----- bases read only in part -----

namespace {

struct DamagedCase {
    const char* name;
    QByteArray bytes;
    qsizetype stopAt; // where reading stopped
    std::string why;
};

void PrintTo(const DamagedCase& c, std::ostream* out)
{
    *out << c.name;
}

class GlbtoolDamaged : public Glbtool, public testing::WithParamInterface<DamagedCase> {
protected:
    // What dump, export and check all say of the base.
    std::string StoppedEarly() const
    {
        return "read stopped early at byte offset " + std::to_string(GetParam().stopAt) + ": " +
               GetParam().why + "; 1 record read before it";
    }
};

} // namespace

// A dump-edit-pack script must not shorten a base without a word: the dump
// of a base read in part says ok false and why, with the records read, and
// exits 1 as check does.
TEST_P(GlbtoolDamaged, DumpSaysOkFalseAndWhyWithTheRecordsRead)
{
    Write("base.bin", GetParam().bytes);
    const ToolRun dump = RunGlbtool({"dump", Path("base.bin")});
    EXPECT_EQ(dump.exitCode, kExitFileFailed);
    const QJsonObject shown = DumpedObject(dump);
    EXPECT_EQ(shown["ok"], QJsonValue(false));
    EXPECT_EQ(shown["message"].toString().toStdString(), StoppedEarly());
    const QJsonArray records = shown["records"].toArray();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0]["id"].toInt(), 7);
    EXPECT_EQ(records[0]["pixels"][3].toString(), PixelRow(kPictureA, 3));
    EXPECT_SAYS(dump.Err(), Path("base.bin").toStdString() + ": " + StoppedEarly());

    const ToolRun check = RunGlbtool({"check", Path("base.bin")});
    EXPECT_EQ(check.exitCode, kExitFileFailed);
    EXPECT_SAYS(check.Err(), StoppedEarly());
}

TEST_P(GlbtoolDamaged, ExportWritesThePicturesReadAndSaysWhereReadingStopped)
{
    Write("base.bin", GetParam().bytes);
    const ToolRun run = RunGlbtool({"export", Path("base.bin"), Path("pngs")});
    EXPECT_EQ(run.exitCode, kExitFileFailed);
    EXPECT_EQ(run.Out(), Path("pngs/001_ID00007.png").toStdString() + "\n");
    EXPECT_EQ(QDir(Path("pngs")).entryList(QDir::Files), QStringList{"001_ID00007.png"});
    EXPECT_SAYS(run.Err(), StoppedEarly() + "; 1 picture written to " + Path("pngs").toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Bases, GlbtoolDamaged,
    testing::Values(DamagedCase{"Truncated", Header() + RecordA() + RecordB().chopped(1),
                                24 + RecordA().size(), "the record runs past the end of the file"},
                    DamagedCase{"BadLengthWord",
                                Header() + RecordA() + QByteArray("\x01\x00\x00\x00\x00", 5),
                                24 + RecordA().size(), "bad length word (below 2 or above 1,202)"},
                    DamagedCase{"BlockDoesNotExpand",
                                Header() + RecordA() +
                                    RecordBytes(3, RawBlock(QByteArray(601, 'x'))) + RecordB(),
                                24 + RecordA().size(), "the record's block does not expand"},
                    // Not damage, but not the whole file either: check refuses it too.
                    DamagedCase{"SpareBytes", Header() + RecordA() + "ab", 24 + RecordA().size(),
                                "2 bytes left over behind the last record"}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// ----- export names -----

namespace {

struct NamesCase {
    int records;
    const char* first;
    const char* last;
};

class GlbtoolExportNames : public Glbtool, public testing::WithParamInterface<NamesCase> {};

} // namespace

// The row in a name takes as many digits as the last row exported (at
// least three), so that the names sort in row order; info and check group
// the count.
TEST_P(GlbtoolExportNames, SortInRowOrder)
{
    const NamesCase& c = GetParam();
    const QByteArray block = Block(PartlyRandomPicture(0, 1));
    QByteArray base = Header();
    for (int row = 0; row < c.records; ++row)
        base += RecordBytes(row, block);
    Write("base.bin", base);
    const ToolRun run = RunGlbtool({"export", Path("base.bin"), Path("pngs")});
    ASSERT_EQ(run.exitCode, 0) << run.Err();
    QStringList written;
    for (const QString& path : QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts))
        written << QFileInfo(path).fileName();
    ASSERT_EQ(written.size(), c.records);
    EXPECT_EQ(written.front().toStdString(), c.first);
    EXPECT_EQ(written.back().toStdString(), c.last);
    EXPECT_EQ(QDir(Path("pngs")).entryList(QDir::Files, QDir::Name), written);

    // The counts of the same base, grouped.
    EXPECT_TRUE(HasLine(RunGlbtool({"info", Path("base.bin")}).Out(), "Records: 1,000"));
    EXPECT_SAYS(RunGlbtool({"check", Path("base.bin")}).Out(), ": 1,000 records");
}

// Each file is synced to the disk before the next, so a thousand take some
// seconds; the widths at every boundary are in model/pictureexport_test.cpp.
INSTANTIATE_TEST_SUITE_P(Counts, GlbtoolExportNames,
                         testing::Values(NamesCase{1000, "0001_ID00000.png", "1000_ID00999.png"}));

// ----- errors about files and usage -----

TEST_F(Glbtool, FilesThatCannotBeReadOrWrittenGiveExitCode1)
{
    Write("base.bin", Header() + RecordA());
    Write("base.json", "{}");
    Write("afile", "x");
    const struct {
        QStringList args;
        std::string said;
    } cases[] = {
        {{"dump", Path("missing.bin")}, "cannot be opened"},
        {{"info", Path("base.json")}, "(v2)."},
        {{"dump", "--old", Path("base.bin")}, "not old Quillon base"},
        {{"pack", Path("missing.json"), Path("out.bin")}, "cannot be read"},
        {{"pack", Path("base.json"), Path("nofolder/out.bin")}, "not written"},
        {{"export", Path("base.bin"), Path("afile")}, "cannot be made"},
        {{"export", Path("base.json"), Path("pngs")}, "(v2)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun run = RunGlbtool(c.args);
        EXPECT_EQ(run.exitCode, kExitFileFailed);
        EXPECT_SAYS(run.Err(), c.said);
    }
    EXPECT_FALSE(QFile::exists(Path("pngs")));
}

TEST(GlbtoolUsage, WrongUsageGivesTheUsageTextAndExitCode2)
{
    const QStringList cases[] = {
        {},
        {"frobnicate"},
        {"dump"},
        {"dump", "a.bin", "b.bin"},
        {"pack", "a.json"},
        {"pack", "--old", "a.json", "b.bin"},
        {"check", "--bogus", "a.bin"},
        {"convert", "--scale", "2", "a", "b"},
        {"export", "a.bin", "dir", "--scale", "0"},
        {"export", "a.bin", "dir", "--scale", "x"},
        {"export", "a.bin", "dir", "--scale", "65"},
        {"export", "a.bin", "dir", "--scale"},
        {"sheet", "a.bin", "b.png", "--scale", "9"},
        {"sheet", "a.bin", "b.png", "--columns", "0"},
        {"sheet", "a.bin", "b.png", "--cell", "48x50"},
        {"unsheet", "a.png"},
        {"unsheet", "a.png", "b.bin", "--cell", "48"},
        {"unsheet", "a.png", "b.bin", "--spacing", "1x"},
        {"unsheet", "a.png", "b.bin", "--first-id", "65536"},
        {"unsheet", "a.png", "b.bin", "--convert", R"({"levels": "dither"})"},
        {"diff", "a.bin"},
        {"diff", "a.bin", "b.bin", "--old"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolRun run = RunGlbtool(args);
        EXPECT_EQ(run.exitCode, kExitUsage);
        EXPECT_SAYS(run.Err(), "Usage:");
        EXPECT_EQ(run.Out(), "");
    }
}

TEST(GlbtoolUsage, HelpGoesToStandardOutput)
{
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"export", "-h"}}) {
        const ToolRun run = RunGlbtool(args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_SAYS(run.Out(), "glbtool export  [--old] BASE DIR [--scale N]");
    }
}
