#include "rowdelegate.h"

#include "picturepainting.h"

#include <QFontMetrics>
#include <QPainter>

RowCanvas::RowCanvas(QPainter& painter, const QFont& font, QColor brush, QColor fontColor)
    : mPainter(painter), mFont(font), mBrush(brush), mFontColor(fontColor)
{
}

void RowCanvas::FillRect(const QRect& rect)
{
    mPainter.fillRect(rect, mBrush);
}

void RowCanvas::Draw(int x, int y, const QImage& image)
{
    DrawPicture(mPainter, QRect(QPoint(x, y), image.size()), image);
}

void RowCanvas::TextOut(int x, int y, const QString& text)
{
    const QFontMetrics metrics(mFont);
    const QRect cell(x, y, metrics.horizontalAdvance(text), metrics.height());
    mPainter.fillRect(cell, mBrush);
    mPainter.setFont(mFont);
    mPainter.setPen(mFontColor);
    mPainter.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void RowCanvas::MarkNotSaved(const QRect& rect, bool firstNotSaved)
{
    PaintNotSaved(mPainter, rect, firstNotSaved);
}

void PaintNotSaved(QPainter& painter, const QRect& rect, bool firstNotSaved, Qt::Edge limitEdge)
{
    const QColor limit(176, 32, 32);
    painter.fillRect(rect, QColor(255, 255, 255, 110));
    QColor hatch = limit;
    hatch.setAlpha(150);
    painter.fillRect(rect, QBrush(hatch, Qt::BDiagPattern));
    if (!firstNotSaved)
        return;
    if (limitEdge == Qt::LeftEdge)
        painter.fillRect(QRect(rect.left(), rect.top(), 3, rect.height()), limit);
    else
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 2), limit);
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
