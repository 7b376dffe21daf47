#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>

// Colour value as the picture logic sees it: red in the low byte, green in the
// second, blue in the third ($00BBGGRR).
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clWhite = 0xFFFFFF;

enum class TPixelFormat {
    pfDevice, // the screen's own format (32-bit RGB here)
    pf4bit,   // 16-colour palette, nearest colour, no dithering
    pf24bit,  // 8 bits for each of red, green and blue, no alpha
};

// The 16-colour palette; the grey levels are entries 0, 7, 8 and 15.
const QList<QRgb>& SixteenColourPalette();

// Index of the palette entry nearest to (r, g, b); on a tie the first entry wins.
int NearestPaletteIndex(int r, int g, int b);

// A small bitmap over QImage that gives the picture code exactly the
// operations it relies on: size, pixel access as TColor, the change of pixel
// format, fill and stretch-draw by whole pixels. Where there is no memory for
// the pixels, an operation throws std::bad_alloc and leaves the bitmap as it
// was.
//
// A derived bitmap may hold what its pixels are made from and make them only
// when they are first needed (see Defer): every operation, reading ones
// included, makes them first, so no caller sees the difference.
class TBitmap { // clazy:exclude=copyable-polymorphic a value: any copy is its pixels
public:
    TBitmap() = default;
    explicit TBitmap(QImage image);
    // A copy holds the pixels themselves, made first where they were deferred.
    TBitmap(const TBitmap& other);
    // A move, too, makes deferred pixels first (they would be lost with the
    // derived part otherwise), so it can run out of memory like a copy.
    // NOLINTNEXTLINE(performance-noexcept-move-constructor): makes deferred pixels, can throw
    TBitmap(TBitmap&& other);
    TBitmap& operator=(const TBitmap& other);
    // NOLINTNEXTLINE(performance-noexcept-move-constructor): makes deferred pixels, can throw
    TBitmap& operator=(TBitmap&& other);
    virtual ~TBitmap() = default;

    int Width() const { return Made().mWidth; }
    int Height() const { return Made().mHeight; }
    void SetWidth(int width);
    void SetHeight(int height);
    QRect ClipRect() const { return {0, 0, Width(), Height()}; }

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    TPixelFormat PixelFormat() const { return Made().mFormat; }
    void SetPixelFormat(TPixelFormat format);

    void FillRect(const QRect& rect, TColor color);
    // Scales the whole of source onto rect, each direction on its own; every
    // target pixel takes exactly one source pixel, never an average.
    void StretchDraw(const QRect& rect, const TBitmap& source);

    // For drawing onto a widget.
    const QImage& Image() const { return Made().mImage; }

    // Palette indices of a pf4bit bitmap, for code that writes whole rows.
    uchar* IndexRow(int y);

    // Makes the bitmap a width x height pf4bit bitmap for a caller that is
    // about to write every pixel through IndexRow: what the pixels held before
    // is neither converted, kept nor cleared, which saves a pass over them.
    // Pixels that were deferred are not made.
    void SetIndexedSizeForOverwrite(int width, int height);

protected:
    // From now until the pixels are next needed, the bitmap's pixels are what
    // MakeDeferred will make: the derived bitmap keeps what they are made
    // from, and memory and time for them are spent only once they are used.
    void Defer() { mDeferred = true; }
    // True while the pixels are deferred and not made yet.
    bool Deferred() const { return mDeferred; }
    // Makes the deferred pixels, with the bitmap's own operations.
    virtual void MakeDeferred() {}

private:
    // The bitmap with its pixels made. A bitmap is only ever deferred through
    // a non-const path, so making its pixels from a const one is safe.
    const TBitmap& Made() const
    {
        if (mDeferred)
            const_cast<TBitmap*>(this)->MakeNow();
        return *this;
    }
    void MakeNow();
    void Resize(int width, int height);

    // QImage cannot hold a size with one side 0, which a bitmap passes through
    // while its height and width are set one after the other.
    int mWidth = 0;
    int mHeight = 0;
    QImage mImage;
    TPixelFormat mFormat = TPixelFormat::pfDevice;
    bool mDeferred = false;
};

TColor ToTColor(QRgb rgb);
QRgb ToQRgb(TColor color);
