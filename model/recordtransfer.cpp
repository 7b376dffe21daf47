/*
 * Turns records into clipboard or drag data and back, and sorts dropped files into a base,
 * pictures or nothing. Incoming data is tried from the most exact form to the least: the editor's
 * own bytes, then encoded images, then an image already decoded. Pasted images and picture files
 * end in the same conversion, so both give the same kind of record.
 */
#include "recordtransfer.h"

#include "basefile.h"
#include "pictureexport.h"
#include "picturefile.h"
#include "recordexchange.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

namespace {

constexpr QLatin1String kPngType("image/png");

// The image types of data, PNG first: the type the editor itself offers
// and the one every program reads.
QStringList ImageTypes(const QMimeData& data)
{
    QStringList types;
    for (const QString& type : data.formats())
        if (type.startsWith(QLatin1String("image/")))
            type == kPngType ? types.prepend(type) : types.append(type);
    return types;
}

TQLRecord Converted(TBitmap& picture, const ConvertChoices& choices)
{
    // ImportPicture works on an existing record, so the blank one has to be made first.
    TQLRecord record;
    MakeBlankRecord(record);
    ImportPicture(picture, record, choices);
    return record;
}

std::optional<TBitmap> PictureOf(const QMimeData& data)
{
    // A type that cannot be opened or read does not end the search; the next one is tried.
    for (const QString& type : ImageTypes(data)) {
        QByteArray bytes = data.data(type);
        // QBuffer keeps a pointer to bytes, not a copy, so bytes must outlive it.
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::ReadOnly))
            continue;
        if (std::optional<TBitmap> picture = ReadPicture(buffer))
            return picture;
    }
    if (data.hasImage())
        return PictureFromImage(qvariant_cast<QImage>(data.imageData()));
    return std::nullopt;
}

} // namespace

std::unique_ptr<QMimeData> RecordsMimeData(const std::vector<RecordContent>& records)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(kRecordMimeType), ExchangeBytes(records));
    QByteArray png;
    QBuffer buffer(&png);
    // The PNG is an extra: with no records, or when saving fails, the data still goes out with the
    // editor's own format alone.
    if (!records.empty() && buffer.open(QIODevice::WriteOnly) &&
        PictureImage(records.front().picture, 1).save(&buffer, "PNG"))
        data->setData(kPngType, png);
    return data;
}

std::vector<RecordContent> RecordsFromMimeData(const QMimeData& data, const ConvertChoices& choices)
{
    const QString ownType = QString::fromLatin1(kRecordMimeType);
    // Once the own type is present it decides alone: if its bytes give no records, the
    // accompanying image is not tried.
    if (data.hasFormat(ownType))
        return RecordsFromExchangeBytes(data.data(ownType));
    std::optional<TBitmap> picture = PictureOf(data);
    if (!picture)
        return {};
    return {ContentOf(Converted(*picture, choices))};
}

std::optional<TQLRecord> RecordFromPictureFile(const QString& path, const ConvertChoices& choices)
{
    std::optional<TBitmap> picture = ReadPictureFile(path);
    if (!picture)
        return std::nullopt;
    return Converted(*picture, choices);
}

bool HoldsRecordOrPicture(const QMimeData& data)
{
    return data.hasFormat(QString::fromLatin1(kRecordMimeType)) || data.hasImage() ||
           !ImageTypes(data).isEmpty();
}

DroppedFiles ClassifyDroppedFiles(const QMimeData& data)
{
    using Kind = DroppedFiles::Kind;
    QStringList files;
    for (const QUrl& url : data.urls()) {
        const QFileInfo file(url.toLocalFile());
        // One remote address or folder refuses the whole drop, not just that entry.
        if (!url.isLocalFile() || !file.isFile())
            return {};
        files.append(file.absoluteFilePath());
    }
    if (files.isEmpty())
        return {};
    if (files.size() == 1 && IsBaseFile(files.front()))
        return {Kind::Base, files};
    // Pictures when at least one file is one; the others are refused, with
    // their reasons, once they are read, as a picture too big or cut short is.
    // A base goes only alone.
    bool anyPicture = false;
    for (const QString& file : files) {
        if (IsBaseFile(file))
            return {};
        // After the first readable picture the remaining files are no longer probed as images, but
        // the loop goes on, because a base further down still refuses the drop.
        anyPicture = anyPicture || QImageReader(file).canRead();
    }
    if (!anyPicture)
        return {};
    return {Kind::Pictures, files};
}
