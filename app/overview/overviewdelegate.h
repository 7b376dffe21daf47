#pragma once

#include <QStyledItemDelegate>

#include <memory>

class RecordFilterModel;
class RecordListModel;

// Draws a record of the overview as a cell: its picture framed with a thin
// line, so that an all-white picture shows, enlarged by whole pixels Zoom()
// times, and under it its ID as the lists show it ("%3.3d") and its row
// number counted from 1. A record a save would leave out is veiled and
// hatched as the record list draws it, and the first of them carries the
// limit down its left side.
class OverviewDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 3;

    OverviewDelegate(const RecordListModel& records, const RecordFilterModel& shown,
                     QObject* parent);
    ~OverviewDelegate() override;

    int Zoom() const { return mZoom; }
    // Held to kMinZoom..kMaxZoom; the cells change size.
    void SetZoom(int zoom);
    // Every cell's own size at the zoom, for a view whose cells are all
    // alike.
    QSize CellSize(const QFont& font) const;
    // The width the view gives each cell, at least CellSize's: the picture
    // and the texts are centred in it.
    void SetCellWidth(int width) { mCellWidth = width; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct VeiledCell;
    class VeiledCells;

    QRect PictureFrame(const QRect& cell) const;
    // The cell of row as it looks in the base: its background, framed
    // picture, ID and row number.
    void DrawCell(QPainter& painter, const QStyleOptionViewItem& option, int row) const;
    // The cell of a row a save would leave out, veiled and hatched (first:
    // with the limit down its left side), laid from a copy made once for its
    // record, row and zoom.
    void DrawLeftOutCell(QPainter& painter, const QStyleOptionViewItem& option, int row,
                         bool first) const;

    const RecordListModel& mRecords;
    const RecordFilterModel& mShown;
    int mZoom = 2;
    int mCellWidth = 0;
    // Left-out cells drawn last, veiled; bounded, most recently used first.
    std::unique_ptr<VeiledCells> mVeiledCells;
};
