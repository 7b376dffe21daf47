#include "rowdelegate.h"

#include "picturepainting.h"
#include "veiledcopy.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

RowCanvas::RowCanvas(QPainter& painter, const QFont& font, QColor brush, QColor fontColor)
    : mPainter(painter), mFont(font), mBrush(brush), mFontColor(fontColor)
{
}

namespace {

// A screenful of rows left out, their pictures and IDs, and some to spare
// for the rows that scroll in and out.
constexpr std::size_t kKeptCopies = 48;

// The background of a row left out on a brush of colour: a tile of whole
// repeats of the hatching's 8 x 8 pattern, filled with the colour and veiled
// and hatched as VeilAndHatch does it on a row, so that laid from the same
// origin it gives the very same pixels. The last few colours are kept.
QBrush NotSavedBackground(QColor colour)
{
    static std::vector<std::pair<QRgb, QBrush>> known;
    for (const auto& [rgb, brush] : known)
        if (rgb == colour.rgba())
            return brush;
    QImage tile(256, 64, QImage::Format_RGB32); // opaque, so that it is laid as it is
    tile.fill(colour);
    QPainter painter(&tile);
    VeilAndHatch(painter, tile.rect());
    painter.end();
    if (known.size() == 4)
        known.erase(known.begin());
    known.emplace_back(colour.rgba(), QBrush(tile));
    return known.back().second;
}

// A picture told apart from others by a fingerprint of its bytes first and
// then by the bytes themselves: pictures of a base may differ in a pixel or
// two, and QImage's own comparison reads them a pixel at a time.
struct PictureBytes {
    explicit PictureBytes(QImage image)
        : picture(std::move(image)),
          hash(qHashBits(picture.constBits(), std::size_t(picture.sizeInBytes()), 0))
    {
    }
    bool operator==(const PictureBytes& other) const
    {
        return hash == other.hash && picture.size() == other.picture.size() &&
               picture.format() == other.picture.format() &&
               picture.bytesPerLine() == other.picture.bytesPerLine() &&
               picture.colorTable() == other.picture.colorTable() &&
               std::memcmp(picture.constBits(), other.picture.constBits(),
                           std::size_t(picture.sizeInBytes())) == 0;
    }

    QImage picture;
    std::size_t hash;
};

struct VeiledPicture {
    PictureBytes picture;
    VeilPlace place;
    bool operator==(const VeiledPicture&) const = default;
};

struct VeiledText {
    QString text;
    QFont font;
    QRgb brush = 0;
    QRgb colour = 0;
    VeilPlace place;
    bool operator==(const VeiledText&) const = default;
};

} // namespace

void RowCanvas::FillRect(const QRect& rect)
{
    // Only an opaque brush covers what was under the row, as the tile does.
    if (mNotSaved && mBrush.alpha() == 255) {
        mPainter.fillRect(rect, NotSavedBackground(mBrush));
        return;
    }
    mPainter.fillRect(rect, mBrush);
    if (mNotSaved)
        VeilAndHatch(mPainter, rect);
}

void RowCanvas::Draw(int x, int y, const QImage& image)
{
    const QRect rect(QPoint(x, y), image.size());
    // Only an opaque picture covers what was under it, as its copy does.
    const std::optional<VeilPlace> place =
        mNotSaved && !image.hasAlphaChannel() ? PlaceOf(mPainter, rect) : std::nullopt;
    if (!place) {
        DrawPicture(mPainter, rect, image);
        if (mNotSaved)
            VeilAndHatch(mPainter, rect);
        return;
    }
    static VeiledCopies<VeiledPicture> copies(kKeptCopies);
    VeiledPicture key{PictureBytes(image), *place};
    const QImage* copy = copies.Find(key);
    if (!copy)
        copy = &copies.Add(std::move(key),
                           VeiledCopy(mPainter, rect, place->scale, [&](QPainter& painter) {
                               DrawPicture(painter, rect, image);
                           }));
    mPainter.drawImage(rect.topLeft(), *copy);
}

void RowCanvas::TextOut(int x, int y, const QString& text)
{
    const QFontMetrics metrics(mFont);
    const QRect cell(x, y, metrics.horizontalAdvance(text), metrics.height());
    const auto write = [&](QPainter& painter) {
        painter.fillRect(cell, mBrush);
        painter.setFont(mFont);
        painter.setPen(mFontColor);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    };
    // Only text on an opaque brush covers what was under it, as its copy does.
    const std::optional<VeilPlace> place =
        mNotSaved && mBrush.alpha() == 255 ? PlaceOf(mPainter, cell) : std::nullopt;
    if (!place) {
        write(mPainter);
        if (mNotSaved)
            VeilAndHatch(mPainter, cell);
        return;
    }
    static VeiledCopies<VeiledText> copies(kKeptCopies);
    VeiledText key{text, mFont, mBrush.rgba(), mFontColor.rgba(), *place};
    const QImage* copy = copies.Find(key);
    if (!copy)
        copy = &copies.Add(std::move(key), VeiledCopy(mPainter, cell, place->scale, write));
    mPainter.drawImage(cell.topLeft(), *copy);
}

void RowCanvas::MarkLimit(const QRect& rect)
{
    mPainter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 2), LimitColour());
}

void PaintNotSaved(QPainter& painter, const QRect& rect, bool firstNotSaved, Qt::Edge limitEdge)
{
    VeilAndHatch(painter, rect);
    if (firstNotSaved)
        PaintLimit(painter, rect, limitEdge);
}

void PaintLimit(QPainter& painter, const QRect& rect, Qt::Edge limitEdge)
{
    if (limitEdge == Qt::LeftEdge)
        painter.fillRect(QRect(rect.left(), rect.top(), 3, rect.height()), LimitColour());
    else
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 2), LimitColour());
}

OwnerDrawDelegate::OwnerDrawDelegate(int rowHeight, DrawItem drawItem, QObject* parent)
    : QStyledItemDelegate(parent), mRowHeight(rowHeight), mDrawItem(std::move(drawItem))
{
}

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    // The selected row is highlighted whether or not the list has the focus.
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    const QColor brush =
        palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base);
    const QColor fontColor =
        palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);
    painter->save();
    painter->setClipRect(option.rect);
    RowCanvas canvas(*painter, option.font, brush, fontColor);
    mDrawItem(canvas, index.row(), option.rect);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(fontColor, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), mRowHeight};
}
