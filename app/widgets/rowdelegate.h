#pragma once

#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>

#include <functional>

class QPainter;

// What a row's draw handler draws on: the list's painter with the brush and
// font colour the list chose for the row.
class RowCanvas {
public:
    RowCanvas(QPainter& painter, const QFont& font, QColor brush, QColor fontColor);

    QColor BrushColor() const { return mBrush; }

    void FillRect(const QRect& rect);
    // image at its natural size, top-left corner at (x, y).
    void Draw(int x, int y, const QImage& image);
    // text with the top-left corner of its cell at (x, y), on the brush colour.
    void TextOut(int x, int y, const QString& text);
    // Draws a row that a save would leave out, so that it cannot be taken for
    // one that will be saved: from here on, what FillRect, Draw and TextOut
    // draw is veiled and hatched (as PaintNotSaved marks it), the row's own
    // brush, the highlight of a selected row, still showing through. The
    // background comes ready veiled, so that only the picture and the text
    // are veiled as they are drawn: a row left out costs about what any other
    // row costs to draw.
    void SetNotSaved(bool notSaved) { mNotSaved = notSaved; }
    // The line across the top of the first row left out, where the limit
    // falls.
    void MarkLimit(const QRect& rect);

private:
    QPainter& mPainter;
    QFont mFont;
    QColor mBrush;
    QColor mFontColor;
    bool mNotSaved = false;
};

// Marks a record that a save would leave out, so that it cannot be taken for
// one that will be saved: veiled and hatched, the background (the highlight
// of a selected one, too) still showing through. The first of them also
// shows where the limit falls: a line across its top, or down its left side
// where records flow in rows.
void PaintNotSaved(QPainter& painter, const QRect& rect, bool firstNotSaved,
                   Qt::Edge limitEdge = Qt::TopEdge);
// The limit's mark alone, as PaintNotSaved draws it on the first record left
// out, for a record whose veiled look was drawn beforehand.
void PaintLimit(QPainter& painter, const QRect& rect, Qt::Edge limitEdge);

// Draws the rows of an owner-drawn list: prepares the canvas (the list's font,
// the window colour, or the highlight colours for the selected row), hands the
// row to the list's draw handler and then marks the focused row with a dotted
// rectangle. Every row has the same fixed height.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    using DrawItem = std::function<void(RowCanvas& canvas, int index, const QRect& rect)>;

    OwnerDrawDelegate(int rowHeight, DrawItem drawItem, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int mRowHeight;
    DrawItem mDrawItem;
};
