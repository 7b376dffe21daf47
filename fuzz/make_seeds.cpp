// Writes a small seed corpus for every fuzz target into the folder given as
// the only argument, one subfolder per target. The seeds are made here from
// the library itself so that none has to be kept as a binary file.
#include "basefile.h"
#include "bmpbytes.h"
#include "oldbase.h"
#include "pictureblock.h"
#include "rawblock.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <cstdio>
#include <random>

namespace {

// The first randomBytes bytes are the low bytes of successive generator draws, and the others hold
// rest. A fixed seed gives the same picture on every run, so the corpus can be made again
// unchanged. The index is not checked, so randomBytes must stay within 0 to kPackedSize.
PackedPicture Picture(int randomBytes, unsigned seed, std::uint8_t rest = 0)
{
    std::mt19937 random(seed);
    PackedPicture picture;
    picture.fill(rest);
    for (int i = 0; i < randomBytes; ++i)
        picture[std::size_t(i)] = std::uint8_t(random());
    return picture;
}

// Writes the seed files and remembers failure: once one Put has failed, mOk stays false, while
// later seeds are still written. That lets the seed functions ignore what Put returns and leave
// the verdict to main.
class Seeds {
public:
    explicit Seeds(const QString& folder) : mFolder(folder) {}
    bool Put(const QString& target, const QString& name, const QByteArray& bytes)
    {
        // A folder that cannot be made needs no check here, because opening the file then fails
        // and is reported below.
        QDir().mkpath(mFolder + '/' + target);
        QFile file(mFolder + '/' + target + '/' + name);
        const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        if (!ok)
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        mOk = mOk && ok;
        return ok;
    }
    bool Ok() const { return mOk; }

private:
    QString mFolder;
    bool mOk = true;
};

// Takes ids by value because SaveBase tidies the list it is given in place, and the caller uses
// its own list again. Record i gets ID 7 * i, so three pictures have the IDs 0, 7 and 14. A failed
// save gives an empty array.
QByteArray SavedBase(const std::vector<PackedPicture>& pictures, BlockList ids)
{
    RecordVector records;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        auto record = std::make_unique<TQLRecord>();
        record->ID = std::uint16_t(i * 7);
        record->PicData = pictures[i];
        UnpackPicture(record->PicData, *record);
        records.Append(std::move(record));
    }
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    if (!SaveBase(out, records, ids))
        return {};
    return bytes;
}

QByteArray Block(const PackedPicture& picture)
{
    return RawBlock(QByteArray(reinterpret_cast<const char*>(picture.data()), kPackedSize));
}

void BaseSeeds(Seeds& seeds)
{
    // Unsorted, with repeats and zeros, so that saving has something to tidy: the stored list
    // becomes 1, 3, 5, 7 and then six zeros.
    const BlockList ids = {5, 0, 3, 5, 0, 7, 3, 0, 0, 1};
    const QByteArray base =
        SavedBase({Picture(600, 1), Picture(0, 2, 0x1B), Picture(120, 3, 0xFF)}, ids);
    seeds.Put("loadbase", "header-only", SavedBase({}, ids));
    seeds.Put("loadbase", "three-records", base);
    // Three bytes are too few for a length word and an ID, so the walk ends there with bytes left
    // over.
    seeds.Put("loadbase", "bytes-left-over", base + QByteArray(3, '\x01'));
    seeds.Put("loadbase", "runs-past-end", base.left(base.size() - 5));
    QByteArray badLength = base;
    badLength[24] = '\xFF';
    badLength[25] = '\xFF';
    seeds.Put("loadbase", "bad-length", badLength);
    QByteArray badBlock = base;
    // The first record starts at byte 24 with its length word and ID, so byte 28 is the first of
    // its compressed block. The length stays as it was and only the block is damaged.
    badBlock[28] = '\x7F';
    seeds.Put("loadbase", "bad-block", badBlock);
    // Long enough for the magic and the 14-byte minimum, but short of the 24 bytes that hold the
    // whole block list.
    seeds.Put("loadbase", "short", base.left(18));

    for (int size : {int(kOldBaseSize), int(kOldBaseWithBlockListSize)}) {
        QByteArray old(size, '\0');
        old[6] = 3;  // slot 3
        old[14] = 7; // slot 7
        // The pictures follow the ID table from byte 50, 600 bytes a slot, so slot 3 starts at
        // 1850. Slot 7 has an ID but keeps an all-zero picture.
        for (int i = 0; i < 600; ++i)
            old[50 + 600 * 3 + i] = char(i);
        seeds.Put("oldbase", QStringLiteral("old-%1").arg(size), old);
    }
    seeds.Put("oldbase", "compressed-base", base);
}

