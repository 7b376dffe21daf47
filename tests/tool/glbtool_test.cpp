// glbtool end to end: the built program run on small files made here, its
// output, its exit codes, and the files it leaves behind.
#include "basebytes.h"
#include "basefile.h"
#include "basejson.h"
#include "toolrun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// One of the two exit codes the failure tests expect: 1 means the command line was understood but
// a file could not be read, written or accepted, and 2 means the command line itself was wrong.
// Keeping them apart lets a test show which stage refused.
constexpr int kExitFileFailed = 1;
constexpr int kExitUsage = 2;

// Plain substring search. An empty part is found in any text, so an expected part has to hold some
// words to test anything.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A macro and not a function, so that a failure is reported at the line of the test that used it.
// The text argument appears twice in the expansion, so pass a value or a call without side
// effects.
#define EXPECT_SAYS(text, part)                                                                    \
    EXPECT_TRUE(Contains(text, part)) << "\"" << (part) << "\" not in: " << (text)

// Row y takes 12 bytes, 48 pixels of two bits. Multiplying a level by 0x55 repeats it in all four
// pixels of a byte: level 2 gives 0xAA, level 3 gives 0xFF. The rows therefore cycle through the
// four levels, and a picture whose rows are shifted or swapped is easily told apart.
PackedPicture Striped()
{
    PackedPicture picture;
    for (int y = 0; y < kPictureHeight; ++y)
        std::fill_n(picture.begin() + 12 * y, 12, std::uint8_t((y % 4) * 0x55));
    return picture;
}

// Built with fixed arguments and shared by the record helpers and the export test, which compares
// the exported image with kPictureA pixel by pixel.
const PackedPicture kPictureA = PartlyRandomPicture(600, 1);
const PackedPicture kPictureB = PartlyRandomPicture(100, 2);

// ID 7 shows up again in the file name the export test expects, 000_ID00007.png, so change both
// together.
QByteArray RecordA()
{
    return RecordBytes(7, Block(kPictureA));
}

// ID 0 is a valid ID for a record in a new base: the check and info tests count this record like
// any other. In an old base, ID 0 marks a slot that yields no record.
QByteArray RecordB()
{
    return RecordBytes(0, Block(kPictureB));
}

// An old base with pictures in every slot and the given slot IDs (the rest 0).
QByteArray OldBase(const std::map<int, int>& ids, const BlockList* blockIDs = nullptr)
{
    // The layout is 25 two-byte IDs, then 25 pictures of 600 bytes: 50 + 15,000 = 15,050 bytes.
    // With a block list, ten more two-byte values bring it to 15,070. Both sizes are accepted as
    // old bases by the tests below, while 15,051 is refused.
    QByteArray out;
    for (int slot = 0; slot < 25; ++slot)
        PutU16(out, ids.count(slot) ? ids.at(slot) : 0);
    // Each slot gets a picture of its own, even where the ID is 0. A reader that took slots by
    // their pictures instead of their IDs would then report 25 records, not the two that the tests
    // name.
    for (int slot = 0; slot < 25; ++slot) {
        const PackedPicture picture = PartlyRandomPicture(600, unsigned(100 + slot));
        out.append(reinterpret_cast<const char*>(picture.data()), 600);
    }
    if (blockIDs)
        for (auto id : *blockIDs)
            PutU16(out, id);
    return out;
}

// Output that is not a JSON object gives an empty object here, so a broken dump shows up as failed
// lookups in the calling test and not as an error at this point.
QJsonObject DumpedObject(const ToolRun& run)
{
    return QJsonDocument::fromJson(run.out).object();
}

// Each test gets its own temporary folder, which is removed with the fixture. Files are named
// relative to it through Path, Write and Read, so the tests do not see each other's files.
class Glbtool : public testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to write
    // with an unusable folder.
    void SetUp() override { ASSERT_TRUE(mDir.isValid()); }

    QString Path(const QString& name) const { return mDir.filePath(name); }

    // EXPECT and not ASSERT, because the ASSERT macros return without a value and so cannot be
    // used in a function that returns one. An existing file of the same name is truncated and
    // replaced.
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return Path(name);
    }

    // A file that cannot be opened reads as empty, the same as an empty file. Where a test must
    // know that a file is absent, it asks QFile::exists instead.
    QByteArray Read(const QString& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir mDir;
};

} // namespace

// ----- pack and dump -----

