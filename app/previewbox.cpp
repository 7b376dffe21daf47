/*
 * Shows one picture stretched over the widget, or the window colour when there is none, and
 * repaints at once on each change.
 */
#include "previewbox.h"

#include <QPainter>

PreviewBox::PreviewBox(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // It paints every pixel it covers: nothing beneath it is drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewBox::StretchDraw(const QImage& picture)
{
    // The copy fits the widget's size at the time of the call, so a new size needs a new call.
    mShown = picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    repaint();
}

void PreviewBox::Clear()
{
    mShown = QImage();
    repaint();
}

void PreviewBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick();
}

void PreviewBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (mShown.isNull())
        painter.fillRect(rect(), palette().color(QPalette::Window));
    else
        painter.drawImage(QPoint(0, 0), mShown);
}
