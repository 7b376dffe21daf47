/*
 * Draws or computes sample pictures and turns images back into packed levels, so that a test can
 * compare what it put in with what a window shows. Levels run from 0 for black to 3 for white.
 */
#include "testpictures.h"

#include "pictureconvert.h"

#include <QPainter>

#include <algorithm>
#include <iterator>

PackedPicture Face()
{
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 3));
    painter.setBrush(QColor(192, 192, 192));
    painter.drawEllipse(QRectF(4, 5, 40, 40));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(15, 16, 5, 7));
    painter.drawEllipse(QRectF(28, 16, 5, 7));
    painter.setPen(QPen(QColor(100, 100, 100), 3));
    // Angles are in sixteenths of a degree, counterclockwise from three o'clock: from 200 to 340
    // degrees is the lower part of the ellipse.
    painter.drawArc(QRectF(14, 20, 20, 16), 200 * 16, 140 * 16);
    painter.end();
    PackedPicture picture{};
    // Rounds each grey to the nearest of four even steps of 85: 100 gives 142 / 85 = 1, and 192
    // gives 234 / 85 = 2.
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            SetLevel(picture, x, y, (qGray(image.pixel(x, y)) + 42) / 85);
    return picture;
}

PackedPicture Pattern()
{
    PackedPicture picture{};
    // A step across changes the level by 1 and a step down by 2, modulo 4: (3, 2) has level 3, its
    // right neighbour 0 and the one below 1.
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            SetLevel(picture, x, y, (x + 2 * y) % 4);
    return picture;
}

QImage Source()
{
    QImage image(150, 100, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The divisor is the width less one, so the gradient runs from 0 at x = 0 to exactly
            // 255 at x = 149.
            const int grey = y < 50 ? ((x + y) % 2) * 255 : x * 255 / 149;
            image.setPixel(x, y, qRgb(grey, grey, grey));
        }
    return image;
}

PackedPicture Converted(const QImage& image, const ConvertChoices& choices)
{
    return ConvertPicture(image, choices).value_or(PackedPicture{});
}

std::optional<PackedPicture> LevelsShown(const QImage& image, int scale)
{
    // The four greys a picture is made of, by level.
    const QRgb greys[4] = {qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(192, 192, 192),
                           qRgb(255, 255, 255)};
    if (image.size() != QSize(kPictureWidth * scale, kPictureHeight * scale))
        return std::nullopt;
    PackedPicture picture{};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The match is exact, alpha included, so a blended or partly transparent pixel makes
            // the whole image fail.
            const QRgb* grey = std::find(std::begin(greys), std::end(greys), image.pixel(x, y));
            if (grey == std::end(greys))
                return std::nullopt;
            const int level = int(grey - std::begin(greys));
            // Row order reaches the top left pixel of each block first; it sets the level that the
            // rest must repeat. At scale 3, (4, 5) is checked against the level set at (3, 3).
            if (x % scale == 0 && y % scale == 0)
                SetLevel(picture, x / scale, y / scale, level);
            else if (LevelAt(picture, x / scale, y / scale) != level)
                return std::nullopt;
        }
    return picture;
}