// The round trip the tool exists for: what pack writes, dump gives back as
// the very text pack was given.
TEST_F(Glbtool, APackedBaseDumpsBackUnchanged)
{
    // The IDs 0, 65535, 7, 300 cover both ends of the 16-bit range and are out of numeric order,
    // so the comparison below also shows that records keep their places and are not sorted by ID.
    RecordVector records;
    records.Append(MakeRecord(0, kPictureA));
    records.Append(MakeRecord(65535, Striped()));
    records.Append(MakeRecord(7, kPictureB));
    auto blank = std::make_unique<TQLRecord>();
    MakeBlankRecord(*blank);
    // 300 does not fit in one byte, so losing the upper half of the ID would turn it into 44 and
    // break the comparison.
    blank->ID = 300;
    records.Append(std::move(blank));
    // Pack tidies the block list, so the text can come back unchanged only if the list is tidy to
    // begin with: ascending, without repeats, zeros at the end.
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
    // Stop here on failure: the byte comparison below means something only after both runs have
    // written their files.
    ASSERT_EQ(piped.exitCode, 0) << piped.Err();
    EXPECT_EQ(Read("piped.bin"), Read("base.bin"));
}

TEST_F(Glbtool, DumpThenPackWritesTheSameBytes)
{
    // The list 2, 9 followed by zeros is already tidy, so pack has no reason to alter it. The
    // records must also compress to the same bytes again, since the whole file is compared.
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
    // Zeros and repeats are dropped, the rest is sorted, and zeros fill the end: 5, 0, 3, 5, 0, 7,
    // 3, 0, 0, 1 becomes 1, 3, 5, 7 and six zeros. With no "records" field the result is a header
    // alone.
    Write("ids.json", R"({"blockIDs": [5, 0, 3, 5, 0, 7, 3, 0, 0, 1]})");
    ASSERT_EQ(RunGlbtool({"pack", Path("ids.json"), Path("ids.bin")}).exitCode, 0);
    EXPECT_EQ(Read("ids.bin"), Header({1, 3, 5, 7}));
}

// Image paths start from the JSON file's folder, wherever glbtool runs.
TEST_F(Glbtool, PackReadsImagesBesideTheJsonFile)
{
    ASSERT_TRUE(QDir(mDir.path()).mkdir(QStringLiteral("in")));
    // An all-black image makes every digit 0 whatever way it is scaled to 48 by 50, so the test
    // depends on finding the file and not on how it is converted.
    QImage black(5, 5, QImage::Format_RGB32);
    black.fill(qRgb(0, 0, 0));
    ASSERT_TRUE(black.save(Path("in/black.png")));
    Write("in/base.json", R"({"records": [{"id": 12, "image": "black.png"}]})");

    // The tool runs from the root folder, where a bare "black.png" would not lead to this file.
    // The output path is absolute and lies one folder up from the JSON, so it does not depend on
    // either folder.
    const ToolRun pack =
        RunGlbtool({"pack", Path("in/base.json"), Path("out.bin")}, {}, QDir::rootPath());
    ASSERT_EQ(pack.exitCode, 0) << pack.Err();
    const QJsonArray records =
        DumpedObject(RunGlbtool({"dump", Path("out.bin")}))["records"].toArray();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0]["id"].toInt(), 12);
    for (const QJsonValue row : records[0]["pixels"].toArray())
        EXPECT_EQ(row.toString().toStdString(), std::string(48, '0'));
}

// A base bigger than the limit is written as the window writes it, and the
// records left out are named; the save succeeded, so the exit code is 0.
TEST_F(Glbtool, PackSaysWhichRecordsDidNotFit)
{
    // 110 pictures of 600 bytes are 66,000 bytes unpacked, more than the 65,536 limit. How many
    // fit once packed depends on compression, so the ASSERT_GT below stops the test if they should
    // ever all fit.
    RecordVector records;
    for (int i = 0; i < 110; ++i)
        records.Append(MakeRecord(i, PartlyRandomPicture(600, unsigned(i))));
    Write("big.json", BaseToJson(true, QString(), {}, records));
    // The same records are saved in this process through SaveBase, and its bytes and report serve
    // as the expected result. The numbers in the message then need no updating when the packed
    // sizes change.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    BlockList ids{};
    SaveReport expected;
    ASSERT_TRUE(SaveBase(buffer, records, ids, &expected));
    ASSERT_GT(expected.leftOut, 0);

    const ToolRun pack = RunGlbtool({"pack", Path("big.json"), Path("big.bin")});
    EXPECT_EQ(pack.exitCode, 0);
    EXPECT_SAYS(pack.Err(), std::to_string(expected.leftOut) + " record(s) from record " +
                                std::to_string(expected.firstLeftOut) + " on");
    EXPECT_SAYS(pack.Err(), "left out");
    EXPECT_EQ(Read("big.bin"), bytes);
    // Records are left out from one position to the end, so the index of the first one left out is
    // also the number of records that were written.
    const ToolRun info = RunGlbtool({"info", Path("big.bin")});
    EXPECT_SAYS(info.Out(), "Records: " + std::to_string(expected.firstLeftOut));
}

