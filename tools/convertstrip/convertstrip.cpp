// Draws the before/after strip of the conversion choices that README shows
// (docs/conversion.png): a photo-like scene and a line drawing, each as the
// source, with the default conversion, with "average" and "diffuse", and with
// "average" and "ordered". The sources are drawn here, so the strip can be
// made again at any time:
//
//   glb_convertstrip docs/conversion.png
#include "pictureconvert.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSourceWidth = 480;
constexpr int kSourceHeight = 500;
constexpr int kZoom = 3; // the 48 x 50 pictures three times enlarged, as the window shows them
constexpr int kGap = 8;

// A landscape of soft gradients: sky, sun, hills, a lake and a shaded ball.
QImage PhotoScene()
{
    QImage image(kSourceWidth, kSourceHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(40, 80, 170));
    sky.setColorAt(1, QColor(250, 200, 150));
    painter.fillRect(image.rect(), sky);
    QRadialGradient sun(340, 150, 90);
    sun.setColorAt(0, QColor(255, 250, 220));
    sun.setColorAt(0.35, QColor(255, 230, 150));
    sun.setColorAt(1, QColor(255, 200, 150, 0));
    painter.fillRect(image.rect(), sun);
    QPainterPath far;
    far.moveTo(0, 300);
    far.cubicTo(120, 190, 220, 260, 300, 230);
    far.cubicTo(380, 200, 430, 260, 480, 240);
    far.lineTo(480, 500);
    far.lineTo(0, 500);
    QLinearGradient farFill(0, 200, 0, 400);
    farFill.setColorAt(0, QColor(110, 120, 160));
    farFill.setColorAt(1, QColor(60, 90, 80));
    painter.fillPath(far, farFill);
    QPainterPath near;
    near.moveTo(0, 380);
    near.cubicTo(150, 320, 300, 420, 480, 350);
    near.lineTo(480, 500);
    near.lineTo(0, 500);
    QLinearGradient nearFill(0, 330, 0, 500);
    nearFill.setColorAt(0, QColor(70, 140, 60));
    nearFill.setColorAt(1, QColor(15, 45, 20));
    painter.fillPath(near, nearFill);
    QRadialGradient ball(140, 400, 70, 115, 375);
    ball.setColorAt(0, QColor(255, 240, 240));
    ball.setColorAt(0.5, QColor(200, 40, 40));
    ball.setColorAt(1, QColor(60, 0, 10));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ball);
    painter.drawEllipse(QPointF(140, 400), 70, 70);
    return image;
}

// Black lines on white, a few pixels wide: a house, a tree and a spiral.
QImage LineDrawing()
{
    QImage image(kSourceWidth, kSourceHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawRect(60, 260, 200, 180);
    painter.drawPolyline(QPolygonF({{40, 270}, {160, 150}, {280, 270}}));
    painter.drawRect(130, 350, 50, 90);
    painter.drawRect(80, 290, 40, 40);
    painter.drawRect(200, 290, 40, 40);
    painter.drawLine(360, 440, 360, 300);
    painter.drawEllipse(QPointF(360, 250), 70, 60);
    painter.drawLine(20, 440, 460, 440);
    QPainterPath spiral;
    spiral.moveTo(380, 90);
    for (int step = 1; step <= 120; ++step) {
        const double angle = step * 0.15;
        const double radius = 4 + step * 0.5;
        spiral.lineTo(380 + radius * std::cos(angle), 90 + radius * std::sin(angle));
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(spiral);
    return image;
}

QImage Enlarged(const PackedPicture& picture)
{
    TBitmap bitmap;
    UnpackPicture(picture, bitmap);
    return bitmap.Image().scaled(kPictureWidth * kZoom, kPictureHeight * kZoom);
}

ConvertChoices Averaged(ConvertChoices::Levels levels)
{
    ConvertChoices choices;
    choices.scale = ConvertChoices::Scale::Average;
    choices.levels = levels;
    return choices;
}

// The row of tiles for one source: the source made small, then each conversion.
std::vector<QImage> Tiles(const QImage& source)
{
    std::vector<QImage> tiles = {source.scaled(kPictureWidth * kZoom, kPictureHeight * kZoom,
                                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation)};
    for (const ConvertChoices& choices :
         {ConvertChoices{}, Averaged(ConvertChoices::Levels::Diffuse),
          Averaged(ConvertChoices::Levels::Ordered)})
        tiles.push_back(Enlarged(ConvertPicture(source, choices).value()));
    return tiles;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    const std::vector<std::vector<QImage>> rows = {Tiles(PhotoScene()), Tiles(LineDrawing())};
    const int tileWidth = kPictureWidth * kZoom;
    const int tileHeight = kPictureHeight * kZoom;
    const int columns = int(rows.front().size());
    QImage strip(kGap + columns * (tileWidth + kGap), kGap + int(rows.size()) * (tileHeight + kGap),
                 QImage::Format_RGB32);
    strip.fill(QColor(96, 112, 128));
    QPainter painter(&strip);
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (int column = 0; column < columns; ++column)
            painter.drawImage(kGap + column * (tileWidth + kGap),
                              kGap + int(row) * (tileHeight + kGap),
                              rows[row][std::size_t(column)]);
    painter.end();
    if (!strip.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
