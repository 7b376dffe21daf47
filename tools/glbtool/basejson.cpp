/*
 * Writes a base as JSON by joining strings instead of building a QJsonDocument, which keeps each
 * picture row on its own line and the block list on one. BaseToJson writes the outer object and
 * the separators, and AppendRecord adds one record at a time, taking its digits from PixelRow.
 */
#include "basejson.h"

namespace {

// The JSON string for text: quotes, backslashes and control characters escaped.
QString Quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString BlockListText(const BlockList& blockIDs)
{
    QStringList ids;
    for (std::uint16_t id : blockIDs)
        ids.append(QString::number(id));
    return QLatin1Char('[') + ids.join(QStringLiteral(", ")) + QLatin1Char(']');
}

void AppendRecord(QString& out, const TQLRecord& record)
{
    out += QStringLiteral("    {\n      \"id\": %1,\n      \"pixels\": [\n").arg(record.ID);
    for (int y = 0; y < kPictureHeight; ++y) {
        out += QStringLiteral("        \"") + PixelRow(record.PicData, y) + QLatin1Char('"');
        out += y + 1 < kPictureHeight ? QStringLiteral(",\n") : QStringLiteral("\n");
    }
    // No newline follows the brace, because BaseToJson puts either a comma or the end of the array
    // there.
    out += QStringLiteral("      ]\n    }");
}

} // namespace

QString PixelRow(const PackedPicture& picture, int y)
{
    QString row(kPictureWidth, QLatin1Char('0'));
    for (int x = 0; x < kPictureWidth; ++x)
        row[x] = QLatin1Char(char('0' + LevelAt(picture, x, y)));
    return row;
}

QByteArray BaseToJson(bool ok, const QString& message, const BlockList& blockIDs,
                      const RecordList& records)
{
    QString out = QStringLiteral("{\n");
    out += QStringLiteral("  \"ok\": ") + (ok ? QStringLiteral("true") : QStringLiteral("false"));
    // An empty message that is not null is written as "", not as null.
    out += QStringLiteral(",\n  \"message\": ") +
           (message.isNull() ? QStringLiteral("null") : Quoted(message));
    out += QStringLiteral(",\n  \"blockIDs\": ") + BlockListText(blockIDs);
    out += QStringLiteral(",\n  \"records\": [");
    for (int row = 0; row < records.Count(); ++row) {
        // The separator goes before each record, so no comma trails the last one; with no records
        // the array closes at once as [].
        out += row == 0 ? QStringLiteral("\n") : QStringLiteral(",\n");
        AppendRecord(out, records.Record(row));
    }
    out += records.Count() > 0 ? QStringLiteral("\n  ]\n}\n") : QStringLiteral("]\n}\n");
    return out.toUtf8();
}
