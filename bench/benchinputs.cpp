/*
 * Makes pictures from fixed seeds or plain arithmetic and turns them into the benchmarks' input
 * files. Bases go out by two paths: through AddRecords and SaveBase, which can leave records out,
 * or byte by byte, which keeps them all. PicturesThatFit cuts a list to what the first path can
 * hold. Failures while making inputs are thrown by Require, so no benchmark runs on a half-made
 * input; ReadWithQt reports its own through the benchmark's state.
 */
#include "benchinputs.h"

#include "basefile.h"
#include "pictureblock.h"
#include "pictureconvert.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <stdexcept>

namespace {

void Require(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// Each pixel repeats its left neighbour except with probability change, when
// it takes a random level: change 0 is flat, change 1 is noise.
PackedPicture RandomWalkPicture(std::mt19937& random, double change)
{
    // The distribution needs change to lie from 0 to 1.
    std::bernoulli_distribution changes(change);
    std::uniform_int_distribution<int> level(0, 3);
    PackedPicture picture{};
    int current = level(random);
    for (int p = 0; p < kPictureWidth * kPictureHeight; ++p) {
        // The walk runs on from the end of one row to the start of the next. A new level may equal
        // the old one, so even at change 1 about a quarter of the pixels repeat.
        if (changes(random))
            current = level(random);
        SetLevel(picture, p % kPictureWidth, p / kPictureWidth, current);
    }
    return picture;
}

// The colour of pixel (x, y) of the benchmarks' pictures: red, green and blue
// each running through their range at their own pace.
QRgb PatternColour(int x, int y)
{
    // The masks make each colour start again at 0 after 255: red at y = 820, green at x = 586,
    // blue whenever x + y reaches a multiple of 256.
    return qRgb((y * 5 / 16) & 0xFF, (x * 7 / 16) & 0xFF, (x + y) & 0xFF);
}

// Low byte first, so 0x1234 becomes 34 12; bits above the sixteenth are dropped.
void PutU16(QByteArray& out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void PutU32(QByteArray& out, quint32 value)
{
    PutU16(out, int(value & 0xFFFF));
    PutU16(out, int(value >> 16));
}

void SaveRecords(const QString& path, const RecordVector& records, int expected)
{
    BlockList blockIDs = {7, 3, 0, 12, 0, 0, 0, 0, 0, 0};
    QString fileName;
    SaveReport report;
    Require(SaveBase(path, records, blockIDs, fileName, &report), "saving an input base failed");
    // SaveBase can succeed and still leave out records past the size limit, so the count is
    // checked as well.
    Require(report.written == expected, "an input base did not hold the records it should");
}

// A photo-like image: a soft two-way gradient, a few round shapes with soft
// edges, and grain, in colour, each seed its own.
QImage PhotoLikeImage(std::mt19937& random, int width, int height)
{
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> grain(0, 10);
    struct Shape {
        double x, y, radius;
        QRgb colour;
    };
    std::vector<Shape> shapes;
    for (int i = 0; i < 4; ++i)
        shapes.push_back(
            {unit(random) * width, unit(random) * height, (0.1 + 0.3 * unit(random)) * height,
             qRgb(int(unit(random) * 255), int(unit(random) * 255), int(unit(random) * 255))});
    // The share of red's gradient that runs across; the rest runs down.
    const double tilt = unit(random);
    QImage image(width, height, QImage::Format_RGB32);
    Require(!image.isNull(), "no memory for a picture input");
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double across = double(x) / width;
            const double down = double(y) / height;
            double r = 255 * (tilt * across + (1 - tilt) * down);
            double g = 255 * (1 - down) * 0.8;
            double b = 255 * (1 - across) * 0.6 + 40;
            for (const Shape& shape : shapes) {
                // Distance in radii: a shape covers fully up to half its radius, by half at the
                // radius and not at all from 1.5 radii on. At d = 1.2 the cover is 0.3. Later
                // shapes are blended over earlier ones.
                const double d = std::hypot(x - shape.x, y - shape.y) / shape.radius;
                const double cover = std::clamp(1.5 - d, 0.0, 1.0); // soft edge
                r += cover * (qRed(shape.colour) - r);
                g += cover * (qGreen(shape.colour) - g);
                b += cover * (qBlue(shape.colour) - b);
            }
            // Each channel draws its own grain, which can push a value outside 0 to 255, hence the
            // clamp.
            const auto channel = [&](double v) {
                return std::clamp(int(v + grain(random)), 0, 255);
            };
            image.setPixel(x, y, qRgb(channel(r), channel(g), channel(b)));
        }
    }
    return image;
}

} // namespace

