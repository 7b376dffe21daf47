/*
 * Packs the pictures of chosen records into one indexed image and saves it as a PNG file.
 * MakeSheetImage trims the layout to the number of records, has CheckedSize refuse what cannot be
 * drawn, then fills a blank sheet cell by cell and attaches the labels last. The trimmed layout
 * serves for the size, the cell positions and the labels alike, so the three agree. Failures come
 * back as an empty result, with the text in reason where the caller passed one.
 */
#include "sheetexport.h"

#include "displaytext.h"
#include "pictureexport.h"
#include "picturefile.h"

#include <array>
#include <cstring>
#include <new>

namespace {

// Progress is told after every so many cells: often enough for a bar to
// move smoothly, seldom enough to cost nothing.
constexpr int kProgressStep = 64;

// The levels of the four pixels a packed byte holds, leftmost first, for
// every byte value.
using FourLevels = std::array<uchar, 4>;
constexpr std::array<FourLevels, 256> MakeLevelTable()
{
    std::array<FourLevels, 256> table{};
    // Each pixel is two bits, so masking with 3 leaves a level from 0 to 3; byte 255 gives 3, 3,
    // 3, 3. PackedShift decides which bits belong to pixel n.
    for (int byte = 0; byte < 256; ++byte)
        for (int n = 0; n < 4; ++n)
            table[std::size_t(byte)][std::size_t(n)] = uchar((byte >> PackedShift(n)) & 3);
    return table;
}
constexpr std::array<FourLevels, 256> kLevelTable = MakeLevelTable();

// A sheet that is all gap, so that drawing only has to touch the cells. The greys are appended in
// level order, which makes a level usable as a pixel value without translation. Null when the
// image cannot be allocated.
QImage EmptySheet(QSize size)
{
    QImage sheet(size, QImage::Format_Indexed8);
    if (sheet.isNull())
        return sheet;
    QList<QRgb> colours;
    for (int level = 0; level < 4; ++level)
        colours.append(ToQRgb(GreyLevelColour(level)));
    // Has to be the fifth entry, since its position is what kSheetGapIndex (4) refers to.
    colours.append(qRgba(0, 0, 0, 0));
    sheet.setColorTable(colours);
    sheet.fill(kSheetGapIndex);
    // 96 dots an inch, as the single pictures: the file is the same whatever
    // the screen.
    constexpr int kDotsPerMeter = 3780;
    // 96 dots / 0.0254 m is 3779.5, rounded to 3780.
    sheet.setDotsPerMeterX(kDotsPerMeter);
    sheet.setDotsPerMeterY(kDotsPerMeter);
    return sheet;
}

// Draws picture with its top-left corner at (left, top) of the sheet's
// bits, each pixel a scale x scale square: one picture row is laid out once
// and copied into its scale sheet rows.
void DrawCell(uchar* bits, qsizetype stride, int left, int top, const PackedPicture& picture,
              int scale)
{
    // Sized for the largest scale, so a greater one would write past its end; CheckedSize has
    // turned down invalid layouts before any cell is drawn.
    std::array<uchar, kPictureWidth * kMaxSheetScale> line{};
    constexpr int bytesPerRow = kPictureWidth / 4;
    for (int y = 0; y < kPictureHeight; ++y) {
        const std::uint8_t* packed = picture.data() + bytesPerRow * y;
        uchar* out = line.data();
        for (int b = 0; b < bytesPerRow; ++b)
            for (const uchar level : kLevelTable[packed[b]])
                for (int s = 0; s < scale; ++s)
                    *out++ = level;
        // Picture row y fills sheet rows top + y * scale onwards: at scale 3, row 2 goes to top +
        // 6, 7 and 8. The offset is worked out in qsizetype because a large sheet's byte count can
        // exceed an int.
        for (int s = 0; s < scale; ++s)
            std::memcpy(bits + stride * (qsizetype(top) + qsizetype(y) * scale + s) + left,
                        line.data(), std::size_t(kPictureWidth) * std::size_t(scale));
    }
}

// Labels follow the order of rows, the order DrawCells draws in, so label n describes cell n.
SheetLabels LabelsOf(const RecordSource& records, const std::vector<int>& rows,
                     const SheetLayout& layout)
{
    SheetLabels labels{layout, {}};
    labels.cells.reserve(rows.size());
    for (const int row : rows)
        labels.cells.push_back({row, records.Record(row).ID});
    return labels;
}

// Returns false in every case, so a caller can fail in one statement; reason may be null.
bool Fail(QString* reason, const QString& why)
{
    if (reason)
        *reason = why;
    return false;
}

// The sheet's size for count cells, or why there is none.
std::optional<QSize> CheckedSize(const SheetLayout& layout, int count, QString* reason)
{
    if (count <= 0) {
        Fail(reason, QStringLiteral("there are no records to put on a sheet"));
        return std::nullopt;
    }
    if (!LayoutValid(layout)) {
        Fail(reason, QStringLiteral("the scale must be 1 to %1, and spacing and margin not "
                                    "below 0")
                         .arg(kMaxSheetScale));
        return std::nullopt;
    }
    // An invalid size has no numbers worth showing, hence the two messages below.
    const QSize size = SheetSize(layout, count);
    if (!WithinPictureLimit(size)) {
        Fail(reason, size.isValid()
                         ? QStringLiteral("the sheet would be %1 x %2 pixels, larger than a "
                                          "picture that can be read back")
                               .arg(Grouped(size.width()), Grouped(size.height()))
                         : QStringLiteral("the sheet would be larger than a picture can be"));
        return std::nullopt;
    }
    return size;
}

bool DrawCells(QImage& sheet, const RecordSource& records, const std::vector<int>& rows,
               const SheetLayout& layout, const SheetProgress& progress)
{
    const int count = int(rows.size());
    const SheetGrid grid = GridOf(layout);
    const GridFit fit = ExportFit(layout, count);
    // Fetched once before the loop, as bits() detaches the image from any copy sharing its pixels.
    uchar* const bits = sheet.bits();
    const qsizetype stride = sheet.bytesPerLine();
    for (int cell = 0; cell < count; ++cell) {
        // Asked before cells 0, 64, 128 and so on, and once more after the last cell, where a
        // refusal still cancels the sheet.
        if (progress && cell % kProgressStep == 0 && !progress(cell, count))
            return false;
        const QRect rect = CellRect(grid, fit, cell);
        DrawCell(bits, stride, rect.left(), rect.top(),
                 records.Record(rows[std::size_t(cell)]).PicData, layout.scale);
    }
    return !progress || progress(count, count);
}

} // namespace