namespace {

// An empty record, which pack accepts, goes in front of the one under test. The message therefore
// has to say which record is at fault, and a tool that blamed the first would not pass.
QByteArray OneRecordJson(const QJsonObject& record)
{
    return QJsonDocument(QJsonObject{{"records", QJsonArray{QJsonObject{}, record}}}).toJson();
}

// With the default row and a count of 50 this is a valid picture of level 2. A caller then spoils
// one thing, so that the refusal can have only that cause.
QJsonArray Rows(int count, const QString& row = QString(48, QLatin1Char('2')))
{
    QJsonArray rows;
    for (int y = 0; y < count; ++y)
        rows.append(row);
    return rows;
}

// Replaces the row at index 7 with a row of 1s that has the given digit at index 20. The row still
// has 48 digits, so the length check passes and the digit itself must be what is refused.
QJsonArray RowsWithDigit(char digit)
{
    QJsonArray rows = Rows(50);
    QString row(48, QLatin1Char('1'));
    row[20] = QLatin1Char(digit);
    rows[7] = row;
    return rows;
}

// One text that pack must refuse. The name becomes part of the GoogleTest name, so it must be
// unique in the list and made of letters and digits, and each entry of said must appear on
// standard error.
struct BadJson {
    const char* name;
    QByteArray text;
    std::vector<std::string> said;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failure would print the struct as raw bytes.
void PrintTo(const BadJson& bad, std::ostream* out)
{
    *out << bad.name;
}

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test;
// TestWithParam would bring in Test a second time.
class GlbtoolPackRefuses : public Glbtool, public testing::WithParamInterface<BadJson> {};

} // namespace

TEST_P(GlbtoolPackRefuses, NamesTheFaultAndLeavesOutAlone)
{
    const BadJson& bad = GetParam();
    Write("bad.json", bad.text);
    // A valid base stands at the output path first. Pack must refuse the text before it touches
    // that file, so that a failed run does not cost the user the previous base.
    const QByteArray previous = Header({4}) + RecordA();
    Write("out.bin", previous);

    const ToolRun over = RunGlbtool({"pack", Path("bad.json"), Path("out.bin")});
    EXPECT_EQ(over.exitCode, kExitFileFailed);
    for (const std::string& part : bad.said)
        EXPECT_SAYS(over.Err(), part);
    EXPECT_EQ(over.Out(), "");
    EXPECT_EQ(Read("out.bin"), previous);

    // The second run has no earlier file at the output path. The folder must then still hold just
    // bad.json and out.bin, which also catches a temporary file that pack began and did not
    // remove.
    const ToolRun fresh = RunGlbtool({"pack", Path("bad.json"), Path("new.bin")});
    EXPECT_EQ(fresh.exitCode, kExitFileFailed);
    EXPECT_FALSE(QFile::exists(Path("new.bin")));
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files).size(), 2); // no temporary left
}