void BlockSeeds(Seeds& seeds)
{
    seeds.Put("decompress", "random", Block(Picture(600, 4)));
    seeds.Put("decompress", "uniform", Block(Picture(0, 5, 0xAA)));
    seeds.Put("decompress", "short-stream", RawBlock(QByteArray(300, 'q')));
    seeds.Put("decompress", "long-stream", RawBlock(QByteArray(700, 'q')));
    // The length is given because the data contains zero bytes, at which a plain C string would
    // end.
    seeds.Put("decompress", "end-marker-only", QByteArray("\x11\0\0", 3));

    // Round trip input: ten IDs, then [ID][count][count picture bytes].
    QByteArray few;
    for (int id : {9, 9, 0, 4, 0, 65535, 1, 0, 0, 2})
        PutLE(few, std::uint32_t(id), 2);
    // Gives ID 0 with no picture bytes, ID 100 with 40 and ID 200 with 80; Decode leaves the rest
    // of each picture zero.
    for (int r = 0; r < 3; ++r) {
        PutLE(few, std::uint32_t(r * 100), 2);
        PutLE(few, std::uint32_t(40 * r), 2);
        few.append(QByteArray(40 * r, char('a' + r)));
    }
    seeds.Put("roundtrip", "few", few);
    // Enough badly compressing pictures to reach the size limit.
    QByteArray full(20, '\0');
    std::mt19937 random(6);
    // At 600 random bytes plus four for length and ID, 108 records take 65,232 bytes, or 65,256
    // with the header. Three bytes of growth in each block are then enough to pass 65,536. The
    // count must also stay within the 256 records that Decode accepts.
    for (int r = 0; r < 108; ++r) {
        PutLE(full, std::uint32_t(r), 2);
        PutLE(full, 600, 2);
        for (int i = 0; i < 600; ++i)
            full.append(char(random()));
    }
    seeds.Put("roundtrip", "to-the-limit", full);
}

// Painted in ARGB32 and converted afterwards, because setPixel on an indexed image expects a
// palette index, not a colour. At 16 x 12 every channel stays in range: red ends at 240, green at
// 220, blue at 208 and alpha at 135.
QImage SampleImage(QImage::Format format)
{
    QImage image(16, 12, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 16, y * 20, (x + y) * 8, 255 - x * 8));
    return image.convertToFormat(format);
}

QByteArray Written(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, format);
    return writer.write(image) ? bytes : QByteArray();
}

