// The JSON text of a base: the exact layout dump writes, the digits' order,
// and every fault pack must refuse with a message that points at it.
#include "basebytes.h"
#include "basefile.h"
#include "basejson.h"
#include "pictureconvert.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// GoogleTest prints a std::string as readable text and can stream it into a message, so QString
// values go through here before they are compared or shown.
std::string Str(const QString& text)
{
    return text.toStdString();
}

// The rows of StripedPicture: row y all digit y % 4.
QStringList StripedRows()
{
    // Row 6, for example, is 48 times the digit 2, as 6 % 4 is 2. These rows must stay in step
    // with StripedPicture, because the layout test compares them with what is written from that
    // picture.
    QStringList rows;
    for (int y = 0; y < kPictureHeight; ++y)
        rows.append(QString(kPictureWidth, QLatin1Char(char('0' + y % 4))));
    return rows;
}

// Gathers what BaseFromJson hands back through its reference parameters, so that a test can look
// at the result after one call to Read. It starts out as a failure with empty contents.
struct FromJson {
    bool ok = false;
    RecordVector records;
    BlockList blockIDs{};
    QString error;
};

// Names in the text are looked up in folder, or else in a fresh empty
// folder: never in the working folder, which the tests do not control.
std::unique_ptr<FromJson> Read(const QByteArray& text, const QString& folder = {})
{
    // Lives until the function returns and is then deleted with its contents. That is soon enough,
    // because the images have been turned into pictures by the time BaseFromJson is done.
    const QTemporaryDir empty;
    auto read = std::make_unique<FromJson>();
    if (!empty.isValid()) {
        read->error = QStringLiteral("no temporary folder");
        return read;
    }
    // Records and block list start empty here. How a failed read treats contents that were there
    // before is the business of the fault test below.
    read->ok = BaseFromJson(text, QDir(folder.isEmpty() ? empty.path() : folder), read->records,
                            read->blockIDs, read->error);
    return read;
}

// A byte of 0xFF is four pixels of level 3, white. The packed data is checked in full, and the
// bitmap, which is a second copy of the picture, by its size and two opposite corners. The size
// checks are fatal so that the corners are not read from a bitmap that is too small.
void ExpectWhiteBlank(const TQLRecord& record)
{
    EXPECT_TRUE(std::all_of(record.PicData.begin(), record.PicData.end(),
                            [](std::uint8_t b) { return b == 0xFF; }));
    ASSERT_EQ(record.Width(), kPictureWidth);
    ASSERT_EQ(record.Height(), kPictureHeight);
    EXPECT_EQ(record.Pixel(0, 0), clWhite);
    EXPECT_EQ(record.Pixel(47, 49), clWhite);
}

} // namespace

