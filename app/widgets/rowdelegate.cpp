#include "rowdelegate.h"

#include "picturepainting.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

RowCanvas::RowCanvas(QPainter& painter, const QFont& font, QColor brush, QColor fontColor)
    : mPainter(painter), mFont(font), mBrush(brush), mFontColor(fontColor)
{
}

namespace {

// The colour of the limit: its line, and the hatching.
QColor LimitColour()
{
    return {176, 32, 32};
}

// The hatching as a brush of a ready-made tile of whole repeats of its 8 x 8
// pattern: the same pixels, laid from the same origin, as the pattern brush,
// which the painter would colour into a tile anew for every fill, the
// costliest part of drawing a row left out.
const QBrush& HatchBrush()
{
    static const QBrush brush = [] {
        QColor hatch = LimitColour();
        hatch.setAlpha(150);
        QImage tile(256, 64, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        QPainter painter(&tile);
        painter.fillRect(tile.rect(), QBrush(hatch, Qt::BDiagPattern));
        painter.end();
        return QBrush(tile);
    }();
    return brush;
}

// Veils and hatches what rect shows.
void VeilAndHatch(QPainter& painter, const QRect& rect)
{
    painter.fillRect(rect, QColor(255, 255, 255, 110));
    painter.fillRect(rect, HatchBrush());
}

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

// Where a veiled picture or text cell lies against the hatching, and at what
// screen scale: what, besides the content, decides its pixels.
struct VeilPlace {
    int phaseX = 0;
    int phaseY = 0;
    int scale = 1;
    bool operator==(const VeilPlace&) const = default;
};

// The place of rect as painter would draw it, or nothing where a veiled copy
// made beforehand could not be laid one to one on the device pixels: a scale
// that is no whole number, a rotation, or a brush origin moved.
std::optional<VeilPlace> PlaceOf(const QPainter& painter, const QRect& rect)
{
    const QTransform toDevice = painter.deviceTransform();
    const qreal scale = toDevice.m11();
    if (toDevice.type() > QTransform::TxScale || scale != toDevice.m22() || scale < 1 ||
        scale != std::floor(scale) || !painter.brushOrigin().isNull())
        return std::nullopt;
    // The hatching repeats every 8 logical pixels from the viewport's origin.
    const auto phase = [](int at) { return ((at % 8) + 8) % 8; };
    return VeilPlace{phase(rect.left()), phase(rect.top()), int(scale)};
}

// The format of the device painter draws on: a copy drawn in it blends
// and antialiases text as the device itself does.
QImage::Format DeviceFormat(const QPainter& painter)
{
    const QPaintDevice* device =
        painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
    if (device && device->devType() == QInternal::Image)
        return static_cast<const QImage*>(device)->format();
    return QImage::Format_RGB32;
}

// rect drawn by draw and then veiled and hatched, as a copy of its device
// pixels made once: painted through the same steps, at the same scale and
// against the hatching at the same place, so that laid at rect it gives the
// very pixels drawing it there would.
QImage VeiledCopy(const QPainter& painter, const QRect& rect, int scale,
                  const std::function<void(QPainter&)>& draw)
{
    QImage copy(rect.size() * scale, DeviceFormat(painter));
    copy.setDevicePixelRatio(scale);
    copy.fill(Qt::transparent);
    QPainter veiled(&copy);
    veiled.setRenderHints(painter.renderHints());
    veiled.translate(-rect.topLeft());
    draw(veiled);
    VeilAndHatch(veiled, rect);
    return copy;
}

// Veiled copies made last, most recently used first: a screenful of rows
// left out, their pictures and IDs, and some to spare for the rows that
// scroll in and out.
template <typename Key> class VeiledCopies {
public:
    const QImage* Find(const Key& key)
    {
        const auto found = std::find_if(mCopies.begin(), mCopies.end(),
                                        [&key](const auto& copy) { return copy.first == key; });
        if (found == mCopies.end())
            return nullptr;
        std::rotate(mCopies.begin(), found, found + 1);
        return &mCopies.front().second;
    }
    const QImage& Add(Key key, QImage copy)
    {
        if (mCopies.size() == kKept)
            mCopies.pop_back();
        mCopies.emplace_front(std::move(key), std::move(copy));
        return mCopies.front().second;
    }

private:
    static constexpr std::size_t kKept = 48;
    std::deque<std::pair<Key, QImage>> mCopies;
};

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
    static VeiledCopies<VeiledPicture> copies;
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
    static VeiledCopies<VeiledText> copies;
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
    if (!firstNotSaved)
        return;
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
