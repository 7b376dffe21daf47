/*
 * Works out from plain records what a save would write and what the main window should show for
 * them, then compares that with the window's pixels. RecordsOf copies the rows out of a form.
 * LayoutOf and DuplicatedIDsOf derive sizes and counts from such a list without asking the window,
 * though block lengths come from really compressing each picture, and PanelLinesOf turns them into
 * texts. The ShownRowsDiffer, ShownPreviewDiffers and ShownBlockListDiffers checks return an empty
 * string on a match and otherwise words on the first mismatch. The only state kept between calls
 * is the table of block lengths in BlockLengthOf.
 */
#include "plainbase.h"

#include "basebytes.h"
#include "ownerdrawlist.h"
#include "recordpreview.h"
#include "tform1.h"
#include "windowtest.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <map>

namespace {

// LayoutOf compares with >, so a base that measures exactly 65,536 still fits whole.
constexpr qint64 kLimit = 65536;
// Four bytes of signature, then the block IDs at two bytes each, as Header in basebytes.h lays
// them out. A base without records measures just this.
constexpr qint64 kHeader = 24;

// Where the record list draws a row's picture and ID, from the row's corner.
constexpr QPoint kPictureAt(5, 5);
// The picture is 48 pixels wide, a third of the preview's 144, so it ends 12 pixels short of the
// ID.
constexpr QPoint kIDAt(65, 24);
// Where the block list draws an entry's number and ID.
constexpr int kNumberLeft = 5;
constexpr int kEntryLeft = 25;

// Indexed by a pixel's level, from 0 (black) to 3 (white).
const QRgb kGreys[4] = {qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(192, 192, 192),
                        qRgb(255, 255, 255)};

QString Grouped(qint64 number)
{
    // The locale is fixed, so 65536 gives "65,536" whatever the machine's own settings are.
    return QLocale(QLocale::English).toString(number);
}

QColor Colour(const QWidget* widget, QPalette::ColorRole role)
{
    // The Active group is named outright, so the expected colour does not depend on whether the
    // window has the focus.
    return widget->palette().color(QPalette::Active, role);
}

// Text as the lists write it: on its own cell of the brush's colour.
void WriteText(QPainter& painter, const QFont& font, QPoint at, const QString& text, QColor colour,
               QColor brush)
{
    const QFontMetrics metrics(font);
    const QRect cell(at, QSize(metrics.horizontalAdvance(text), metrics.height()));
    painter.fillRect(cell, brush);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

// A row a save would leave out: veiled and hatched in the colour of the limit,
// the first of them with a line two pixels high along its top.
void MarkLeftOut(QPainter& painter, const QRect& rect, bool first)
{
    // The veil is translucent and has to go over a finished row: it pales the picture and ID
    // already there. The hatch follows, and the solid line comes last so that nothing tints it.
    const QColor limit(176, 32, 32);
    painter.fillRect(rect, QColor(255, 255, 255, 110));
    QColor hatch = limit;
    hatch.setAlpha(150);
    painter.fillRect(rect, QBrush(hatch, Qt::BDiagPattern));
    if (first)
        painter.fillRect(QRect(rect.topLeft(), QSize(rect.width(), 2)), limit);
}

QString IDText(int id)
{
    // Pads to three digits but never cuts: 7 gives "007", 1234 gives "1234".
    return QString::asprintf("%03d", id);
}

// The first pixel where image differs from expected inside rect, as words.
QString Difference(const QImage& image, const QImage& expected, const QRect& rect)
{
    // Goes line by line from the top, so the pixel reported is the topmost difference. The rect
    // must lie inside both images; an empty one compares nothing and counts as a match.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("pixel (%1, %2) is #%3, should be #%4")
                    .arg(x)
                    .arg(y)
                    .arg(image.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                    .arg(expected.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    return {};
}

} // namespace

bool SameContent(const PlainRecords& a, const PlainRecords& b)
{
    // Given both ends of both lists, std::equal also returns false when the lengths differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const PlainRecord& x, const PlainRecord& y) { return x.SameContent(y); });
}

PlainRecords RecordsOf(const TForm1& form)
{
    PlainRecords records;
    for (int row = 0; row < form.Records().Count(); ++row)
        records.push_back({form.Records().Record(row).ID, form.Records().Record(row).PicData, 0});
    return records;
}

QString Described(const PlainRecords& records)
{
    QStringList ids;
    for (const PlainRecord& record : records)
        ids << QString::number(record.id);
    return QLatin1Char('[') + ids.join(QLatin1Char(' ')) + QLatin1Char(']');
}

PackedPicture AllWhite()
{
    PackedPicture white;
    white.fill(0xFF);
    return white;
}

int BlockLengthOf(const PackedPicture& picture)
{
    // Keyed by the whole picture, so an entry cannot go stale, and the many layouts worked out in
    // a test compress each distinct picture once.
    static std::map<PackedPicture, int> known;
    const auto found = known.find(picture);
    if (found != known.end())
        return found->second;
    const int length = int(Block(picture).size());
    known.emplace(picture, length);
    return length;
}

// Measures a base up to the end of its last block, less two bytes. A single record with a 96-byte
// block has a length word of 98, so start moves from 24 to 124 and both wanted and used are 122.
PlainLayout LayoutOf(const PlainRecords& records)
{
    PlainLayout layout;
    qint64 start = kHeader; // where the next length word goes
    for (std::size_t row = 0; row < records.size(); ++row) {
        const int lengthWord = 2 + BlockLengthOf(records[row].picture);
        // The sum is what used would become with this row, so used never passes the limit. The
        // first row that does not fit ends the writing: later rows are left out too, even short
        // ones that would have fitted.
        if (layout.leftOut == 0 && start + lengthWord > kLimit) {
            layout.firstLeftOut = int(row);
            layout.leftOut = int(records.size() - row);
            layout.used = layout.written > 0 ? start - 2 : start;
        }
        // Advances for left-out rows as well, since wanted measures the base as if all of it were
        // written.
        start += 2 + lengthWord;
        if (layout.leftOut == 0)
            ++layout.written;
    }
    layout.wanted = records.empty() ? start : start - 2;
    if (layout.leftOut == 0)
        layout.used = layout.wanted;
    return layout;
}

int DuplicatedIDsOf(const PlainRecords& records)
{
    std::map<int, int> uses;
    for (const PlainRecord& record : records)
        ++uses[record.id];
    // Counts IDs, not surplus rows: 7 7 7 9 9 3 gives 2.
    return int(
        std::count_if(uses.begin(), uses.end(), [](const auto& id) { return id.second > 1; }));
}

bool OrderedByID(const PlainRecords& records)
{
    // Equal IDs side by side count as ordered, and so does an empty list.
    return std::is_sorted(records.begin(), records.end(),
                          [](const PlainRecord& a, const PlainRecord& b) { return a.id < b.id; });
}

BlockList Tidied(BlockList blockIDs)
{
    // Zeros and repeats are dropped, the rest sorted and the free places at the end left zero: 5 0
    // 3 5 becomes 3 5 0 0.
    std::vector<std::uint16_t> kept;
    for (const std::uint16_t id : blockIDs)
        if (id != 0 && std::find(kept.begin(), kept.end(), id) == kept.end())
            kept.push_back(id);
    std::sort(kept.begin(), kept.end());
    BlockList tidied{};
    std::copy(kept.begin(), kept.end(), tidied.begin());
    return tidied;
}

QStringList PanelLinesOf(const PlainRecords& records, bool unsaved)
{
    const PlainLayout layout = LayoutOf(records);
    const int count = int(records.size());
    const int duplicated = DuplicatedIDsOf(records);
    const bool over = layout.leftOut > 0;
    // There are five lines whatever the state; one that does not apply is an empty string, so each
    // text keeps its place. When over, wanted exceeds the limit by at least 1.
    return {
        over ? QStringLiteral("Over by %1 bytes").arg(Grouped(layout.wanted - kLimit))
             : Grouped(layout.used) + QStringLiteral(" of 65,536 bytes"),
        count == 1 ? QStringLiteral("1 record") : Grouped(count) + QStringLiteral(" records"),
        over ? QStringLiteral("Left out from row %1").arg(Grouped(layout.firstLeftOut + 1))
             : QString(),
        unsaved ? QStringLiteral("Unsaved changes") : QString(),
        duplicated == 0   ? QString()
        : duplicated == 1 ? QStringLiteral("1 duplicate ID")
                          : Grouped(duplicated) + QStringLiteral(" duplicate IDs"),
    };
}

QImage PictureImageOf(const PackedPicture& picture)
{
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            image.setPixel(x, y, kGreys[LevelAt(picture, x, y)]);
    return image;
}

std::vector<std::pair<int, QRect>> RowsInView(const OwnerDrawList* list)
{
    // A list of rows from top to bottom paints each row as wide as its
    // viewport, whatever width it laid the row out with.
    const QRect view = list->viewport()->rect();
    std::vector<std::pair<int, QRect>> rows;
    for (int row = 0; row < list->Count(); ++row) {
        QRect rect = list->ItemRect(row);
        // setLeft keeps the right edge and so alters the width; setWidth has to come after it.
        rect.setLeft(view.left());
        rect.setWidth(view.width());
        if (!rect.isEmpty() && rect.top() >= view.top() && rect.bottom() <= view.bottom())
            rows.emplace_back(row, rect);
    }
    return rows;
}

QString ShownRowsDiffer(TForm1& form, const PlainRecords& records, int selected)
{
    OwnerDrawList* list = form.LBQuillon;
    // Checked first because the rows in view index into records below.
    if (list->Count() != int(records.size()))
        return QStringLiteral("the list has %1 rows, should have %2")
            .arg(list->Count())
            .arg(records.size());
    const QImage shown = Shown(list);
    // The rows drawn as they should be, each in its place in the viewport, so
    // that the hatching lines up with the viewport as the list's does.
    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.fill(Colour(list, QPalette::Base));
    QPainter painter(&expected);
    // Worked out from the expected records, so a window that marks the wrong rows is caught.
    const int firstLeftOut = LayoutOf(records).firstLeftOut;
    const std::vector<std::pair<int, QRect>> inView = RowsInView(list);
    for (const auto& [row, rect] : inView) {
        const bool highlighted = row == selected;
        const QColor brush = Colour(list, highlighted ? QPalette::Highlight : QPalette::Base);
        const QColor text = Colour(list, highlighted ? QPalette::HighlightedText : QPalette::Text);
        painter.fillRect(rect, brush);
        painter.drawImage(rect.topLeft() + kPictureAt,
                          PictureImageOf(records[std::size_t(row)].picture));
        WriteText(painter, list->font(), rect.topLeft() + kIDAt,
                  IDText(records[std::size_t(row)].id), text, brush);
        // firstLeftOut is negative when every row fits, and then nothing is marked.
        if (firstLeftOut >= 0 && row >= firstLeftOut)
            MarkLeftOut(painter, rect, row == firstLeftOut);
    }
    painter.end();
    // Without this, a list showing no whole row would pass with nothing compared.
    if (inView.empty() && !records.empty())
        return QStringLiteral("no row is wholly in view");
    for (const auto& [row, rect] : inView) {
        // The outermost pixel on each side is not compared. Of the two-pixel line over the first
        // left-out row, the lower half still is.
        const QString difference = Difference(shown, expected, rect.adjusted(1, 1, -1, -1));
        if (!difference.isEmpty())
            return QStringLiteral("row %1 (ID %2%3%4): %5")
                .arg(row)
                .arg(records[std::size_t(row)].id)
                .arg(row == selected ? QStringLiteral(", selected") : QString())
                .arg(firstLeftOut >= 0 && row >= firstLeftOut ? QStringLiteral(", left out")
                                                              : QString())
                .arg(difference);
    }
    return {};
}

QString ShownPreviewDiffers(TForm1& form, const PlainRecords& records, int selected)
{
    QWidget* preview = form.PaintBox1;
    const QImage shown = OnScreen(preview);
    // With nothing selected the expected image takes the preview's own size; with a row selected
    // it is replaced by the enlarged picture, whose size the preview must then match.
    QImage expected(preview->size(), QImage::Format_RGB32);
    if (selected < 0)
        expected.fill(Colour(preview, QPalette::Window));
    else
        expected = ThreeTimesEnlarged(PictureImageOf(records.at(std::size_t(selected)).picture));
    // Difference reads both images at the same coordinates, so the sizes have to agree first.
    if (shown.size() != expected.size())
        return QStringLiteral("the preview is not 144 x 150");
    const QString difference = Difference(shown, expected, shown.rect());
    return difference.isEmpty()
               ? QString()
               : QStringLiteral("the preview of row %1: %2").arg(selected).arg(difference);
}

QString ShownBlockListDiffers(TForm1& form, const BlockList& blockIDs, int selected)
{
    OwnerDrawList* list = form.LBBlockList;
    const QImage shown = Shown(list);
    for (int row = 0; row < kBlockListSize; ++row) {
        const QRect rect = list->ItemRect(row);
        const bool highlighted = row == selected;
        const QColor brush = Colour(list, highlighted ? QPalette::Highlight : QPalette::Base);
        const QColor text = Colour(list, highlighted ? QPalette::HighlightedText : QPalette::Text);
        // The number counts from 1 and has two digits, the ID three: row 0 holding ID 7 shows "01"
        // and "007".
        const std::pair<int, QString> cells[] = {{kNumberLeft, QString::asprintf("%02d", row + 1)},
                                                 {kEntryLeft, IDText(blockIDs[std::size_t(row)])}};
        for (const auto& [left, words] : cells) {
            // The row's top and bottom line are left out: the focus frame
            // crosses them.
            const QImage cell = TextCell(list, words, text, brush);
            // The lower of text and row decides, less the two lines left out: a 15-pixel text in a
            // 13-pixel row is compared over 11 lines, starting at the second line of both.
            const int height = std::min(cell.height(), rect.height()) - 2;
            if (!Holds(shown, cell.copy(0, 1, cell.width(), height),
                       rect.topLeft() + QPoint(left, 1)))
                return QStringLiteral("block-list row %1 does not show %2%3")
                    .arg(row)
                    .arg(words)
                    .arg(highlighted ? QStringLiteral(" selected") : QString());
        }
    }
    return {};
}
