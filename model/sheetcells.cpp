/*
 * Reads the cells of a picture sheet into packed pictures of two bits a pixel. The constructor
 * brings the sheet to an 8-bit or 32-bit format and works out the grid's fit, the scale and the
 * palette tables, which the const methods then only read. Each cell is first tried as an exact
 * picture, whose pixels are squares of one grey level; if that fails, it is tested for being a
 * single colour and, where wanted, converted.
 */
#include "sheetcells.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The level of an exact grey, fully opaque; -1 for any other colour.
int LevelOfColour(QRgb colour)
{
    // Alpha is settled here, so the mask below can drop it and compare the colour alone.
    if (qAlpha(colour) != 255)
        return -1;
    switch (colour & 0xFFFFFFU) {
    case 0x000000U:
        return 0;
    case 0x808080U:
        return 1;
    case 0xC0C0C0U:
        return 2;
    case 0xFFFFFFU:
        return 3;
    default:
        return -1;
    }
}

// An 8-bit sheet's pixels through its palette's tables.
struct IndexedPixels {
    const uchar* bits;
    qsizetype stride;
    // Signed, since -1 marks an entry that is none of the four greys.
    const signed char* levels;
    // For each index, the lowest index with the same colour, so that comparing these numbers
    // compares colours.
    const uchar* sameColour;

    const uchar* Line(int y) const { return bits + stride * y; }
    int Level(const uchar* line, int x) const { return levels[line[x]]; }
    unsigned Colour(const uchar* line, int x) const { return sameColour[line[x]]; }
};

// A 32-bit sheet's pixels; every fully transparent pixel the same colour.
struct RgbPixels {
    const uchar* bits;
    qsizetype stride;

    // The stride counts bytes, so it is applied before the cast to 32-bit pixels.
    const QRgb* Line(int y) const { return reinterpret_cast<const QRgb*>(bits + stride * y); }
    static int Level(const QRgb* line, int x) { return LevelOfColour(line[x]); }
    // 0 cannot clash with a visible pixel, whose alpha bits are not all zero.
    static unsigned Colour(const QRgb* line, int x) { return qAlpha(line[x]) == 0 ? 0U : line[x]; }
};

// Whether every pixel of a picture is the same level: every byte four times
// one level.
bool AllOneLevel(const PackedPicture& picture)
{
    const std::uint8_t first = picture[0];
    // A level repeated in all four bit pairs gives one of these bytes: level 1 is 01 01 01 01, or
    // 0x55. The first byte must be one of them, and the others must equal it.
    return (first == 0x00 || first == 0x55 || first == 0xAA || first == 0xFF) &&
           std::all_of(picture.begin(), picture.end(),
                       [first](std::uint8_t b) { return b == first; });
}

// Lays image over white where it is not fully opaque.
QImage OverWhite(QImage image)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            const auto blend = [alpha](int c) {
                // Adding 127 rounds to the nearest value. Black at alpha 128 gives (0 + 255 * 127
                // + 127) / 255 = 127; alpha 255 keeps c and alpha 0 gives 255.
                return (c * alpha + 255 * (255 - alpha) + 127) / 255;
            };
            line[x] = qRgb(blend(qRed(line[x])), blend(qGreen(line[x])), blend(qBlue(line[x])));
        }
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

SheetCells::SheetCells(const QImage& sheet, const SheetGrid& grid, const ConvertChoices& choices)
    : mGrid(grid), mChoices(choices)
{
    const QImage::Format format = sheet.format();
    // Only these formats match the two pixel readers, so everything else becomes ARGB32, which
    // keeps transparency.
    mSheet = format == QImage::Format_Indexed8 || format == QImage::Format_ARGB32 ||
                     format == QImage::Format_RGB32
                 ? sheet
                 : sheet.convertToFormat(QImage::Format_ARGB32);
    mFit = FitGrid(mSheet.size(), grid);
    const int scale = grid.cell.width() / kPictureWidth;
    // The division rounds down, so the whole size is compared again. With pictures of 48 x 50, a
    // cell of 96 x 100 has scale 2; one of 100 x 100 also divides to 2 but is not an exact
    // multiple, and its cells are always converted.
    if (scale >= 1 && grid.cell == QSize(kPictureWidth, kPictureHeight) * scale)
        mScale = scale;
    const QList<QRgb> colours = mSheet.colorTable();
    // All 256 entries are filled, so a pixel whose index lies beyond the colour table still finds
    // a value: not exact, and a colour of its own.
    for (int index = 0; index < 256; ++index) {
        const bool known = index < colours.size();
        const int level = known ? LevelOfColour(colours[index]) : -1;
        mIndexLevel[std::size_t(index)] = static_cast<signed char>(level);
        mIndexCode[std::size_t(index)] = level < 0 ? kNotExact : uchar(level);
        mSameColour[std::size_t(index)] = uchar(index);
        for (int earlier = 0; known && earlier < index; ++earlier) {
            const QRgb a = colours[earlier];
            const QRgb b = colours[index];
            // Fully transparent entries count as one colour whatever their red, green and blue. If
            // entries 0 and 2 are both white, entry 2 is recorded as 0.
            if (a == b || (qAlpha(a) == 0 && qAlpha(b) == 0)) {
                mSameColour[std::size_t(index)] = uchar(earlier);
                break;
            }
        }
    }
}

