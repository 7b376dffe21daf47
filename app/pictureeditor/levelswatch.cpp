#include "levelswatch.h"

#include "picturecodec.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

LevelSwatch::LevelSwatch(int level, QWidget* parent) : QAbstractButton(parent), mLevel(level & 3)
{
    // Reached with Tab, as the editor's other buttons are, but a click
    // leaves the keys with the canvas.
    setFocusPolicy(Qt::TabFocus);
    setToolTip(
        tr("%1 (key %2, Ctrl+%2 for the right button): left click for the left button, right "
           "click for the right")
            .arg(LevelName(mLevel))
            .arg(mLevel));
    setAccessibleName(LevelName(mLevel));
    // A click, Space, or a screen reader's press: the left button's level.
    connect(this, &QAbstractButton::clicked, this, [this] { emit Chosen(mLevel, Qt::LeftButton); });
    SetMarks(false, false);
}

void LevelSwatch::SetMarks(bool left, bool right)
{
    mLeft = left;
    mRight = right;
    QString marks;
    if (left && right)
        marks = tr("Paints with the left and the right button");
    else if (left)
        marks = tr("Paints with the left button");
    else if (right)
        marks = tr("Paints with the right button");
    else
        marks = tr("Paints with neither button");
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
    const QColor ink = mLevel < 2 ? Qt::white : Qt::black;
    painter.setPen(ink);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(rect(), Qt::AlignCenter, marks.join(QLatin1Char(' ')));
    if (hasFocus()) {
        // Dots inside the frame in the letters' colour, seen on every level
        // (the style's focus frame is faint on grey).
        painter.setPen(QPen(ink, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(5, 5, -6, -6));
    }
}

bool LevelSwatch::event(QEvent* event)
{
    // Enter is the swatch's, also where the window has a shortcut for it.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    return QAbstractButton::event(event);
}

void LevelSwatch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        emit Chosen(mLevel, Qt::RightButton);
        event->accept();
        return;
    }
    QAbstractButton::mousePressEvent(event); // the left button clicks
}

void LevelSwatch::keyPressEvent(QKeyEvent* event)
{
    // Enter chooses the swatch as Space does, instead of the dialog's
    // default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

QString LevelName(int level)
{
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("LevelSwatch", "Black"), QT_TRANSLATE_NOOP("LevelSwatch", "Grey"),
        QT_TRANSLATE_NOOP("LevelSwatch", "Silver"), QT_TRANSLATE_NOOP("LevelSwatch", "White")};
    return LevelSwatch::tr(names[level & 3]);
}
