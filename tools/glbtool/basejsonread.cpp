// Reading the JSON text of a base back. Every value is checked, and the
// message for a fault names where it lies, so that a hand-edited file can be
// mended from the message alone. Messages count as a person counts: record 1
// is the first of "records", row 1 the top row of "pixels", column 1 its
// first digit and entry 1 the first of "blockIDs".
#include "basejson.h"

#include "displaytext.h"
#include "pictureconvert.h"
#include "picturefile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// The largest value std::uint16_t holds, the type in which record IDs and block-list entries are
// kept.
constexpr int kMaxId = 65535;

// A short description of a value for messages: numbers and strings as written.
QString Shown(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        // Seventeen significant digits tell any two doubles apart, so a number just off a whole
        // one is not shown rounded to it, while 70000 still reads as 70000.
        return QString::number(value.toDouble(), 'g', 17);
    case QJsonValue::String:
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    default:
        return QStringLiteral("nothing");
    }
}

// An ID: a whole number in 0..65535. why says what is wrong otherwise.
bool ReadId(const QJsonValue& value, std::uint16_t& id, QString& why)
{
    // A value that is no number reads as -1, and the isDouble test refuses it as well. The range
    // is checked before the cast below, since converting an out-of-range double to an integer is
    // undefined. 2.0 passes as 2, while 2.5, -1 and 65536 are refused, and id is written only on
    // success.
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number != std::floor(number) || number < 0 || number > kMaxId) {
        why = QStringLiteral("%1 is not a whole number in 0..%2").arg(Shown(value)).arg(kMaxId);
        return false;
    }
    id = std::uint16_t(number);
    return true;
}

// Names every key of object that is not among known.
bool OnlyKnownKeys(const QJsonObject& object, const QStringList& known, QString& unknown)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!known.contains(it.key())) {
            // The walk ends at the first key not in the list, so unknown holds a single key, and
            // it stays as it was when the result is true.
            unknown = it.key();
            return false;
        }
    }
    return true;
}