std::vector<PackedPicture> DifferentPictures(int count)
{
    constexpr int pixels = kPictureWidth * kPictureHeight;
    // There are pixels places for the first mark and pixels - 2 distances to the second, 1 to
    // pixels - 2, so the two never share a pixel.
    Require(count <= pixels * (pixels - 2), "more different pictures asked for than there are");
    PackedPicture white;
    // All bits set gives every pixel level 3.
    white.fill(0xFF);
    std::vector<PackedPicture> pictures(std::size_t(count), white);
    const auto set = [](PackedPicture& picture, int pixel, int level) {
        SetLevel(picture, pixel % kPictureWidth, pixel / kPictureWidth, level);
    };
    for (int i = 0; i < count; ++i) {
        // The one pixel of level 1 and the one of level 2 behind it tell the
        // pictures apart; a pixel of level 0 elsewhere varies them further.
        const int first = i % pixels;
        // The distance grows by one after each full round of first: picture 0 marks pixels 0 and
        // 1, picture number pixels marks 0 and 2.
        const int second = (first + 1 + i / pixels) % pixels;
        const int third = (pixels - 1 - (i * 37) % pixels) % pixels;
        // The level 0 pixel is set before the other two because it may fall on one of them; set
        // last, it could wipe out the mark that tells this picture apart.
        PackedPicture& picture = pictures[std::size_t(i)];
        set(picture, third, 0);
        set(picture, first, 1);
        set(picture, second, 2);
    }
    return pictures;
}

std::vector<PackedPicture> PhotoLikePictures()
{
    // One generator serves all the pictures, so each depends on those drawn before it.
    std::mt19937 random(20261216);
    ConvertChoices choices;
    choices.scale = ConvertChoices::Scale::Average;
    choices.levels = ConvertChoices::Levels::Diffuse;
    std::vector<PackedPicture> pictures;
    for (int i = 0; i < kPhotoLikeCandidates; ++i) {
        const std::optional<PackedPicture> picture =
            ConvertPicture(PhotoLikeImage(random, 320, 240), choices);
        Require(picture.has_value(), "a photo-like picture did not convert");
        pictures.push_back(*picture);
    }
    std::vector<PackedPicture> fit = PicturesThatFit(pictures);
    // Proves that the size limit, not a shortage of candidates, ended the list.
    Require(fit.size() < pictures.size(), "the photo-like pictures do not fill a base");
    return fit;
}

void WriteWholeBase(const QString& path, const std::vector<PackedPicture>& pictures)
{
    // The length 4 takes in the string's closing zero byte. With ten block IDs of two bytes each,
    // the records start at byte 24.
    QByteArray bytes("QLN", 4);
    const BlockList blockIDs = {7, 3, 0, 12, 0, 0, 0, 0, 0, 0};
    for (const int id : blockIDs)
        PutU16(bytes, id);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        PictureBlock block;
        const int length = CompressPicture(pictures[i], block);
        Require(length > 0, "a picture did not compress");
        // The length counts the two bytes of the ID but not its own two: a block of 20 bytes is
        // stored as 22 and takes 24 in the file.
        PutU16(bytes, 2 + length);
        PutU16(bytes, int(i + 1));
        bytes.append(reinterpret_cast<const char*>(block.get()), length);
    }
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(),
            "cannot write an input base");
}