// Each text has one fault in otherwise acceptable input. The values lie just past the limits where
// there is one: 49 rows for 50, digit 4 where 0 to 3 are levels, ID 65536 where 65535 is the
// largest, 11 block IDs for 10. The last one names an image that does not exist in the test
// folder.
INSTANTIATE_TEST_SUITE_P(
    Faults, GlbtoolPackRefuses,
    testing::Values(
        BadJson{"BadJson", "{\"records\": [}", {"bad.json", "not valid JSON"}},
        BadJson{"RowLength",
                OneRecordJson({{"pixels",
                                [] {
                                    // A lambda is used because a row must be changed after Rows
                                    // has built the array. The changed row has 47 digits, one
                                    // short of 48, and the other 49 rows stay valid.
                                    QJsonArray rows = Rows(50);
                                    rows[3] = QString(47, QLatin1Char('0'));
                                    return rows;
                                }()}}),
                {"record 1, field \"pixels\", row 3"}},
        BadJson{
            "FortyNineRows", OneRecordJson({{"pixels", Rows(49)}}), {"record 1, field \"pixels\""}},
        BadJson{"DigitOutOfRange",
                OneRecordJson({{"pixels", RowsWithDigit('4')}}),
                {"record 1, field \"pixels\", row 7, column 20"}},
        BadJson{
            "IdOutOfRange", OneRecordJson({{"id", 65536}}), {"record 1, field \"id\"", "65536"}},
        BadJson{"IdNegative", OneRecordJson({{"id", -3}}), {"record 1, field \"id\"", "-3"}},
        BadJson{"ElevenBlockIDs",
                R"({"blockIDs": [0,0,0,0,0,0,0,0,0,0,0]})",
                {"field \"blockIDs\"", "11 entries"}},
        BadJson{"UnreadableImage",
                OneRecordJson({{"image", "missing.png"}}),
                {"record 1, field \"image\"", "missing.png"}}),
    [](const testing::TestParamInfo<BadJson>& info) { return std::string(info.param.name); });

// ----- check -----

namespace {

// One file and what check must say about it. The defaults describe a new base that is found whole,
// so a case spells out just the fields up to the last one that differs.
struct CheckCase {
    const char* name;
    QByteArray bytes;
    bool old = false;
    int exitCode = 0;
    std::vector<std::string> said; // on standard output for 0, standard error otherwise
    // When false, no file is written and check is pointed at a path that does not exist.
    bool create = true;
};

void PrintTo(const CheckCase& c, std::ostream* out)
{
    *out << c.name;
}

// The closing colon is part of the text so that a number cannot match the start of a longer one:
// "byte offset 24:" is not found in "byte offset 240:".
std::string At(qsizetype offset)
{
    return "byte offset " + std::to_string(offset) + ":";
}

// Deliberately untidy, with zeros in between, repeats and no order. Check must still call the base
// whole, since tidying belongs to saving.
const BlockList kStoredIDs = {5, 0, 3, 5, 0, 7, 3, 0, 0, 1};

class GlbtoolCheck : public Glbtool, public testing::WithParamInterface<CheckCase> {};

} // namespace