QString LineAndColumn(const QByteArray& text, int offset)
{
    const QByteArray before = text.left(offset);
    const int line = int(before.count('\n')) + 1;
    const int column = int(before.size() - before.lastIndexOf('\n'));
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

// Reads the entries straight into blockIDs, which is zeroed first, so [1, 5] leaves the rest at 0
// and a missing field leaves all of them 0. A fault part way leaves the earlier entries written,
// which is why BaseFromJson passes a local list.
bool ReadBlockIDs(const QJsonObject& top, BlockList& blockIDs, QString& error)
{
    blockIDs.fill(0);
    if (!top.contains(QStringLiteral("blockIDs")))
        return true;
    const QJsonValue value = top.value(QStringLiteral("blockIDs"));
    if (!value.isArray()) {
        error = QStringLiteral("field \"blockIDs\": %1 is not an array").arg(Shown(value));
        return false;
    }
    const QJsonArray entries = value.toArray();
    // This check must come before the loop, which uses the position in the JSON array as an index
    // into the fixed-size list.
    if (entries.size() > kBlockListSize) {
        error = QStringLiteral("field \"blockIDs\": %1, the block list holds %2")
                    .arg(Counted(entries.size(), "entry", "entries"))
                    .arg(kBlockListSize);
        return false;
    }
    for (int i = 0; i < entries.size(); ++i) {
        QString why;
        if (!ReadId(entries[i], blockIDs[std::size_t(i)], why)) {
            error = QStringLiteral("field \"blockIDs\", entry %1: %2").arg(i + 1).arg(why);
            return false;
        }
    }
    return true;
}

// The 50 rows of 48 digits into a packed picture; where names the record.
bool ReadPixels(const QJsonValue& value, PackedPicture& picture, const QString& where,
                QString& error)
{
    const QString field = where + QStringLiteral(", field \"pixels\"");
    if (!value.isArray() || value.toArray().size() != kPictureHeight) {
        error = QStringLiteral("%1: needs an array of %2 rows").arg(field).arg(kPictureHeight);
        return false;
    }
    const QJsonArray rows = value.toArray();
    picture.fill(0);
    for (int y = 0; y < kPictureHeight; ++y) {
        const QString row = rows[y].toString();
        // The length test keeps row[x] in range below. A value that is not a string is refused
        // here too, whatever toString made of it.
        if (!rows[y].isString() || row.size() != kPictureWidth) {
            error = QStringLiteral("%1, row %2: %3 is not a string of %4 digits")
                        .arg(field)
                        .arg(y + 1)
                        .arg(Shown(rows[y]))
                        .arg(kPictureWidth);
            return false;
        }
        for (int x = 0; x < kPictureWidth; ++x) {
            // Loop positions count from 0 and messages from 1, so a '7' at y = 2, x = 11 is
            // reported as row 3, column 12.
            const char16_t digit = row[x].unicode();
            if (digit < '0' || digit > '3') {
                error = QStringLiteral("%1, row %2, column %3: '%4' is not a grey level 0..3")
                            .arg(field)
                            .arg(y + 1)
                            .arg(x + 1)
                            .arg(row[x]);
                return false;
            }
            SetLevel(picture, x, y, digit - '0');
        }
    }
    return true;
}

// One of the named choices of a "convert" object, when the key is there.
template <typename Choice>
bool ReadNamedChoice(const QJsonObject& object, const char* key, const QStringList& names,
                     std::optional<Choice> (*fromName)(const QString&), Choice& choice,
                     const QString& field, QString& error)
{
    // A missing key is no fault: choice keeps the value the caller gave it, which is how defaults
    // survive. A value that is not a string takes the same path as an unknown name, an empty
    // optional, so both get the message that lists the allowed names.
    const QString name = QString::fromLatin1(key);
    if (!object.contains(name))
        return true;
    const QJsonValue value = object.value(name);
    const std::optional<Choice> read = value.isString() ? fromName(value.toString()) : std::nullopt;
    if (!read) {
        // The format holds the outermost quotes and the joiner the inner ones, so each name ends
        // up in its own pair.
        error = QStringLiteral("%1, key \"%2\": %3 is not one of \"%4\"")
                    .arg(field, name, Shown(value), names.join(QStringLiteral("\", \"")));
        return false;
    }
    choice = *read;
    return true;
}

// Contrast or brightness: a whole number in kToneMin..kToneMax.
bool ReadTone(const QJsonObject& object, const char* key, int& tone, const QString& field,
              QString& error)
{
    const QString name = QString::fromLatin1(key);
    if (!object.contains(name))
        return true;
    const QJsonValue value = object.value(name);
    // The fallback for a value that is no number lies just above the range. The limits themselves
    // are accepted, but 0.5 and the string "20" are refused, and tone changes only on success.
    const double number = value.toDouble(kToneMax + 1);
    if (!value.isDouble() || number != std::floor(number) || number < kToneMin ||
        number > kToneMax) {
        error = QStringLiteral("%1, key \"%2\": %3 is not a whole number in %4..%5")
                    .arg(field, name, Shown(value))
                    .arg(kToneMin)
                    .arg(kToneMax);
        return false;
    }
    tone = int(number);
    return true;
}

bool ReadInvert(const QJsonObject& object, bool& invert, const QString& field, QString& error)
{
    // A missing key gives an undefined value, which is not the same as a JSON null: leaving
    // "invert" out keeps the default, but null is refused, as are 0 and 1.
    const QJsonValue value = object.value(QStringLiteral("invert"));
    if (value.isUndefined())
        return true;
    if (!value.isBool()) {
        error =
            QStringLiteral("%1, key \"invert\": %2 is not true or false").arg(field, Shown(value));
        return false;
    }
    invert = value.toBool();
    return true;
}

// The conversion choices of a record's "convert" object; where names the record.
bool ReadConvert(const QJsonValue& value, ConvertChoices& choices, const QString& where,
                 QString& error)
{
    const QString field = where + QStringLiteral(", field \"convert\"");
    if (!value.isObject()) {
        error = QStringLiteral("%1: %2 is not an object").arg(field, Shown(value));
        return false;
    }
    const QJsonObject object = value.toObject();
    QString unknown;
    // Keys are checked before values, so a misspelt key is reported instead of quietly leaving its
    // choice at the default.
    if (!OnlyKnownKeys(object, {"scale", "levels", "fit", "contrast", "brightness", "invert"},
                       unknown)) {
        error = QStringLiteral("%1: unknown key \"%2\"").arg(field, unknown);
        return false;
    }
    // The chain stops at the first fault, so error describes that one. The choices read before it
    // are already stored by then, so callers pass a local object and drop it on failure.
    return ReadNamedChoice(object, "scale", ScaleNames(), &ScaleFromName, choices.scale, field,
                           error) &&
           ReadNamedChoice(object, "levels", LevelsNames(), &LevelsFromName, choices.levels, field,
                           error) &&
           ReadNamedChoice(object, "fit", FitNames(), &FitFromName, choices.fit, field, error) &&
           ReadTone(object, "contrast", choices.contrast, field, error) &&
           ReadTone(object, "brightness", choices.brightness, field, error) &&
           ReadInvert(object, choices.invert, field, error);
}

// The record's picture from an outside picture file, as Change picture makes it
// with the choices given.
bool ReadImage(const QJsonValue& value, const QDir& folder, const ConvertChoices& choices,
               TQLRecord& record, const QString& where, QString& error)
{
    const QString field = where + QStringLiteral(", field \"image\"");
    if (!value.isString() || value.toString().isEmpty()) {
        error = QStringLiteral("%1: %2 is not a file path").arg(field, Shown(value));
        return false;
    }
    // filePath joins a relative path to folder and returns an absolute one unchanged.
    const QString path = folder.filePath(value.toString());
    std::optional<TBitmap> source = ReadPictureFile(path);
    if (!source) {
        error = QStringLiteral("%1: \"%2\" cannot be read as a picture").arg(field, path);
        return false;
    }
    ImportPicture(*source, record, choices);
    return true;
}

// Builds one record, or returns null with error set. The fields are checked before the record is
// made, and the picture is then filled from pixels, from an image file or as a blank. The caller
// owns the result.
std::unique_ptr<TQLRecord> ReadRecord(const QJsonValue& value, int index, const QDir& folder,
                                      QString& error)
{
    // index counts from 0; widening it before adding 1 keeps the sum from overflowing an int.
    const QString where = QStringLiteral("record %1").arg(Grouped(qint64(index) + 1));
    if (!value.isObject()) {
        error = QStringLiteral("%1: %2 is not an object").arg(where, Shown(value));
        return nullptr;
    }
    const QJsonObject object = value.toObject();
    QString unknown;
    if (!OnlyKnownKeys(object, {"id", "pixels", "image", "convert"}, unknown)) {
        error = QStringLiteral("%1: unknown field \"%2\"").arg(where, unknown);
        return nullptr;
    }
    std::uint16_t id = 0;
    QString why;
    if (object.contains(QStringLiteral("id")) &&
        !ReadId(object.value(QLatin1StringView("id")), id, why)) {
        error = QStringLiteral("%1, field \"id\": %2").arg(where, why);
        return nullptr;
    }
    // Presence is what counts, not the value: "pixels": null is taken as given and fails in
    // ReadPixels, instead of passing as a record without a picture.
    const bool hasPixels = object.contains(QStringLiteral("pixels"));
    const bool hasImage = object.contains(QStringLiteral("image"));
    if (hasPixels && hasImage) {
        error = QStringLiteral("%1: has both \"pixels\" and \"image\"; give one").arg(where);
        return nullptr;
    }
    ConvertChoices choices;
    if (object.contains(QStringLiteral("convert"))) {
        // Choices without an image would have no effect, so they are refused rather than ignored.
        if (!hasImage) {
            error =
                QStringLiteral("%1: \"convert\" is for an \"image\", and there is none").arg(where);
            return nullptr;
        }
        if (!ReadConvert(object.value(QLatin1StringView("convert")), choices, where, error))
            return nullptr;
    }
    auto record = std::make_unique<TQLRecord>();
    if (hasPixels) {
        if (!ReadPixels(object.value(QLatin1StringView("pixels")), record->PicData, where, error))
            return nullptr;
        // ReadPixels fills only the packed form, so the record's bitmap has to be unpacked from it
        // here.
        UnpackPicture(record->PicData, *record);
    } else {
        // An image record starts out blank as well, and ReadImage then imports its picture into
        // it.
        MakeBlankRecord(*record);
        if (hasImage && !ReadImage(object.value(QLatin1StringView("image")), folder, choices,
                                   *record, where, error))
            return nullptr;
    }
    record->ID = id; // after MakeBlankRecord, which sets ID 0
    return record;
}

// Adds the records to rows in file order and stops at the first fault. Those already read stay in
// rows, so the caller must discard it on false. A missing field simply means no records.
bool ReadRecords(const QJsonObject& top, const QDir& folder,
                 std::vector<std::unique_ptr<TQLRecord>>& rows, QString& error)
{
    if (!top.contains(QStringLiteral("records")))
        return true;
    const QJsonValue value = top.value(QStringLiteral("records"));
    if (!value.isArray()) {
        error = QStringLiteral("field \"records\": %1 is not an array").arg(Shown(value));
        return false;
    }
    const QJsonArray records = value.toArray();
    for (int i = 0; i < records.size(); ++i) {
        auto record = ReadRecord(records[i], i, folder, error);
        if (!record)
            return false;
        rows.push_back(std::move(record));
    }
    return true;
}

} // namespace

