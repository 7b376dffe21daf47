/*
 * Turns a region of a picture into data for exchange, and such data or a plain image back into a
 * region. RegionMimeData offers the region twice: in a byte format of its own, which keeps the
 * levels exactly, and as a PNG for other programs. RegionFromMimeData takes the own format when it
 * is there and otherwise the first image it can read, which RegionFromImage converts by the user's
 * choices.
 */
#include "regionexchange.h"

#include "pictureconvertsteps.h"
#include "picturefile.h"

#include <QBuffer>
#include <QMimeData>

#include <algorithm>

namespace {

constexpr QLatin1String kPngType("image/png");
// The width and the height, one byte each, ahead of the levels.
constexpr int kHeaderSize = 2;

QString RegionType()
{
    return QString::fromLatin1(kRegionMimeType);
}

// The image types of data, PNG first: the type the editor itself offers and
// the one every program reads.
QStringList ImageTypes(const QMimeData& data)
{
    QStringList types;
    for (const QString& type : data.formats())
        if (type.startsWith(QLatin1String("image/")))
            type == kPngType ? types.prepend(type) : types.append(type);
    return types;
}

std::optional<QImage> ImageOf(const QMimeData& data)
{
    // A type that cannot be opened or read is passed over and the next one tried; the image Qt
    // decodes itself is the last resort.
    for (const QString& type : ImageTypes(data)) {
        QByteArray bytes = data.data(type);
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::ReadOnly))
            continue;
        if (std::optional<TBitmap> picture = ReadPicture(buffer))
            return picture->Image();
    }
    if (data.hasImage())
        if (std::optional<TBitmap> picture =
                PictureFromImage(qvariant_cast<QImage>(data.imageData())))
            return picture->Image();
    return std::nullopt;
}

// A picture that fits within 48 x 50, one pixel a pixel: the steps of
// ConvertPicture over its own rectangle, so that the tone and the levels are
// exactly the choices'.
PictureRegion AtOwnSize(const QImage& rgb, const ConvertChoices& choices)
{
    const QRect own(QPoint(0, 0), rgb.size());
    PictureGreys greys{};
    SampleGreys(rgb, {own, own}, greys);
    const std::array<int, 256> tone = ToneTable(choices);
    PictureValues values{};
    // The table has an entry for each value a grey byte can take, so the index stays in range.
    // Cells outside own are mapped as well, but RegionOf cuts them off at the end.
    std::transform(greys.begin(), greys.end(), values.begin(),
                   [&tone](std::uint8_t grey) { return tone[grey]; });
    PackedPicture picture{};
    switch (choices.levels) {
    case ConvertChoices::Levels::Nearest:
        NearestLevels(values, own, picture);
        break;
    case ConvertChoices::Levels::Diffuse:
        DiffuseLevels(values, own, picture);
        break;
    case ConvertChoices::Levels::Ordered:
        OrderedLevels(values, own, picture);
        break;
    }
    return RegionOf(picture, own);
}

} // namespace

// Writes the levels in the order the region holds them, one byte each: a region of 3 x 2 takes 2 +
// 6 = 8 bytes.
QByteArray RegionBytes(const PictureRegion& region)
{
    QByteArray bytes;
    bytes.reserve(kHeaderSize + qsizetype(region.levels.size()));
    bytes.append(char(region.width));
    bytes.append(char(region.height));
    for (const std::uint8_t level : region.levels)
        bytes.append(char(level & 3));
    return bytes;
}

// Takes the bytes whole or not at all: an empty array, a side of 0, a missing or surplus byte or a
// level out of range gives nullopt.
std::optional<PictureRegion> RegionFromBytes(const QByteArray& bytes)
{
    if (bytes.size() < kHeaderSize)
        return std::nullopt;
    // Read as unsigned, so that a byte above 127 counts as too large and not as negative.
    const int width = std::uint8_t(bytes[0]);
    const int height = std::uint8_t(bytes[1]);
    // The size is checked before the length it implies is trusted.
    if (width < 1 || width > kPictureWidth || height < 1 || height > kPictureHeight ||
        bytes.size() != kHeaderSize + qsizetype(width) * height)
        return std::nullopt;
    PictureRegion region{width, height, {}};
    region.levels.reserve(std::size_t(width) * std::size_t(height));
    for (qsizetype k = kHeaderSize; k < bytes.size(); ++k) {
        const auto level = std::uint8_t(bytes[k]);
        if (level > kLevelWhite)
            return std::nullopt;
        region.levels.push_back(level);
    }
    return region;
}

QImage RegionImage(const PictureRegion& region)
{
    // The new image's pixels are uninitialised; the loops set every one.
    QImage image(region.width, region.height, QImage::Format_RGB32);
    for (int y = 0; y < region.height; ++y)
        for (int x = 0; x < region.width; ++x)
            image.setPixel(x, y, ToQRgb(GreyLevelColour(region.LevelAt(x, y))));
    return image;
}

std::unique_ptr<QMimeData> RegionMimeData(const PictureRegion& region)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(RegionType(), RegionBytes(region));
    QByteArray png;
    QBuffer buffer(&png);
    // The PNG is an extra: should encoding fail, the data still goes out with the region's own
    // format.
    if (buffer.open(QIODevice::WriteOnly) && RegionImage(region).save(&buffer, "PNG"))
        data->setData(kPngType, png);
    return data;
}

std::optional<PictureRegion> RegionFromMimeData(const QMimeData& data,
                                                const ConvertChoices& choices)
{
    // Once the own format is present it alone decides: if its bytes are malformed the result is
    // nullopt, and an image offered beside it is not tried.
    if (data.hasFormat(RegionType()))
        return RegionFromBytes(data.data(RegionType()));
    const std::optional<QImage> image = ImageOf(data);
    if (!image)
        return std::nullopt;
    return RegionFromImage(*image, choices);
}

// Looks at the offered types without decoding anything, so it is cheap, but RegionFromMimeData may
// still return nullopt after a true.
bool HoldsRegionOrPicture(const QMimeData& data)
{
    return data.hasFormat(RegionType()) || data.hasImage() || !ImageTypes(data).isEmpty();
}

std::optional<PictureRegion> RegionFromImage(const QImage& image, const ConvertChoices& choices)
{
    if (image.isNull())
        return std::nullopt;
    // One side too long is enough: an image of 49 x 10 goes through ConvertPicture and comes back
    // as a region of the whole picture, while one of 48 x 10 keeps its size.
    if (image.width() > kPictureWidth || image.height() > kPictureHeight) {
        const std::optional<PackedPicture> whole = ConvertPicture(image, choices);
        return whole ? std::optional(RegionOf(*whole, PictureRect())) : std::nullopt;
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return std::nullopt;
    return AtOwnSize(rgb, choices);
}
