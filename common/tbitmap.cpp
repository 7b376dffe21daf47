#include "tbitmap.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

// QImage gives a null image where it got no memory for the pixels; a bitmap
// says so as every other allocation does, so that no one writes through it.
QImage Allocated(QImage image)
{
    if (image.isNull())
        throw std::bad_alloc();
    return image;
}

// A pf4bit image whose pixels are not yet set.
QImage IndexedImage(int width, int height)
{
    QImage image = Allocated(QImage(width, height, QImage::Format_Indexed8));
    image.setColorTable(SixteenColourPalette());
    return image;
}

QImage BlankImage(int width, int height, TPixelFormat format)
{
    if (format == TPixelFormat::pf4bit) {
        QImage image = IndexedImage(width, height);
        image.fill(0);
        return image;
    }
    QImage image = Allocated(QImage(width, height, QImage::Format_RGB32));
    image.fill(qRgb(0, 0, 0));
    return image;
}

// Copies the pixels that both images have: palette indices between two
// palette images, colours otherwise.
void CopyOverlap(const QImage& from, QImage& to)
{
    const int width = std::min(from.width(), to.width());
    const int height = std::min(from.height(), to.height());
    const bool indices =
        from.format() == QImage::Format_Indexed8 && to.format() == QImage::Format_Indexed8;
    for (int y = 0; y < height; ++y) {
        if (indices) {
            std::copy_n(from.constScanLine(y), width, to.scanLine(y));
            continue;
        }
        for (int x = 0; x < width; ++x)
            to.setPixel(x, y, from.pixel(x, y));
    }
}

QImage ToPalette(const QImage& image)
{
    QImage result = BlankImage(image.width(), image.height(), TPixelFormat::pf4bit);
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = result.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y);
            row[x] = uchar(NearestPaletteIndex(qRed(rgb), qGreen(rgb), qBlue(rgb)));
        }
    }
    return result;
}

} // namespace

const QList<QRgb>& SixteenColourPalette()
{
    static const QList<QRgb> palette = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
        qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return palette;
}

int NearestPaletteIndex(int r, int g, int b)
{
    const QList<QRgb>& palette = SixteenColourPalette();
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const int dr = r - qRed(palette[i]);
        const int dg = g - qGreen(palette[i]);
        const int db = b - qBlue(palette[i]);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) { // strict: the first of equally near entries wins
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

TColor ToTColor(QRgb rgb)
{
    return TColor(qRed(rgb)) | TColor(qGreen(rgb)) << 8 | TColor(qBlue(rgb)) << 16;
}

QRgb ToQRgb(TColor color)
{
    return qRgb(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

TBitmap::TBitmap(QImage image)
    : mWidth(image.width()), mHeight(image.height()), mImage(std::move(image))
{
}

TBitmap::TBitmap(const TBitmap& other)
{
    *this = other;
}

// NOLINTNEXTLINE(performance-noexcept-move-constructor): makes deferred pixels, can throw
TBitmap::TBitmap(TBitmap&& other)
{
    *this = std::move(other);
}

TBitmap& TBitmap::operator=(const TBitmap& other)
{
    const TBitmap& made = other.Made();
    mWidth = made.mWidth;
    mHeight = made.mHeight;
    mImage = made.mImage;
    mFormat = made.mFormat;
    mDeferred = false;
    return *this;
}

// NOLINTNEXTLINE(performance-noexcept-move-constructor): makes deferred pixels, can throw
TBitmap& TBitmap::operator=(TBitmap&& other)
{
    other.Made();
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mImage = std::move(other.mImage);
    mFormat = other.mFormat;
    mDeferred = false;
    return *this;
}

void TBitmap::MakeNow()
{
    // The operations MakeDeferred uses must not make the pixels again; should
    // memory run out, the pixels stay deferred, as they were.
    mDeferred = false;
    try {
        MakeDeferred();
    } catch (...) {
        mDeferred = true;
        throw;
    }
}

void TBitmap::SetWidth(int width)
{
    Resize(width, Height());
}

void TBitmap::SetHeight(int height)
{
    Resize(Width(), height);
}

void TBitmap::Resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == mWidth && height == mHeight)
        return;
    QImage resized;
    if (width > 0 && height > 0) {
        resized = BlankImage(width, height, mFormat);
        CopyOverlap(mImage, resized);
    }
    mWidth = width;
    mHeight = height;
    mImage = std::move(resized);
}

TColor TBitmap::Pixel(int x, int y) const
{
    const QImage& image = Image();
    if (!image.valid(x, y))
        return clBlack;
    return ToTColor(image.pixel(x, y));
}

void TBitmap::SetPixel(int x, int y, TColor color)
{
    Made();
    if (!mImage.valid(x, y))
        return;
    if (mFormat == TPixelFormat::pf4bit) {
        mImage.scanLine(y)[x] = uchar(NearestPaletteIndex(
            int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)));
        return;
    }
    if (mImage.format() != QImage::Format_RGB32) // a loaded bitmap in a format of its own
        mImage = Allocated(mImage.convertToFormat(QImage::Format_RGB32));
    mImage.setPixel(x, y, ToQRgb(color));
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    Made();
    const bool wasPalette = mFormat == TPixelFormat::pf4bit;
    if (!mImage.isNull()) {
        if (format == TPixelFormat::pf4bit) {
            if (!wasPalette)
                mImage = ToPalette(mImage);
        } else if (mImage.format() != QImage::Format_RGB32) {
            // A loaded bitmap is opaque: alpha is dropped, the colour kept.
            mImage = Allocated(mImage.convertToFormat(QImage::Format_RGB32));
        }
    }
    mFormat = format;
}

void TBitmap::FillRect(const QRect& rect, TColor color)
{
    const QRect area = rect.intersected(ClipRect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            SetPixel(x, y, color);
}

void TBitmap::StretchDraw(const QRect& rect, const TBitmap& source)
{
    Made();
    if (rect.isEmpty() || source.Image().isNull())
        return;
    const qint64 srcW = source.Width();
    const qint64 srcH = source.Height();
    for (int ty = 0; ty < rect.height(); ++ty) {
        const int sy = int(ty * srcH / rect.height());
        for (int tx = 0; tx < rect.width(); ++tx) {
            const int sx = int(tx * srcW / rect.width());
            SetPixel(rect.left() + tx, rect.top() + ty, source.Pixel(sx, sy));
        }
    }
}

void TBitmap::SetIndexedSizeForOverwrite(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An image shared with a copy would be copied by the first write: a
    // fresh one costs no more, and writing it can no longer fail.
    const bool reusable = mFormat == TPixelFormat::pf4bit && width == mWidth && height == mHeight &&
                          mImage.size() == QSize(width, height) && mImage.isDetached();
    if (!reusable)
        mImage = width > 0 && height > 0 ? IndexedImage(width, height) : QImage();
    mDeferred = false;
    mFormat = TPixelFormat::pf4bit;
    mWidth = width;
    mHeight = height;
}

uchar* TBitmap::IndexRow(int y)
{
    Made();
    if (mFormat != TPixelFormat::pf4bit || y < 0 || y >= mImage.height())
        return nullptr;
    return mImage.scanLine(y);
}