TEST(BaseToJson, WritesTheLayoutExactly)
{
    RecordVector records;
    // A single record, so the exact text covers one complete entry; the comma between two records
    // is covered by the test that parses the output.
    records.Append(MakeRecord(7, StripedPicture()));
    QString expected = QStringLiteral("{\n"
                                      "  \"ok\": true,\n"
                                      "  \"message\": null,\n"
                                      "  \"blockIDs\": [3, 65535, 0, 0, 0, 0, 0, 0, 0, 1],\n"
                                      "  \"records\": [\n"
                                      "    {\n"
                                      "      \"id\": 7,\n"
                                      "      \"pixels\": [\n");
    // The join text closes one row's quote and opens the next one's, so the first opening quote is
    // added before it and the last closing quote after it.
    expected +=
        QStringLiteral("        \"") + StripedRows().join(QStringLiteral("\",\n        \""));
    expected += QStringLiteral("\"\n"
                               "      ]\n"
                               "    }\n"
                               "  ]\n"
                               "}\n");
    // The zeros in the middle and the 1 at the end must appear just as given: BaseToJson does not
    // sort or tidy the list. 65535 is the largest value an entry can hold.
    const BlockList ids = {3, 65535, 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(Str(QString::fromUtf8(BaseToJson(true, QString(), ids, records))), Str(expected));
}

TEST(BaseToJson, AFailedReadShowsItsMessageAndNoRecords)
{
    RecordVector none;
    // An empty vector is written as [] on the same line, not as brackets on separate lines. The
    // message is a quoted string here, while the null QString of the test above comes out as null.
    const QString expected = QStringLiteral("{\n"
                                            "  \"ok\": false,\n"
                                            "  \"message\": \"This file is not new Quillon "
                                            "base (v2).\",\n"
                                            "  \"blockIDs\": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],\n"
                                            "  \"records\": []\n"
                                            "}\n");
    const QByteArray text = BaseToJson(false, QString::fromLatin1(kMessageNotV2), {}, none);
    EXPECT_EQ(Str(QString::fromUtf8(text)), Str(expected));
}

TEST(BaseToJson, RecordsAreSeparatedAndMessagesEscaped)
{
    RecordVector records;
    records.Append(MakeRecord(1, StripedPicture()));
    records.Append(MakeRecord(2, StripedPicture()));
    // A quote, a backslash, a newline, a control character and a tab each need escaping in JSON.
    // The output is parsed and not compared as text, so the form of the escapes is left open as
    // long as the message comes back intact.
    const QString message = QStringLiteral("quote \" back \\ line\nctl \x01 tab\t end");
    // Passing false together with records also shows that the records are written whatever the ok
    // flag says.
    const QJsonDocument document = QJsonDocument::fromJson(BaseToJson(false, message, {}, records));
    ASSERT_TRUE(document.isObject());
    EXPECT_EQ(Str(document[QStringLiteral("message")].toString()), Str(message));
    EXPECT_EQ(document[QStringLiteral("records")].toArray().size(), 2);
}

TEST(PixelRow, TakesTheLeftmostPixelFromTheTopBitsRowByRow)
{
    // Pixel x of row y sits in byte 12 * y + x / 4, with the leftmost of the four pixels in the
    // top two bits. For x 47, y 49 that is byte 588 + 11 = 599 and its lowest two bits. The rows
    // chosen cover the first and last byte of the picture and the step from row 0 to row 1.
    PackedPicture picture{};
    picture[0] = 0b00'01'10'11;   // row 0, x 0..3
    picture[11] = 0b11'00'00'10;  // row 0, x 44..47
    picture[12] = 0b01'00'00'00;  // row 1, x 0
    picture[599] = 0b00'00'00'10; // row 49, x 47
    EXPECT_EQ(Str(PixelRow(picture, 0)), "0123" + std::string(40, '0') + "3002");
    EXPECT_EQ(Str(PixelRow(picture, 1)), "1" + std::string(47, '0'));
    EXPECT_EQ(Str(PixelRow(picture, 49)), std::string(47, '0') + "2");
}

TEST(BaseFromJson, ReadsBackWhatBaseToJsonWrites)
{
    RecordVector records;
    records.Append(MakeRecord(0, PartlyRandomPicture(600, 1)));
    records.Append(MakeRecord(65535, PartlyRandomPicture(300, 2)));
    records.Append(MakeRecord(7, StripedPicture()));
    const BlockList ids = {5, 0, 3, 5, 0, 7, 3, 0, 0, 1}; // as stored: reading never tidies
    // The JSON is made by BaseToJson itself, so this test proves that the two functions agree,
    // while the exact layout is pinned down by the tests above.
    const auto read = Read(BaseToJson(true, QString(), ids, records));
    ASSERT_TRUE(read->ok) << Str(read->error);
    EXPECT_EQ(read->blockIDs, ids);
    // Fatal, because the loop below indexes three records.
    ASSERT_EQ(read->records.Count(), 3);
    for (int row = 0; row < 3; ++row) {
        const TQLRecord& got = read->records.Record(row);
        const TQLRecord& want = records.Record(row);
        EXPECT_EQ(got.ID, want.ID) << row;
        EXPECT_EQ(got.PicData, want.PicData) << row;
        // The bitmap is drawn from the digits too, as the window shows it.
        for (int y = 0; y < kPictureHeight; y += 7)
            for (int x = 0; x < kPictureWidth; x += 5)
                EXPECT_EQ(got.Pixel(x, y), want.Pixel(x, y)) << row << " " << x << "," << y;
    }
}

TEST(BaseFromJson, FillsInWhatIsLeftOut)
{
    // An empty object is a valid base without records, with ten zeros as its block list.
    const auto empty = Read("{}");
    ASSERT_TRUE(empty->ok);
    EXPECT_EQ(empty->records.Count(), 0);
    EXPECT_EQ(empty->blockIDs, BlockList{});

    // A short block list is filled up with zeros behind the given entries, and 9 stays before 8
    // because reading does not sort. A record without fields gets ID 0 and the white blank
    // picture; an ID alone does not change the picture.
    const auto sparse = Read(R"({"blockIDs": [9, 8], "records": [{}, {"id": 4}]})");
    ASSERT_TRUE(sparse->ok) << Str(sparse->error);
    EXPECT_EQ(sparse->blockIDs, (BlockList{9, 8, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(sparse->records.Count(), 2);
    EXPECT_EQ(sparse->records.Record(0).ID, 0);
    EXPECT_EQ(sparse->records.Record(1).ID, 4);
    ExpectWhiteBlank(sparse->records.Record(0));
    ExpectWhiteBlank(sparse->records.Record(1));
}

TEST(BaseFromJson, AcceptsWhatDumpAddsAndAnyOkOrMessage)
{
    // The fields ok and message are let through without regard to value or type: false does not
    // make the read fail, and a number stands where dump writes text. The ID 3.0 is accepted
    // because its value is whole, unlike the 7.5 in the fault list.
    const auto read = Read(R"({"ok": false, "message": 12, "records": [{"id": 3.0}]})");
    ASSERT_TRUE(read->ok) << Str(read->error);
    ASSERT_EQ(read->records.Count(), 1);
    EXPECT_EQ(read->records.Record(0).ID, 3);
}

// An image is read relative to the folder given, turned into the record's
// picture, and keeps the record's ID.
TEST(BaseFromJson, AnImageBecomesThePictureAsChangePictureMakesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Two pixels, black and white, stretched over the whole picture give 24 columns of level 0 and
    // 24 of level 3. An image turned, mirrored or fitted without stretching would not give these
    // rows.
    QImage halves(2, 1, QImage::Format_RGB32);
    halves.setPixel(0, 0, qRgb(0, 0, 0));
    halves.setPixel(1, 0, qRgb(255, 255, 255));
    ASSERT_TRUE(halves.save(dir.filePath(QStringLiteral("halves.png"))));

    const QByteArray relative = R"({"records": [{"id": 9, "image": "halves.png"}]})";
    // This record has no ID, so the check for ID 9 stands after the loop and uses the relative
    // text alone.
    const QByteArray absolute =
        QByteArray(R"({"records": [{"image": ")") + dir.filePath("halves.png").toUtf8() + "\"}]}";
    // Both texts are read with the same folder, which the relative name needs and the absolute one
    // must ignore.
    for (const QByteArray& text : {relative, absolute}) {
        const auto read = Read(text, dir.path());
        ASSERT_TRUE(read->ok) << Str(read->error);
        ASSERT_EQ(read->records.Count(), 1);
        const TQLRecord& record = read->records.Record(0);
        for (int y = 0; y < kPictureHeight; ++y)
            EXPECT_EQ(Str(PixelRow(record.PicData, y)), std::string(24, '0') + std::string(24, '3'))
                << y;
        EXPECT_EQ(record.Pixel(0, 0), clBlack);
        EXPECT_EQ(record.Pixel(47, 0), clWhite);
    }
    EXPECT_EQ(Read(relative, dir.path())->records.Record(0).ID, 9);
}

// "convert" gives the picture the choices make, drawn as a load draws it; an
// empty one is the same as none, Change picture's default.
TEST(BaseFromJson, ConvertChoosesHowTheImageBecomesThePicture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Red runs from 0 to 255 across the width, and green reaches 119 * 2 = 238, so both stay
    // within a byte. The many shades in between make the ways of reducing to four levels matter,
    // and the shape, 2.5 times as wide as high, makes stretch, contain and cover differ.
    QImage gradient(300, 120, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgb(x * 255 / 299, y * 2, 90));
    ASSERT_TRUE(gradient.save(dir.filePath(QStringLiteral("gradient.png"))));
    const QByteArray text = R"({"records": [
        {"id": 1, "image": "gradient.png", "convert": {"scale": "average", "levels": "diffuse",
            "fit": "contain", "contrast": 20, "brightness": -10, "invert": true}},
        {"id": 2, "image": "gradient.png", "convert": {"levels": "ordered", "fit": "cover"}},
        {"id": 3, "image": "gradient.png", "convert": {}},
        {"id": 4, "image": "gradient.png"}]})";
    const auto read = Read(text, dir.path());
    ASSERT_TRUE(read->ok) << Str(read->error);
    ASSERT_EQ(read->records.Count(), 4);

    // These choices repeat by hand what the JSON of the first record says, so a change to one
    // needs the same change to the other. The second set leaves the scale, contrast, brightness
    // and invert at their defaults, as its JSON does.
    ConvertChoices first;
    first.scale = ConvertChoices::Scale::Average;
    first.levels = ConvertChoices::Levels::Diffuse;
    first.fit = ConvertChoices::Fit::Contain;
    first.contrast = 20;
    first.brightness = -10;
    first.invert = true;
    ConvertChoices second;
    second.levels = ConvertChoices::Levels::Ordered;
    second.fit = ConvertChoices::Fit::Cover;
    // Loaded back from the PNG, so that the expected pictures are made from the same file as those
    // read through the JSON.
    const QImage saved(dir.filePath(QStringLiteral("gradient.png")));
    EXPECT_EQ(read->records.Record(0).PicData, ConvertPicture(saved, first));
    EXPECT_EQ(read->records.Record(1).PicData, ConvertPicture(saved, second));
    // Guards against choices that are read but make no difference: the first record must not look
    // like the one made without any.
    EXPECT_NE(read->records.Record(0).PicData, read->records.Record(3).PicData);
    EXPECT_EQ(read->records.Record(2).PicData, read->records.Record(3).PicData);
    for (int row = 0; row < 4; ++row) {
        const TQLRecord& record = read->records.Record(row);
        // The IDs run from 1 to 4 in the order of the text, so this also confirms that the records
        // kept their order.
        EXPECT_EQ(record.ID, row + 1);
        // Compares the bitmap with the packed data at each of the 2,400 pixels, so the two cannot
        // drift apart when a conversion is used. The fatal check stops at the first difference.
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                ASSERT_EQ(record.Pixel(x, y), GreyLevelColour(LevelAt(record.PicData, x, y)))
                    << row << " " << x << "," << y;
    }
}

// ----- Faults: each names where it lies, and nothing is added. -----

namespace {

// The text of one record with the striped rows, row y replaced by row (or
// left out when row is null), and extra fields.
QByteArray OneRecord(int y, const QJsonValue& row, const QJsonObject& extra = {})
{
    QJsonArray rows;
    const QStringList striped = StripedRows();
    // With y = -1 no row matches, so all 50 striped rows go in and the fault must come from extra.
    // With a null row, row y is skipped: OneRecord(49, null) gives 49 rows.
    for (int i = 0; i < kPictureHeight; ++i)
        if (i != y || !row.isNull())
            rows.append(i == y ? row : QJsonValue(striped[i]));
    QJsonObject record = extra;
    // The ID and the pixels are inserted after extra is copied, so they replace fields of the same
    // name in it. Use extra for other fields, such as "image" or "convert".
    record.insert(QStringLiteral("id"), 1);
    record.insert(QStringLiteral("pixels"), rows);
    QJsonObject top;
    // An empty record, valid by itself, stands in front, so the message must name the right one of
    // two.
    top.insert(QStringLiteral("records"), QJsonArray{QJsonObject{}, record});
    return QJsonDocument(top).toJson();
}

// A row of the full 48 characters, valid but for the one at x, so the length check lets it through
// and the character is what gets refused.
QString RowWith(int x, char digit)
{
    QString row(kPictureWidth, QLatin1Char('1'));
    row[x] = QLatin1Char(digit);
    return row;
}

// One text BaseFromJson must refuse. The name ends up in the test's name, so it must be unique and
// made of letters and digits.
struct Fault {
    const char* name;
    QByteArray text;
    std::vector<std::string> said; // all of these appear in the message
};

// Found by GoogleTest through the namespace of Fault, so it must stay beside it. It makes a
// failure show the name and not the bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* out)
{
    *out << fault.name;
}

// These tests need no shared fixture, so TestWithParam, which already includes testing::Test, is
// enough.
class BaseFromJsonFault : public testing::TestWithParam<Fault> {};

} // namespace

TEST_P(BaseFromJsonFault, IsRefusedWithAMessageNamingIt)
{
    const Fault& fault = GetParam();
    RecordVector records;
    // One record and ten distinct non-zero IDs are in place before the call. Afterwards the count
    // must still be 1 and the IDs the same, so a refused text may neither add to, clear nor partly
    // fill what the caller holds. For texts whose first record is valid, this means that record
    // must not be added either.
    records.Append(MakeRecord(42, StripedPicture()));
    BlockList blockIDs = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const BlockList before = blockIDs;
    QString error;
    const QTemporaryDir empty; // where the names in the text are looked up
    ASSERT_TRUE(empty.isValid());
    EXPECT_FALSE(BaseFromJson(fault.text, QDir(empty.path()), records, blockIDs, error));
    // Checks parts of the message and not all of it, so the wording around them can change without
    // touching the list.
    for (const std::string& part : fault.said)
        EXPECT_NE(Str(error).find(part), std::string::npos)
            << "\"" << part << "\" not in: " << Str(error);
    EXPECT_EQ(records.Count(), 1);
    EXPECT_EQ(blockIDs, before);
}

// Limits are probed one step outside: 65536 and -1 for IDs, 47 and 49 digits for a row of 48, 101
// and -101 for the range -100..100. The image "." is the folder itself, which exists but is no
// picture, so it takes another path than the missing file. An empty "convert" is harmless beside
// an image but still refused without one, since the field's presence counts and not its contents.
// Names of choices are case-sensitive, hence the fault in "Cover".
INSTANTIATE_TEST_SUITE_P(
    Texts, BaseFromJsonFault,
    testing::Values(
        Fault{"NotJson", "{\n  \"records\": [", {"not valid JSON", "line 2"}},
        Fault{"TopLevelArray", "[]", {"not a JSON object"}},
        Fault{"UnknownTopField", R"({"record": []})", {"unknown field \"record\""}},
        Fault{"BlockIDsNotArray", R"({"blockIDs": 5})", {"\"blockIDs\"", "not an array"}},
        Fault{"ElevenBlockIDs",
              R"({"blockIDs": [1,2,3,4,5,6,7,8,9,10,11]})",
              {"\"blockIDs\"", "11 entries"}},
        Fault{"BlockIDTooLarge", R"({"blockIDs": [1, 65536]})", {"\"blockIDs\", entry 2", "65536"}},
        Fault{"BlockIDNegative", R"({"blockIDs": [-1]})", {"\"blockIDs\", entry 1", "-1"}},
        Fault{"BlockIDFraction", R"({"blockIDs": [0, 0, 2.5]})", {"entry 3", "2.5"}},
        Fault{"BlockIDString", R"({"blockIDs": ["7"]})", {"entry 1", "\"7\""}},
        Fault{"RecordsNotArray", R"({"records": {}})", {"\"records\"", "not an array"}},
        Fault{"RecordNotObject", R"({"records": [{}, 5]})", {"record 2", "not an object"}},
        Fault{"IdTooLarge",
              R"({"records": [{}, {"id": 65536}]})",
              {"record 2, field \"id\"", "65536"}},
        Fault{"IdNegative", R"({"records": [{"id": -1}]})", {"record 1, field \"id\"", "-1"}},
        Fault{"IdFraction", R"({"records": [{"id": 7.5}]})", {"record 1, field \"id\"", "7.5"}},
        Fault{"IdString", R"({"records": [{"id": "7"}]})", {"record 1, field \"id\""}},
        Fault{"UnknownRecordField",
              R"({"records": [{"pixel": []}]})",
              {"record 1", "unknown field \"pixel\""}},
        Fault{"PixelsNotArray",
              R"({"records": [{"pixels": "0123"}]})",
              {"record 1, field \"pixels\"", "50 rows"}},
        Fault{"FortyNineRows",
              OneRecord(49, QJsonValue()),
              {"record 2, field \"pixels\"", "50 rows"}},
        Fault{"RowTooShort",
              OneRecord(5, QString(47, QLatin1Char('0'))),
              {"record 2, field \"pixels\", row 6", "48 digits"}},
        Fault{"RowTooLong",
              OneRecord(0, QString(49, QLatin1Char('0'))),
              {"record 2, field \"pixels\", row 1", "48 digits"}},
        Fault{"RowNotString", OneRecord(2, 5), {"record 2, field \"pixels\", row 3"}},
        Fault{"DigitOutOfRange",
              OneRecord(3, RowWith(10, '4')),
              {"record 2, field \"pixels\", row 4, column 11", "'4'"}},
        Fault{"DigitNotADigit", OneRecord(49, RowWith(47, 'x')), {"row 50, column 48", "'x'"}},
        Fault{"PixelsAndImage",
              OneRecord(-1, QJsonValue(), {{"image", "a.png"}}),
              {"record 2", "both \"pixels\" and \"image\""}},
        Fault{"ImageMissing",
              R"({"records": [{"image": "no-such-picture.png"}]})",
              {"record 1, field \"image\"", "no-such-picture.png"}},
        Fault{"ImageNotPath", R"({"records": [{"image": 3}]})", {"record 1, field \"image\""}},
        Fault{"ImageNotAPicture",
              R"({"records": [{"image": "."}]})",
              {"record 1, field \"image\"", "cannot be read as a picture"}},
        // The choices are checked before the image is read.
        Fault{"ConvertNotObject",
              R"({"records": [{"image": "a.png", "convert": "average"}]})",
              {"record 1, field \"convert\"", "not an object"}},
        Fault{"ConvertUnknownKey",
              R"({"records": [{}, {"image": "a.png", "convert": {"sharpen": 1}}]})",
              {"record 2, field \"convert\"", "unknown key \"sharpen\""}},
        Fault{
            "ConvertUnknownScale",
            R"({"records": [{"image": "a.png", "convert": {"scale": "blur"}}]})",
            {"record 1, field \"convert\", key \"scale\"", "\"blur\"", "\"sample\", \"average\""}},
        Fault{"ConvertLevelsNotAName",
              R"({"records": [{"image": "a.png", "convert": {"levels": 2}}]})",
              {"record 1, field \"convert\", key \"levels\"",
               "\"nearest\", \"diffuse\", \"ordered\""}},
        Fault{"ConvertFitInCapitals",
              R"({"records": [{"image": "a.png", "convert": {"fit": "Cover"}}]})",
              {"key \"fit\"", "\"Cover\"", "\"stretch\", \"contain\", \"cover\""}},
        Fault{"ConvertContrastTooHigh",
              R"({"records": [{"image": "a.png", "convert": {"contrast": 101}}]})",
              {"record 1, field \"convert\", key \"contrast\"", "101", "-100..100"}},
        Fault{"ConvertBrightnessTooLow",
              R"({"records": [{"image": "a.png", "convert": {"brightness": -101}}]})",
              {"key \"brightness\"", "-101"}},
        Fault{"ConvertBrightnessFraction",
              R"({"records": [{"image": "a.png", "convert": {"brightness": 2.5}}]})",
              {"key \"brightness\"", "2.5"}},
        Fault{"ConvertContrastString",
              R"({"records": [{"image": "a.png", "convert": {"contrast": "5"}}]})",
              {"key \"contrast\"", "\"5\""}},
        Fault{"ConvertInvertNotBool",
              R"({"records": [{"image": "a.png", "convert": {"invert": 1}}]})",
              {"record 1, field \"convert\", key \"invert\"", "not true or false"}},
        Fault{"ConvertWithoutImage",
              R"({"records": [{"convert": {}}]})",
              {"record 1", "\"convert\"", "\"image\""}},
        Fault{"ConvertWithPixels",
              OneRecord(-1, QJsonValue(), {{"convert", QJsonObject{}}}),
              {"record 2", "\"convert\"", "\"image\""}}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });
