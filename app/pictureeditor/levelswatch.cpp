#include "levelswatch.h"

#include "picturecodec.h"

#include <QMouseEvent>
#include <QPainter>

LevelSwatch::LevelSwatch(int level, QWidget* parent) : QWidget(parent), mLevel(level & 3)
{
    // The keys 0 to 3 (and Ctrl with them) choose the levels wherever the
    // focus is, so the swatches need none.
    setFocusPolicy(Qt::NoFocus);
    setToolTip(
        tr("%1 (key %2, Ctrl+%2 for the right button): left click for the left button, right "
           "click for the right")
            .arg(LevelName(mLevel))
            .arg(mLevel));
    setAccessibleName(LevelName(mLevel));
    SetMarks(false, false);
}

void LevelSwatch::SetMarks(bool left, bool right)
{
    mLeft = left;
    mRight = right;
    QString marks;
    if (left && right)
        marks = tr("left and right button");
    else if (left)
        marks = tr("left button");
    else if (right)
        marks = tr("right button");
    setAccessibleDescription(marks);
    update();
}

QSize LevelSwatch::sizeHint() const
{
    return {32, 32};
}

void LevelSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect square = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(square, QColor(ToQRgb(GreyLevelColour(mLevel))));
    // A chosen swatch gets the selection colour's frame, three pixels wide.
    const bool chosen = mLeft || mRight;
    painter.setPen(
        QPen(chosen ? palette().color(QPalette::Highlight) : palette().color(QPalette::Dark),
             chosen ? 3 : 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(chosen ? QRectF(square).adjusted(1, 1, -1, -1) : QRectF(square));
    QStringList marks;
    if (mLeft)
        marks << QStringLiteral("L");
    if (mRight)
        marks << QStringLiteral("R");
    // Letters in the opposite half of the grey scale, readable on any level.
    painter.setPen(mLevel < 2 ? Qt::white : Qt::black);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(rect(), Qt::AlignCenter, marks.join(QLatin1Char(' ')));
}

void LevelSwatch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        emit Chosen(mLevel, event->button());
}

QString LevelName(int level)
{
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("LevelSwatch", "Black"), QT_TRANSLATE_NOOP("LevelSwatch", "Grey"),
        QT_TRANSLATE_NOOP("LevelSwatch", "Silver"), QT_TRANSLATE_NOOP("LevelSwatch", "White")};
    return LevelSwatch::tr(names[level & 3]);
}
