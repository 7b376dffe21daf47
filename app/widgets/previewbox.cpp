/*
 * Paints one picture, or the plain background when there is none, and passes double clicks and
 * drags to callbacks. Painting and Shown both ask the virtual Picture(), so a subclass can supply
 * the picture without touching mPicture. The drag handlers set mDropMark, which paintEvent draws
 * last, over the picture.
 */
#include "previewbox.h"

#include "picturepainting.h"

#include <QDropEvent>
#include <QPainter>

PreviewBox::PreviewBox(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // It paints every pixel it covers: nothing beneath it is drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewBox::StretchDraw(const QImage& picture)
{
    mPicture = picture;
    // Paints at once rather than through the event loop, so the picture appears even while the
    // caller stays busy.
    repaint();
}

void PreviewBox::Clear()
{
    mPicture = QImage();
    repaint();
}

QImage PreviewBox::Shown() const
{
    const QImage picture = Picture();
    return picture.isNull() ? QImage()
                            : picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void PreviewBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick();
}

void PreviewBox::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void PreviewBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (OnDragOver)
        OnDragOver(*event);
    else
        event->ignore();
    ShowDropMark(event->isAccepted());
}

void PreviewBox::dragLeaveEvent(QDragLeaveEvent*)
{
    ShowDropMark(false);
}

void PreviewBox::dropEvent(QDropEvent* event)
{
    ShowDropMark(false);
    if (OnDragDrop)
        OnDragDrop(*event);
    else
        event->ignore();
}

void PreviewBox::ShowDropMark(bool shown)
{
    if (shown == mDropMark)
        return;
    mDropMark = shown;
    update();
}

void PreviewBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage picture = Picture();
    if (picture.isNull())
        painter.fillRect(rect(), palette().color(QPalette::Window));
    else
        DrawPicture(painter, rect(), picture);
    if (mDropMark) {
        // The pen straddles its line, so the inset of one keeps the frame inside: 144 pixels wide,
        // its sides cover 0-1 and 142-143.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}