std::optional<QImage> MakeSheetImage(const RecordSource& records, const std::vector<int>& rows,
                                     const SheetLayout& layout, QString* reason,
                                     const SheetProgress& progress)
{
    const SheetLayout trimmed = TrimmedLayout(layout, int(rows.size()));
    const std::optional<QSize> size = CheckedSize(trimmed, int(rows.size()), reason);
    if (!size)
        return std::nullopt;
    // QImage reports a failed allocation as a null image, while the containers throw, so both ways
    // of running out of memory are handled.
    try {
        QImage sheet = EmptySheet(*size);
        if (sheet.isNull()) {
            Fail(reason, QStringLiteral("there is not enough memory for the sheet"));
            return std::nullopt;
        }
        if (!DrawCells(sheet, records, rows, trimmed, progress)) {
            Fail(reason, QStringLiteral("cancelled"));
            return std::nullopt;
        }
        SetSheetLabels(sheet, LabelsOf(records, rows, trimmed));
        return sheet;
    } catch (const std::bad_alloc&) {
        Fail(reason, QStringLiteral("there is not enough memory for the sheet"));
        return std::nullopt;
    }
}

bool WriteSheetFile(const QImage& sheet, const QString& path, QString* error)
{
    return WriteImageFile(sheet, path, "png", error);
}