bool ConvertChoicesFromJson(const QByteArray& text, ConvertChoices& choices, QString& error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = QStringLiteral("not valid JSON at %1: %2")
                    .arg(LineAndColumn(text, parseError.offset), parseError.errorString());
        return false;
    }
    ConvertChoices read;
    // A document that is not an object is passed on as a JSON null, so ReadConvert refuses it with
    // its usual message and no separate check is needed. Reading into a local keeps choices
    // unchanged on failure.
    if (!ReadConvert(document.isObject() ? QJsonValue(document.object()) : QJsonValue(), read,
                     QStringLiteral("the choices"), error))
        return false;
    choices = read;
    return true;
}

bool BaseFromJson(const QByteArray& text, const QDir& imageFolder, RecordList& records,
                  BlockList& blockIDs, QString& error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = QStringLiteral("not valid JSON at %1: %2")
                    .arg(LineAndColumn(text, parseError.offset), parseError.errorString());
        return false;
    }
    if (!document.isObject()) {
        error = QStringLiteral("the text is not a JSON object");
        return false;
    }
    const QJsonObject top = document.object();
    QString unknown;
    if (!OnlyKnownKeys(top, {"ok", "message", "blockIDs", "records"}, unknown)) {
        error = QStringLiteral("unknown field \"%1\"").arg(unknown);
        return false;
    }
    // Everything is read into locals first, so a fault in record 3 drops records 1 and 2 with the
    // vector and leaves the caller's records and blockIDs as they were. The caller's objects are
    // changed only after both reads succeed.
    BlockList ids{};
    std::vector<std::unique_ptr<TQLRecord>> rows;
    if (!ReadBlockIDs(top, ids, error) || !ReadRecords(top, imageFolder, rows, error))
        return false;
    blockIDs = ids;
    // One bracket stays in scope over all the appends, instead of one for each record.
    UpdateBracket bracket(records);
    for (auto& row : rows)
        records.Append(std::move(row));
    return true;
}
