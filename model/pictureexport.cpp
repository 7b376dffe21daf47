/*
 * Names, draws and writes exported pictures. The drawn image holds grey levels as palette indices,
 * and the writer encodes it into the device that the atomic write supplies.
 */
#include "pictureexport.h"

#include "atomicfile.h"

#include <QImageWriter>

#include <algorithm>

QString ExportName(int row, std::uint16_t id, int lastRow)
{
    constexpr int kLeastDigits = 3;
    // Widened before adding 1, so the largest int cannot overflow; lastRow 999 gives 1000 and thus
    // four digits.
    const int width = std::max(kLeastDigits, int(QString::number(qint64(lastRow) + 1).size()));
    return QString::asprintf("%0*d_ID%05d.png", width, row + 1, int(id));
}

QImage PictureImage(const PackedPicture& picture, int scale)
{
    // A scale of 0 or less becomes 1, which also keeps the divisions below valid.
    scale = std::clamp(scale, 1, kMaxExportScale);
    QImage image(kPictureWidth * scale, kPictureHeight * scale, QImage::Format_Indexed8);
    QList<QRgb> greys;
    for (int level = 0; level < 4; ++level)
        greys.append(ToQRgb(GreyLevelColour(level)));
    image.setColorTable(greys);
    // A new image takes its resolution from the screen, when there is one:
    // a fixed 96 dots an inch makes the file the same whichever program
    // writes it, on whichever display.
    constexpr int kDotsPerMeter = 3780;
    // 96 / 0.0254 is about 3779.5, rounded up.
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        // At scale 4, columns 0 to 3 repeat picture column 0 and column 191 shows column 47.
        for (int x = 0; x < image.width(); ++x)
            row[x] = uchar(LevelAt(picture, x / scale, y / scale));
    }
    return image;
}

bool WriteImageFile(const QImage& image, const QString& path, const char* format, QString* error)
{
    return WriteFileAtomically(
        path,
        [&](QIODevice& device) {
            QImageWriter writer(&device, format);
            if (writer.write(image))
                return true;
            // A reason already in error is kept.
            if (error && error->isEmpty())
                *error = writer.errorString();
            return false;
        },
        error);
}