TEST_P(GlbtoolCheck, ExplainsWhatItFound)
{
    const CheckCase& c = GetParam();
    if (c.create)
        Write("base.bin", c.bytes);
    QStringList args = {"check", Path("base.bin")};
    // Position 1 puts the option between the command and the path, giving check --old base.bin.
    if (c.old)
        args.insert(1, "--old");
    const ToolRun run = RunGlbtool(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.Err();
    const std::string& told = c.exitCode == 0 ? run.Out() : run.Err();
    for (const std::string& part : c.said)
        EXPECT_SAYS(told, part);
}

// The header takes 24 bytes, so the first record starts at offset 24 and the next at 24 plus the
// size of record A. For a record that cannot be read, the offset is where that record starts, not
// where the data gave out: a file one byte short still reports the start of record B. Reading ends
// at the first bad record, so the intact record B behind a block of 601 bytes, one more than a
// picture holds, is not counted.
INSTANTIATE_TEST_SUITE_P(
    Files, GlbtoolCheck,
    testing::Values(
        CheckCase{"WholeBase",
                  Header(kStoredIDs) + RecordA() + RecordB(),
                  false,
                  0,
                  {"whole file", "2 record(s)"}},
        CheckCase{"HeaderOnly", Header(), false, 0, {"whole file", "0 record(s)"}},
        CheckCase{"NotABase",
                  "plain text, not a base\n",
                  false,
                  kExitFileFailed,
                  {"This file is not new Quillon base (compressed)"}},
        CheckCase{
            "TooShort", "QLN", false, kExitFileFailed, {"This file is not new Quillon base (v2)."}},
        CheckCase{
            "HeaderCutShort", Header().left(20), false, kExitFileFailed, {"header is cut short"}},
        CheckCase{"BytesLeftOver",
                  Header() + RecordA() + RecordB() + "abc",
                  false,
                  kExitFileFailed,
                  {At(24 + RecordA().size() + RecordB().size()), "3 byte(s) left over",
                   "2 record(s) read"}},
        CheckCase{"RunsPastTheEnd",
                  Header() + RecordA() + RecordB().chopped(1),
                  false,
                  kExitFileFailed,
                  {At(24 + RecordA().size()), "runs past the end", "1 record(s) read"}},
        CheckCase{"BlockDoesNotExpand",
                  Header() + RecordA() + RecordBytes(3, RawBlock(QByteArray(601, 'x'))) + RecordB(),
                  false,
                  kExitFileFailed,
                  {At(24 + RecordA().size()), "does not expand", "1 record(s) read"}},
        CheckCase{"BadLengthWord",
                  Header() + RecordA() + QByteArray("\x01\x00\x00\x00\x00", 5),
                  false,
                  kExitFileFailed,
                  {At(24 + RecordA().size()), "bad length word"}},
        CheckCase{"NoSuchFile", {}, false, kExitFileFailed, {"cannot be opened"}, false},
        CheckCase{"OldBase",
                  OldBase({{3, 12}, {7, 5}}),
                  true,
                  0,
                  {"whole file", "an old base", "2 record(s)"}},
        CheckCase{"OldBaseOneByteLong",
                  OldBase({{3, 12}}) + "x",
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
    // A failed read still prints a complete JSON object on standard output, with ok false and an
    // empty records array, so a program reading the dump can parse it. The message goes to
    // standard error as well.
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
    const QByteArray old = OldBase({{7, 5}, {3, 12}}, &stored);
    Write("old.bin", old);

    const ToolRun dumpOld = RunGlbtool({"dump", "--old", Path("old.bin")});
    ASSERT_EQ(dumpOld.exitCode, 0) << dumpOld.Err();
    const QJsonObject imported = DumpedObject(dumpOld);
    EXPECT_EQ(imported["blockIDs"], QJsonValue(QJsonArray{4, 4, 0, 9, 1, 0, 0, 0, 0, 2}));
    const QJsonArray records = imported["records"].toArray();
    ASSERT_EQ(records.size(), 2);
    // Slot 3 comes before slot 7, so ID 12 is first although 5 is the smaller ID. The other 23
    // slots have ID 0 and give no record.
    EXPECT_EQ(records[0]["id"].toInt(), 12);
    EXPECT_EQ(records[1]["id"].toInt(), 5);
    // Slot 3's picture lies at 50 + 600 * 3. Taken through mid(), whose size
    // is checked, since GCC's bounds check in the sanitizer build cannot tell
    // old from Qt's one-byte empty array.
    const QByteArray slot3Bytes = old.mid(50 + 600 * 3, 600);
    ASSERT_EQ(slot3Bytes.size(), 600);
    PackedPicture slot3;
    std::copy(slot3Bytes.cbegin(), slot3Bytes.cend(), reinterpret_cast<char*>(slot3.data()));
    EXPECT_EQ(records[0]["pixels"][10].toString(), PixelRow(slot3, 10));

    // Convert takes no --old here: its input is read as an old base. The stored list 4, 4, 0, 9,
    // 1, 0, 0, 0, 0, 2 comes out as 1, 2, 4, 9 and six zeros.
    const ToolRun convert = RunGlbtool({"convert", Path("old.bin"), Path("new.bin")});
    ASSERT_EQ(convert.exitCode, 0) << convert.Err();
    const QJsonObject converted = DumpedObject(RunGlbtool({"dump", Path("new.bin")}));
    EXPECT_EQ(converted["records"], QJsonValue(records));
    EXPECT_EQ(converted["blockIDs"], QJsonValue(QJsonArray{1, 2, 4, 9, 0, 0, 0, 0, 0, 0}));

    // A new base is not an old one, so convert must refuse it and leave no output file behind.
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
    EXPECT_SAYS(info.Out(), "Records: 2\n");
    // Info prints the list as stored, 5 before 1, with three digits to an entry.
    EXPECT_SAYS(info.Out(), "Block list: 005 001 000 000 000 000 000 000 000 000\n");
    // The limit counts all but the last record's length word.
    ASSERT_LT(base.size(), 1000);
    EXPECT_SAYS(info.Out(), "Bytes used: " + std::to_string(base.size() - 2) + " of 65,536\n");

    // Info still exits with 0 when bytes are left over and says where reading stopped, while check
    // gives 1 for such a file. The offset is that of the first byte that is not part of a record.
    Write("cut.bin", base + "xy");
    const ToolRun cut = RunGlbtool({"info", Path("cut.bin")});
    EXPECT_EQ(cut.exitCode, 0);
    EXPECT_SAYS(cut.Out(), "Records: 2\n");
    EXPECT_SAYS(cut.Out(), "stopped early at " + At(base.size()));
}

TEST_F(Glbtool, ExportWritesOneEnlargedPngARecord)
{
    Write("base.bin", Header() + RecordA() + RecordBytes(0, Block(Striped())));
    // Neither pngs nor pngs/sub exists yet, so export has to make both. File names hold the
    // record's position in three digits and its ID in five.
    const ToolRun run = RunGlbtool({"export", Path("base.bin"), Path("pngs/sub"), "--scale", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.Err();
    const QString first = Path("pngs/sub/000_ID00007.png");
    const QString second = Path("pngs/sub/001_ID00000.png");
    EXPECT_EQ(run.Out(), (first + "\n" + second + "\n").toStdString());

    const std::pair<QString, PackedPicture> expected[] = {{first, kPictureA}, {second, Striped()}};
    for (const auto& [path, picture] : expected) {
        const QImage image(path);
        ASSERT_EQ(image.size(), QSize(144, 150)) << path.toStdString();
        // Wrong pixels are counted and checked once, since a separate check of each of the 144 x
        // 150 pixels could fill the log with 21,600 failures. Dividing by the scale leads back to
        // the source: pixel (143, 149) comes from (47, 49).
        int wrong = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 144; ++x)
                wrong +=
                    image.pixel(x, y) != ToQRgb(GreyLevelColour(LevelAt(picture, x / 3, y / 3)));
        EXPECT_EQ(wrong, 0) << path.toStdString();
    }

    // Without --scale each pixel stays one pixel, so the image is 48 by 50.
    ASSERT_EQ(RunGlbtool({"export", Path("base.bin"), Path("plain")}).exitCode, 0);
    EXPECT_EQ(QImage(Path("plain/000_ID00007.png")).size(), QSize(48, 50));
}

// ----- errors about files and usage -----

TEST_F(Glbtool, FilesThatCannotBeReadOrWrittenGiveExitCode1)
{
    Write("base.bin", Header() + RecordA());
    Write("base.json", "{}");
    // A plain file at the place where export needs a folder, so the folder cannot be made.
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
    // Export must read the base before it makes the folder; otherwise the last case would leave an
    // empty one behind.
    EXPECT_FALSE(QFile::exists(Path("pngs")));
}

TEST(GlbtoolUsage, WrongUsageGivesTheUsageTextAndExitCode2)
{
    // The file names need not exist, as the arguments must be judged before any file is opened; a
    // missing file would give exit code 1. Several cases are known options in the wrong place,
    // such as --old with pack or --scale with convert. The scales 0 and 65 are numbers but outside
    // what export takes.
    const QStringList cases[] = {
        {},
        {"frobnicate"},
        {"--frobnicate", "dump", "a.bin"},
        {"dump", "--version", "a.bin"},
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
    // Help is asked for, so it goes to standard output with exit code 0, where wrong usage puts
    // the text on standard error. The last case shows that -h works after a command too, even with
    // its arguments missing.
    const QStringList cases[] = {{"--help"}, {"-h"}, {"help"}, {"export", "-h"}};
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolRun run = RunGlbtool(args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_SAYS(run.Out(), "glbtool export  [--old] BASE DIR [--scale N]");
        EXPECT_SAYS(run.Out(), "glbtool --help | --version");
        EXPECT_EQ(run.Err(), "");
    }
}

TEST(GlbtoolUsage, VersionIsTheProjectsOnStandardOutput)
{
    // The type is written out for each list because a braced list in a range-based for needs
    // elements of one known type. With -v first, the dump command behind it is not run, although
    // its file argument is missing.
    for (const QStringList& args : {QStringList{"--version"}, QStringList{"-v", "dump"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolRun run = RunGlbtool(args);
        EXPECT_EQ(run.exitCode, 0);
        // PROJECT_VERSION must be a string literal, since it is joined to its neighbours by the
        // compiler.
        EXPECT_EQ(run.Out(), "glbtool " PROJECT_VERSION "\n");
        EXPECT_EQ(run.Err(), "");
    }
}