void PictureSeeds(Seeds& seeds)
{
    const std::pair<QImage::Format, const char*> bmps[] = {
        {QImage::Format_Mono, "mono"},
        {QImage::Format_Indexed8, "indexed8"},
        {QImage::Format_RGB32, "rgb32"},
        {QImage::Format_ARGB32, "argb32"},
    };
    for (const auto& [format, name] : bmps) {
        const QByteArray bmp = Written(SampleImage(format), "bmp");
        seeds.Put("picture", QStringLiteral("bmp-%1").arg(name), bmp);
        seeds.Put("picture", QStringLiteral("bmp-%1-cut").arg(name), bmp.left(bmp.size() * 2 / 3));
    }
    // Run-length and bit-field bitmaps, which no writer here makes.
    const QList<QRgb> grey = {qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(192, 192, 192),
                              qRgb(255, 255, 255)};
    seeds.Put("picture", "bmp-rle8",
              BmpFile({8, 4, 8, 1, grey, {}},
                      QByteArray("\x08\x01\x04\x02\x00\x00\x02\x03\x00\x01", 10)));
    seeds.Put("picture", "bmp-rle4",
              BmpFile({8, 4, 4, 2, grey, {}}, QByteArray("\x08\x12\x00\x00\x04\x33\x00\x01", 8)));
    seeds.Put("picture", "bmp-16-bitfields",
              BmpFile({4, 2, 16, 3, {}, {0xF800, 0x07E0, 0x001F}}, QByteArray(16, '\x5A')));
    // The negative height marks rows stored from the top down. Two 24-bit pixels take 6 bytes,
    // padded to 8, hence 16 bytes for two rows.
    seeds.Put("picture", "bmp-top-down", BmpFile({2, -2, 24, 0, {}, {}}, QByteArray(16, '\x7F')));
    // Bitmaps cut short inside their pixels, one for each way the bitmap
    // reader lays out rows: the reader stops there and leaves the rest unwritten.
    const QByteArray row24(48, '\xFF');
    // Five whole rows, then 20 bytes of the sixth: six pixels and two bytes of the seventh, so the
    // cut falls inside a pixel.
    seeds.Put("picture", "bmp-top-down-cut",
              BmpFile({16, -16, 24, 0, {}, {}}, row24.repeated(5) + row24.left(20)));
    seeds.Put("picture", "bmp-16-cut",
              BmpFile({16, 16, 16, 0, {}, {}}, QByteArray(32 * 5 + 7, '\x7F')));
    seeds.Put(
        "picture", "bmp-32-bitfields-cut",
        BmpFile({16, 16, 32, 3, {}, {0xFF0000, 0xFF00, 0xFF}}, QByteArray(64 * 5 + 9, '\x7F')));
    seeds.Put("picture", "bmp-4-cut",
              BmpFile({16, 16, 4, 0, grey, {}}, QByteArray(8 * 5 + 3, '\x12')));
    seeds.Put("picture", "bmp-1-cut",
              BmpFile({16, 16, 1, 0, grey, {}}, QByteArray(4 * 5 + 1, '\x5A')));
    seeds.Put("picture", "bmp-rle8-delta-cut",
              BmpFile({16, 16, 8, 1, grey, {}},
                      QByteArray("\x10\x01\x00\x00\x00\x02\x03\x02\x04\x02", 10)));

    // A bitmap wider than the picture and of odd sizes, whose last three bytes
    // choose the conversion (brightness, contrast, then scale, levels, fit and
    // invert in bits): averaged, with every levels and fit choice.
    const QByteArray wide = Written(SampleImage(QImage::Format_RGB32).scaled(100, 37), "bmp");
    for (int levels = 0; levels < 3; ++levels)
        for (int fit = 0; fit < 3; ++fit) {
            // ChoicesFrom reads from the end: kinds, contrast, brightness. It takes levels as a
            // remainder of all the bits above the first, so fit counts there too: levels 2 with
            // fit 1 gives 13, read as levels 6 % 3 = 0 and fit 1. The nine seeds still cover all
            // nine pairs.
            const char tail[] = {char(130), char(70), char(1 | levels << 1 | fit << 3)};
            seeds.Put("picture", QStringLiteral("bmp-choices-%1-%2").arg(levels).arg(fit),
                      wide + QByteArray(tail, 3));
        }

    for (const char* format : {"png", "jpg", "ico", "ppm", "pgm", "pbm", "xbm", "xpm"}) {
        const QByteArray bytes = Written(SampleImage(QImage::Format_RGB32), format);
        // A format this Qt has no writer for gives no seed and does not count as a failure.
        if (bytes.isEmpty())
            continue;
        seeds.Put("picture", QString::fromLatin1(format), bytes);
        seeds.Put("picture", QStringLiteral("%1-cut").arg(format), bytes.left(bytes.size() / 2));
    }
    // A 2 x 2 GIF with a two-colour table, written out by hand.
    seeds.Put("picture", "gif",
              Literal("GIF89a\x02\x00\x02\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF"
                      "\x2C\x00\x00\x00\x00\x02\x00\x02\x00\x00\x02\x03\x84\x1D\x05\x00\x3B"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    Seeds seeds(QString::fromLocal8Bit(argv[1]));
    BaseSeeds(seeds);
    BlockSeeds(seeds);
    PictureSeeds(seeds);
    // The exit status is 1 if any seed could not be written, and 2 above for wrong usage.
    return seeds.Ok() ? 0 : 1;
}
