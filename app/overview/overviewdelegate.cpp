#include "overviewdelegate.h"

#include "displaytext.h"
#include "picturepainting.h"
#include "recordfiltermodel.h"
#include "recordlistmodel.h"
#include "rowdelegate.h"
#include "veiledcopy.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kMargin = 4;
// Wide enough for the longest row number and ID at the smallest zoom.
constexpr char kWidestText[] = "#00000";

// Copies of a few screenfuls of cells at the smallest zoom, fewer at the
// larger ones: never one a record of the base.
constexpr std::size_t kKeptCells = 512;
constexpr qsizetype kKeptCellBytes = qsizetype(8) << 20;

} // namespace

// What decides a veiled cell's pixels besides its place against the hatching.
// The row and zoom come first: they tell most copies apart at once.
struct OverviewDelegate::VeiledCell {
    int row = 0;
    int zoom = 0;
    PackedPicture picture;
    std::uint16_t id = 0;
    bool selected = false;
    QSize size;
    QFont font;
    QRgb highlight = 0;
    QRgb base = 0;
    QRgb text = 0;
    QRgb highlightedText = 0;
    QRgb mid = 0;
    VeilPlace place;
    bool operator==(const VeiledCell&) const = default;
};

class OverviewDelegate::VeiledCells final : public VeiledCopies<VeiledCell> {
public:
    VeiledCells() : VeiledCopies(kKeptCells, kKeptCellBytes) {}
};

OverviewDelegate::OverviewDelegate(const RecordListModel& records, const RecordFilterModel& shown,
                                   QObject* parent)
    : QStyledItemDelegate(parent), mRecords(records), mShown(shown),
      mVeiledCells(std::make_unique<VeiledCells>())
{
}

OverviewDelegate::~OverviewDelegate() = default;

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

void OverviewDelegate::DrawCell(QPainter& painter, const QStyleOptionViewItem& option,
                                int row) const
{
    const TQLRecord& record = mRecords.Record(row);
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter.fillRect(
        cell, palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base));

    const QRect frame = PictureFrame(cell);
    // Filled, not stroked: a line of one logical pixel is as wide as that at
    // any screen scale, with no gap between it and the picture.
    painter.fillRect(frame, palette.color(QPalette::Mid));
    DrawPicture(painter, frame.adjusted(1, 1, -1, -1), record.ImageToDraw());

    painter.setFont(option.font);
    painter.setPen(
        palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text));
    const int lineHeight = QFontMetrics(option.font).height();
    QRect line(cell.left(), frame.bottom() + 1, cell.width(), lineHeight);
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, IdText(record.ID));
    line.translate(0, lineHeight);
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("#%1").arg(row + 1));
}

void OverviewDelegate::DrawLeftOutCell(QPainter& painter, const QStyleOptionViewItem& option,
                                       int row, bool first) const
{
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    const QColor background =
        palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base);
    // Only a cell on an opaque background covers what was under it, as its
    // copy does.
    const std::optional<VeilPlace> place =
        background.alpha() == 255 ? PlaceOf(painter, cell) : std::nullopt;
    if (!place) {
        DrawCell(painter, option, row);
        PaintNotSaved(painter, cell, first, Qt::LeftEdge);
        return;
    }
    // Drawn once for its record, row, zoom and look, veiled, and laid as it
    // is at every paint after: no blending per paint.
    const TQLRecord& record = mRecords.Record(row);
    VeiledCell key{row,
                   mZoom,
                   record.PicData,
                   record.ID,
                   selected,
                   cell.size(),
                   option.font,
                   palette.color(QPalette::Active, QPalette::Highlight).rgba(),
                   palette.color(QPalette::Active, QPalette::Base).rgba(),
                   palette.color(QPalette::Active, QPalette::Text).rgba(),
                   palette.color(QPalette::Active, QPalette::HighlightedText).rgba(),
                   palette.color(QPalette::Mid).rgba(),
                   *place};
    const QImage* copy = mVeiledCells->Find(key);
    if (!copy)
        copy = &mVeiledCells->Add(std::move(key),
                                  VeiledCopy(painter, cell, place->scale,
                                             [&](QPainter& on) { DrawCell(on, option, row); }));
    painter.drawImage(cell.topLeft(), *copy);
    // The limit goes over the veil, as PaintNotSaved draws it.
    if (first)
        PaintLimit(painter, cell, Qt::LeftEdge);
}

void OverviewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const int row = mShown.mapToSource(index).row();
    if (row < 0 || row >= mRecords.Count())
        return;
    const QRect cell = option.rect;
    const QPalette& palette = option.palette;
    painter->save();
    painter->setClipRect(cell);
    const int firstLeftOut = mRecords.Layout().firstLeftOut;
    if (firstLeftOut >= 0 && row >= firstLeftOut)
        DrawLeftOutCell(*painter, option, row, row == firstLeftOut);
    else
        DrawCell(*painter, option, row);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(palette.color(QPalette::Text), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(cell.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}
