#include "rowdelegate.h"

#include "picturepainting.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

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
    DrawPicture(mPainter, rect, image);
    if (mNotSaved)
        VeilAndHatch(mPainter, rect);
}

void RowCanvas::TextOut(int x, int y, const QString& text)
{
    const QFontMetrics metrics(mFont);
    const QRect cell(x, y, metrics.horizontalAdvance(text), metrics.height());
    mPainter.fillRect(cell, mBrush);
    mPainter.setFont(mFont);
    mPainter.setPen(mFontColor);
    mPainter.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    if (mNotSaved)
        VeilAndHatch(mPainter, cell);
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
