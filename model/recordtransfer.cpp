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
    TQLRecord record;
    MakeBlankRecord(record);
    ImportPicture(picture, record, choices);
    return record;
}

std::optional<TBitmap> PictureOf(const QMimeData& data)
{
    for (const QString& type : ImageTypes(data)) {
        QByteArray bytes = data.data(type);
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

std::unique_ptr<QMimeData> RecordMimeData(const TQLRecord& record)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(kRecordMimeType), ExchangeBytes(record));
    QByteArray png;
    QBuffer buffer(&png);
    if (buffer.open(QIODevice::WriteOnly) && PictureImage(record.PicData, 1).save(&buffer, "PNG"))
        data->setData(kPngType, png);
    return data;
}

std::optional<TQLRecord> RecordFromMimeData(const QMimeData& data, const ConvertChoices& choices)
{
    const QString ownType = QString::fromLatin1(kRecordMimeType);
    if (data.hasFormat(ownType))
        return RecordFromExchangeBytes(data.data(ownType));
    std::optional<TBitmap> picture = PictureOf(data);
    if (!picture)
        return std::nullopt;
    return Converted(*picture, choices);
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
        if (!url.isLocalFile() || !file.isFile())
            return {};
        files.append(file.absoluteFilePath());
    }
    if (files.isEmpty())
        return {};
    if (files.size() == 1 && IsBaseFile(files.front()))
        return {Kind::Base, files};
    // Whether a picture is too big or cut short is found when it is read.
    for (const QString& file : files)
        if (IsBaseFile(file) || !QImageReader(file).canRead())
            return {};
    return {Kind::Pictures, files};
}
