#include "overviewdelegate.h"

#include "displaytext.h"
#include "picturepainting.h"
#include "recordfiltermodel.h"
#include "recordlistmodel.h"
#include "rowdelegate.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kMargin = 4;
// Wide enough for the longest row number and ID at the smallest zoom.
constexpr char kWidestText[] = "#00000";

} // namespace

OverviewDelegate::OverviewDelegate(const RecordListModel& records, const RecordFilterModel& shown,
                                   QObject* parent)
    : QStyledItemDelegate(parent), mRecords(records), mShown(shown)
{
}

void OverviewDelegate::SetZoom(int zoom)
{
    mZoom = std::clamp(zoom, kMinZoom, kMaxZoom);
}

QSize OverviewDelegate::CellSize(const QFont& font) const
{
    const QFontMetrics metrics(font);
    const int frameWidth = kPictureWidth * mZoom + 2;
    const int width = std::max(frameWidth, metrics.horizontalAdvance(QLatin1String(kWidestText)));
    const int height = kPictureHeight * mZoom + 2 + 2 * metrics.height();
    return {width + 2 * kMargin, height + 2 * kMargin};
}

QSize OverviewDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const QSize cell = CellSize(option.font);
    return {std::max(cell.width(), mCellWidth), cell.height()};
}

QRect OverviewDelegate::PictureFrame(const QRect& cell) const
{
    const QSize frame(kPictureWidth * mZoom + 2, kPictureHeight * mZoom + 2);
    return {QPoint(cell.left() + (cell.width() - frame.width()) / 2, cell.top() + kMargin), frame};
}

void OverviewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const int row = mShown.mapToSource(index).row();
    if (row < 0 || row >= mRecords.Count())
        return;
    const TQLRecord& record = mRecords.Record(row);
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter->save();
    painter->setClipRect(cell);
    painter->fillRect(
        cell, palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base));

    const QRect frame = PictureFrame(cell);
    // Filled, not stroked: a line of one logical pixel is as wide as that at
    // any screen scale, with no gap between it and the picture.
    painter->fillRect(frame, palette.color(QPalette::Mid));
    DrawPicture(*painter, frame.adjusted(1, 1, -1, -1), record.ImageToDraw());

    painter->setFont(option.font);
    painter->setPen(
        palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text));
    const int lineHeight = QFontMetrics(option.font).height();
    QRect line(cell.left(), frame.bottom() + 1, cell.width(), lineHeight);
    painter->drawText(line, Qt::AlignHCenter | Qt::AlignTop, IdText(record.ID));
    line.translate(0, lineHeight);
    painter->drawText(line, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("#%1").arg(row + 1));

    const int firstLeftOut = mRecords.Layout().firstLeftOut;
    if (firstLeftOut >= 0 && row >= firstLeftOut)
        PaintNotSaved(*painter, cell, row == firstLeftOut, Qt::LeftEdge);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(palette.color(QPalette::Text), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(cell.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}