std::vector<PackedPicture> VariedPictures(int count)
{
    std::mt19937 random(20240601);
    std::vector<PackedPicture> pictures;
    pictures.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const double change = (i % 10) / 9.0; // 0, 0.11, ..., 1, then again
        // Squaring crowds the steps towards flat pictures: step 3 gives 0.11 and step 5 gives
        // 0.31, while 0 and 9 stay at 0 and 1.
        pictures.push_back(RandomWalkPicture(random, change * change));
    }
    return pictures;
}

void AddRecords(const std::vector<PackedPicture>& pictures, RecordList& records)
{
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        auto record = std::make_unique<TQLRecord>();
        // Numbering starts at 1 on each call, whatever the list already holds.
        record->ID = std::uint16_t(i + 1);
        record->PicData = pictures[i];
        // Draws from PicData, which must be set first.
        UnpackPicture(record->PicData, *record);
        records.Append(std::move(record));
    }
}

std::vector<PackedPicture> PicturesThatFit(const std::vector<PackedPicture>& pictures)
{
    std::vector<PackedPicture> fit;
    // The size of the header before the first record.
    qint64 end = 24;
    for (const PackedPicture& picture : pictures) {
        PictureBlock block;
        const int length = CompressPicture(picture, block);
        Require(length > 0, "a picture did not compress");
        // The test counts two bytes fewer than the record adds to end, so the last record may
        // finish up to two bytes past the limit. The first picture that fails ends the list, even
        // if a smaller one follows.
        if (end + length + 2 > kBaseSizeLimit)
            break;
        end += 2 + length + 2;
        fit.push_back(picture);
    }
    return fit;
}

// A count above kMostUniformRecords makes WriteBase throw, as the saved count then falls short.
void WriteUniformBase(const QString& path, int count)
{
    PackedPicture flat;
    flat.fill(0xFF);
    WriteBase(path, std::vector<PackedPicture>(std::size_t(count), flat));
}

// Throws if the pictures do not all fit; cut the list with PicturesThatFit first.
void WriteBase(const QString& path, const std::vector<PackedPicture>& pictures)
{
    RecordVector records;
    AddRecords(pictures, records);
    SaveRecords(path, records, int(pictures.size()));
}

void WriteBmp24(const QString& path, int width, int height)
{
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 and takes 16. The 64-bit
    // type keeps large sizes from overflowing an int.
    const qint64 rowBytes = (qint64(width) * 3 + 3) / 4 * 4;
    const qint64 pixelBytes = rowBytes * height;
    QByteArray header;
    header.append("BM");
    PutU32(header, quint32(54 + pixelBytes));
    PutU32(header, 0);
    PutU32(header, 54); // pixels start behind the two headers
    PutU32(header, 40);
    PutU32(header, quint32(width));
    PutU32(header, quint32(height)); // positive: rows from the bottom
    PutU16(header, 1);
    PutU16(header, 24);
    PutU32(header, 0); // no compression
    PutU32(header, quint32(pixelBytes));
    PutU32(header, 2835);
    PutU32(header, 2835);
    PutU32(header, 0);
    PutU32(header, 0);

    QFile file(path);
    Require(file.open(QIODevice::WriteOnly), "cannot create the BMP input");
    Require(file.write(header) == header.size(), "cannot write the BMP input");
    // One buffer serves every row, so the whole picture is never held in memory; its padding bytes
    // stay zero.
    QByteArray row(rowBytes, '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb colour = PatternColour(x, height - 1 - y); // rows from the bottom
            // The format stores blue first.
            row[3 * x] = char(qBlue(colour));
            row[3 * x + 1] = char(qGreen(colour));
            row[3 * x + 2] = char(qRed(colour));
        }
        Require(file.write(row) == row.size(), "cannot write the BMP input");
    }
}

QImage ColourfulImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    Require(!image.isNull(), "no memory for a picture input");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, PatternColour(x, y));
    return image;
}

void ReadWithQt(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        // A new reader each time, so that every iteration opens and decodes the file from its
        // start.
        QImageReader reader(path);
        const QImage image = reader.read();
        if (image.isNull()) {
            state.SkipWithError("the picture did not read");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