CellPicture SheetCells::Cell(int index, EmptyCells empty) const
{
    const QRect rect = CellRect(mGrid, mFit, index);
    CellPicture cell;
    const bool indexed = mSheet.format() == QImage::Format_Indexed8;
    const IndexedPixels indexedPixels{mSheet.constBits(), mSheet.bytesPerLine(), mIndexLevel.data(),
                                      mSameColour.data()};
    const RgbPixels rgbPixels{mSheet.constBits(), mSheet.bytesPerLine()};
    // The indexed reader is quicker but wants equal indices within a square. ReadExact compares
    // levels, so it still accepts a sheet whose palette holds the same grey twice.
    if (mScale > 0 && (indexed ? ReadExactIndexed(rect.topLeft(), mScale, cell) ||
                                     ReadExact(indexedPixels, rect.topLeft(), mScale, cell)
                               : ReadExact(rgbPixels, rect.topLeft(), mScale, cell))) {
        cell.kind = CellPicture::Kind::Exact;
        cell.empty = AllOneLevel(cell.picture);
        return cell;
    }
    cell.kind = CellPicture::Kind::Converted;
    cell.empty = indexed ? IsEmpty(indexedPixels, rect) : IsEmpty(rgbPixels, rect);
    // An empty cell is converted only on request; otherwise its picture holds no conversion and
    // kind and empty are what count.
    if (!cell.empty || empty == EmptyCells::Convert)
        cell.picture = Converted(rect);
    return cell;
}

// Stops at the first pixel that is not an exact grey or differs from its square. The cell's
// picture may by then be partly written, so it counts only when the result is true.
template <typename Pixels>
bool SheetCells::ReadExact(const Pixels& pixels, QPoint at, int scale, CellPicture& cell) const
{
    constexpr int bytesPerRow = kPictureWidth / 4;
    for (int y = 0; y < kPictureHeight; ++y) {
        const int top = at.y() + y * scale;
        const auto line = pixels.Line(top);
        std::uint8_t* packed = cell.picture.data() + bytesPerRow * y;
        for (int x = 0; x < kPictureWidth; ++x) {
            // At scale 2, picture pixel 5 starts 10 sheet pixels into the cell, and the loop below
            // checks the one at 11 against it.
            const int left = at.x() + x * scale;
            const int level = pixels.Level(line, left);
            if (level < 0)
                return false;
            for (int s = 1; s < scale; ++s)
                if (pixels.Level(line, left + s) != level)
                    return false;
            // The pixel's two bits are cleared first, so nothing left in the byte by an earlier
            // attempt shows through.
            packed[x / 4] =
                std::uint8_t((packed[x / 4] & ~(3 << PackedShift(x))) | (level << PackedShift(x)));
        }
        // The square's other sheet rows must repeat its first.
        for (int s = 1; s < scale; ++s) {
            // The first row's squares are already known to be even across, so equal levels below
            // make the whole square even.
            const auto below = pixels.Line(top + s);
            for (int x = 0; x < kPictureWidth * scale; ++x)
                if (pixels.Level(below, at.x() + x) != pixels.Level(line, at.x() + x))
                    return false;
        }
    }
    return true;
}

bool SheetCells::ReadExactIndexed(QPoint at, int scale, CellPicture& cell) const
{
    constexpr int bytesPerRow = kPictureWidth / 4;
    const qsizetype stride = mSheet.bytesPerLine();
    const int width = kPictureWidth * scale;
    const uchar* const code = mIndexCode.data();
    for (int y = 0; y < kPictureHeight; ++y) {
        const uchar* line = mSheet.constBits() + stride * (at.y() + y * scale) + at.x();
        std::uint8_t* packed = cell.picture.data() + bytesPerRow * y;
        uchar notExact = 0;
        for (int b = 0; b < bytesPerRow; ++b) {
            // Byte b covers four picture pixels. At scale 2, byte 1 starts at offset 8 and takes
            // the sheet pixels at 8, 10, 12 and 14.
            const uchar* four = line + 4 * b * scale;
            const uchar c0 = code[four[0]];
            const uchar c1 = code[four[scale]];
            const uchar c2 = code[four[2 * scale]];
            const uchar c3 = code[four[3 * scale]];
            notExact |= c0 | c1 | c2 | c3;
            // The first pixel takes the highest bits: levels 3, 0, 1, 2 give 0xC6. A code that is
            // not exact may spoil the byte, but the check after the row then refuses the cell.
            packed[b] = uchar(c0 << 6 | c1 << 4 | c2 << 2 | c3);
        }
        if (notExact & kNotExact)
            return false;
        // Each pixel repeated across its square, and the row down it.
        for (int x = 0; x < width && scale > 1; x += scale)
            if (std::count(line + x, line + x + scale, line[x]) != scale)
                return false;
        // Compares raw indices, and only over the cell's own width, as the rest of the line
        // belongs to other parts of the sheet.
        for (int s = 1; s < scale; ++s)
            if (std::memcmp(line + stride * s, line, std::size_t(width)) != 0)
                return false;
    }
    return true;
}

template <typename Pixels> bool SheetCells::IsEmpty(const Pixels& pixels, const QRect& rect) const
{
    // Any single colour counts as empty, not just a grey; the first pixel sets what the others
    // must match.
    const unsigned first = pixels.Colour(pixels.Line(rect.top()), rect.left());
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const auto line = pixels.Line(y);
        // QRect's right() and bottom() are the last column and row inside it, hence <=.
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (pixels.Colour(line, x) != first)
                return false;
    }
    return true;
}

PackedPicture SheetCells::Converted(const QRect& rect) const
{
    const QImage cell = mSheet.copy(rect);
    // A null copy is reported as lack of memory, as is a conversion without a result, so a caller
    // never receives a made-up picture.
    if (cell.isNull())
        throw std::bad_alloc();
    const std::optional<PackedPicture> picture = ConvertPicture(OverWhite(cell), mChoices);
    if (!picture)
        throw std::bad_alloc();
    return *picture;
}
