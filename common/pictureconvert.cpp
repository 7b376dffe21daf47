// The conversion choices of an outside picture. The rules, exactly:
//
// Fit decides which rectangle of the source goes onto which rectangle of the
// 48 x 50 picture. Stretch: the whole source onto the whole picture. Contain:
// the whole source onto a centred rectangle whose longer side (relative to
// 48:50) fills the picture and whose other side is the aspect-kept length
// rounded to the nearest whole pixel, halves up, at least 1; the offset is
// half the room left, rounded down (an odd pixel to spare goes right or
// below). The pixels around it are white in the result, whatever the tone
// choices, and take no part in the levels' diffusion. Cover: a centred
// rectangle of the source, of its full height (or width) and the other side
// cut to the 48:50 aspect, rounded to the nearest whole source pixel, halves
// up, at least 1, the offset rounded down as for contain; it fills the whole
// picture.
//
// Scale then gives each target pixel of the rectangle one whole grey 0..255.
// Sample: the grey of the source pixel at the target pixel's top-left corner,
// x_s = x_t * source width / target width rounded down (as StretchDraw does).
// Average: each source pixel's exact grey weighted by the area of it the
// target pixel covers, the two directions measured apart (the weight is the
// overlap in x times the overlap in y, exactly, in whole fractions of a
// pixel), divided by the target pixel's area and rounded to the nearest whole
// grey, halves to even as GreyOf's greys are.
//
// Tone works in hundredths of a grey level, in which it is exact: a grey g
// becomes 12,800 + (g - 128) * (100 + contrast) + 255 * brightness, clamped to
// 0..25,500, and with invert 25,500 minus that.
//
// Levels reduce those values to black 0, grey 12,800, silver 19,200 and white
// 25,500 hundredths. Nearest: the nearest level, exactly halfway the darker
// one (which is what the palette does to the greys 64 and 160). Diffuse:
// Floyd-Steinberg in rows from the top, each from left to right; a pixel's
// value plus the error it was given goes to its nearest level, and the error
// left (value minus level) goes 7/16 to the right, 3/16 below left, 5/16
// below and 1/16 below right. The first three shares are rounded toward zero
// and the last is what remains, so the shares add up to the whole error;
// shares that would leave the rectangle are dropped. Ordered: a value v
// between the neighbouring levels lo <= v < hi takes hi when
// (v - lo) / (hi - lo) > (m + 1/2) / 16, m the entry of the 4 x 4 Bayer
// matrix (rows 0 8 2 10, 12 4 14 6, 3 11 1 9, 15 7 13 5) at the pixel's place
// in the picture, row y % 4 and column x % 4; a value that is exactly a level
// stays that level, and k sixteenths of the way up give k upper pixels in
// every 4 x 4 square.
#include "pictureconvert.h"

#include "greyweights.h"
#include "pictureconvertsteps.h"

#include <QRect>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using Choices = ConvertChoices;

template <typename Enum> QString NameIn(const QStringList& names, Enum value)
{
    return names.value(qsizetype(value));
}

template <typename Enum>
std::optional<Enum> FromNameIn(const QStringList& names, const QString& name)
{
    const qsizetype index = names.indexOf(name);
    if (index < 0)
        return std::nullopt;
    return Enum(index);
}

// a * b / c rounded to the nearest integer, halves up; all positive.
qint64 RoundedRatio(qint64 a, qint64 b, qint64 c)
{
    return (2 * a * b + c) / (2 * c);
}

const QRgb* SourceRow(const QImage& image, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// Along one direction, `sources` source pixels onto `targets` target pixels.
// Measured in units of 1/targets of a source pixel, source pixel s spans
// [s * targets, (s + 1) * targets) and target pixel t spans
// [t * sources, (t + 1) * sources): every overlap is a whole number of units.
struct Span {
    int first = 0;          // the first source pixel target t covers
    int last = 0;           // and the last
    qint64 firstWeight = 0; // how many units of the first it covers
    qint64 lastWeight = 0;  // of the last, when that is another one
};

Span SpanOf(int t, qint64 sources, qint64 targets)
{
    const qint64 start = t * sources;
    const qint64 end = start + sources;
    Span span;
    span.first = int(start / targets);
    span.last = int((end - 1) / targets);
    if (span.first == span.last) {
        span.firstWeight = sources;
        return span;
    }
    span.firstWeight = (span.first + 1) * targets - start;
    span.lastWeight = end - span.last * targets;
    return span;
}

// The weighted sum of a row's greys for every target column: the covered
// part of the first and the last source pixel, and every one between whole.
void SumRow(const std::uint8_t* greys, const std::vector<Span>& spans, qint64 targets,
            std::vector<qint64>& sums)
{
    for (std::size_t t = 0; t < spans.size(); ++t) {
        const Span& span = spans[t];
        std::uint64_t between = 0;
        for (int s = span.first + 1; s < span.last; ++s)
            between += greys[s];
        qint64 sum = span.firstWeight * greys[span.first] + targets * qint64(between);
        if (span.last != span.first)
            sum += span.lastWeight * greys[span.last];
        sums[t] = sum;
    }
}

// n / d rounded to the nearest integer, halves to even; n >= 0, d > 0.
qint64 RoundedHalfEven(qint64 n, qint64 d)
{
    const qint64 q = n / d;
    const qint64 twice = 2 * (n % d);
    return q + ((twice > d || (twice == d && (q & 1))) ? 1 : 0);
}

constexpr int kWhite = 25500; // hundredths of a grey level
constexpr std::array<int, 4> kLevelValue = {0, 12800, 19200, kWhite};

// The nearest level to a value in hundredths (any value, also beyond the
// ends); exactly halfway, the darker.
int NearestLevel(int value)
{
    for (int level = 0; level < 3; ++level)
        if (2 * value <= kLevelValue[std::size_t(level)] + kLevelValue[std::size_t(level) + 1])
            return level;
    return 3;
}

constexpr int kBayer[4][4] = {
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
};

int OrderedLevel(int value, int x, int y)
{
    if (value >= kWhite)
        return 3;
    int low = 0;
    while (value >= kLevelValue[std::size_t(low) + 1])
        ++low;
    const int rank = kBayer[y % 4][x % 4];
    const int gap = kLevelValue[std::size_t(low) + 1] - kLevelValue[std::size_t(low)];
    return 32 * (value - kLevelValue[std::size_t(low)]) > (2 * rank + 1) * gap ? low + 1 : low;
}

// The source as 0xffRRGGBB pixels, read as TBitmap reads a loaded picture.
QImage AsRgb32(const QImage& source)
{
    if (source.format() == QImage::Format_RGB32)
        return source;
    QImage converted = source.convertToFormat(QImage::Format_RGB32);
    if (converted.isNull())
        throw std::bad_alloc();
    return converted;
}

} // namespace

// ---- Fit ------------------------------------------------------------------

Placement PlacePicture(QSize source, Choices::Fit fit)
{
    const QRect whole(0, 0, kPictureWidth, kPictureHeight);
    const QRect all(QPoint(0, 0), source);
    const qint64 w = source.width();
    const qint64 h = source.height();
    const bool wider = w * kPictureHeight > h * kPictureWidth;
    switch (fit) {
    case Choices::Fit::Stretch:
        break;
    case Choices::Fit::Contain: {
        const int tw =
            wider ? kPictureWidth
                  : int(std::clamp<qint64>(RoundedRatio(kPictureHeight, w, h), 1, kPictureWidth));
        const int th =
            wider ? int(std::clamp<qint64>(RoundedRatio(kPictureWidth, h, w), 1, kPictureHeight))
                  : kPictureHeight;
        return {all, QRect((kPictureWidth - tw) / 2, (kPictureHeight - th) / 2, tw, th)};
    }
    case Choices::Fit::Cover: {
        const qint64 sw =
            wider ? std::clamp<qint64>(RoundedRatio(h, kPictureWidth, kPictureHeight), 1, w) : w;
        const qint64 sh =
            wider ? h : std::clamp<qint64>(RoundedRatio(w, kPictureHeight, kPictureWidth), 1, h);
        return {QRect(int((w - sw) / 2), int((h - sh) / 2), int(sw), int(sh)), whole};
    }
    }
    return {all, whole};
}

// ---- Scale ----------------------------------------------------------------

void SampleGreys(const QImage& image, const Placement& place, PictureGreys& greys)
{
    const QRect& from = place.from;
    const QRect& to = place.to;
    for (int ty = 0; ty < to.height(); ++ty) {
        const QRgb* row =
            SourceRow(image, from.top() + int(qint64(ty) * from.height() / to.height()));
        for (int tx = 0; tx < to.width(); ++tx) {
            const QRgb pixel = row[from.left() + int(qint64(tx) * from.width() / to.width())];
            greys[PixelIndex(to.left() + tx, to.top() + ty)] =
                std::uint8_t(GreyOf(qRed(pixel), qGreen(pixel), qBlue(pixel)));
        }
    }
}

namespace {

// What a band of source rows adds up, in buffers made before any thread
// starts: a thread's work then allocates nothing, so running out of memory
// can only happen on the calling thread.
struct BandSums {
    std::vector<std::uint8_t> rowGreys;
    std::vector<qint64> rowSums;
    std::vector<qint64> totals; // the band's share of each target pixel's weighted sum
};

struct AverageGrid {
    const QImage* image = nullptr;
    QRect from;
    QRect to;
    std::vector<Span> spans; // of each target column
};

// Source rows first..last - 1 (of from) greyed, summed into their target
// columns, and added with their vertical overlap into the target rows they
// touch (two at most when the source is taller than the target).
void SumBand(const AverageGrid& grid, qint64 first, qint64 last, BandSums& band) noexcept
{
    const qint64 sh = grid.from.height();
    const qint64 th = grid.to.height();
    const int tw = grid.to.width();
    for (qint64 r = first; r < last; ++r) {
        GreysOf(SourceRow(*grid.image, grid.from.top() + int(r)) + grid.from.left(),
                band.rowGreys.size(), band.rowGreys.data());
        SumRow(band.rowGreys.data(), grid.spans, tw, band.rowSums);
        const qint64 start = r * th;
        const qint64 end = start + th;
        for (qint64 ty = start / sh; ty <= (end - 1) / sh; ++ty) {
            const qint64 weight = std::min(end, (ty + 1) * sh) - std::max(start, ty * sh);
            qint64* total = band.totals.data() + ty * tw;
            for (int tx = 0; tx < tw; ++tx)
                total[tx] += weight * band.rowSums[std::size_t(tx)];
        }
    }
}

// Below this many source pixels a conversion takes well under a millisecond
// and more threads would cost more than they save.
constexpr qint64 kPixelsForThreads = 1 << 20;

int BandsFor(qint64 pixels, qint64 rows, int threads)
{
    if (threads <= 0)
        threads = pixels < kPixelsForThreads
                      ? 1
                      : int(std::max(1u, std::min(std::thread::hardware_concurrency(), 16u)));
    return int(std::clamp<qint64>(threads, 1, rows));
}

} // namespace

// Every source pixel is read once, so a large picture costs little more than
// reading it did. The source rows are cut into bands, one a thread, each
// adding into sums of its own, and the bands' sums are added at the end: the
// sums are whole numbers, so the result is the same whatever the number of
// bands and whichever finishes first.
void AverageGreys(const QImage& image, const Placement& place, PictureGreys& greys, int threads)
{
    AverageGrid grid{&image, place.from, place.to, {}};
    const qint64 sw = grid.from.width();
    const qint64 sh = grid.from.height();
    const int tw = grid.to.width();
    const qint64 th = grid.to.height();
    grid.spans.resize(std::size_t(tw));
    for (int tx = 0; tx < tw; ++tx)
        grid.spans[std::size_t(tx)] = SpanOf(tx, sw, tw);
    const int bands = BandsFor(sw * sh, sh, threads);
    std::vector<BandSums> sums(static_cast<std::size_t>(bands));
    for (BandSums& band : sums) {
        band.rowGreys.resize(std::size_t(sw));
        band.rowSums.resize(std::size_t(tw));
        band.totals.assign(std::size_t(tw * th), 0);
    }
    const auto rowOf = [&](int band) { return sh * band / bands; };
    {
        std::vector<std::jthread> workers;
        int band = 1;
        try {
            for (; band < bands; ++band)
                workers.emplace_back(SumBand, std::cref(grid), rowOf(band), rowOf(band + 1),
                                     std::ref(sums[std::size_t(band)]));
        } catch (const std::system_error&) {
            // No thread to be had: the bands left are summed here.
        }
        for (int here = band; here < bands; ++here)
            SumBand(grid, rowOf(here), rowOf(here + 1), sums[std::size_t(here)]);
        SumBand(grid, rowOf(0), rowOf(1), sums.front());
    } // the workers are joined here
    const qint64 area = sw * sh;
    for (qint64 ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            qint64 total = 0;
            for (const BandSums& band : sums)
                total += band.totals[std::size_t(ty * tw + tx)];
            greys[PixelIndex(grid.to.left() + tx, grid.to.top() + int(ty))] =
                std::uint8_t(RoundedHalfEven(total, area));
        }
}

// ---- Tone -----------------------------------------------------------------

// The value in hundredths of every grey 0..255.
std::array<int, 256> ToneTable(const Choices& choices)
{
    const int contrast = std::clamp(choices.contrast, kToneMin, kToneMax);
    const int brightness = std::clamp(choices.brightness, kToneMin, kToneMax);
    std::array<int, 256> table{};
    for (int g = 0; g < 256; ++g) {
        const int value =
            std::clamp(12800 + (g - 128) * (100 + contrast) + 255 * brightness, 0, kWhite);
        table[std::size_t(g)] = choices.invert ? kWhite - value : value;
    }
    return table;
}

// ---- Levels ---------------------------------------------------------------

void NearestLevels(const PictureValues& values, const QRect& to, PackedPicture& picture)
{
    for (int y = to.top(); y <= to.bottom(); ++y)
        for (int x = to.left(); x <= to.right(); ++x)
            SetLevel(picture, x, y, NearestLevel(values[PixelIndex(x, y)]));
}

void DiffuseLevels(const PictureValues& values, const QRect& to, PackedPicture& picture)
{
    // The errors carried into this row and the next, with a spare slot at
    // each end for the shares that leave the rectangle.
    std::array<int, kPictureWidth + 2> here{};
    std::array<int, kPictureWidth + 2> below{};
    for (int y = to.top(); y <= to.bottom(); ++y) {
        // Column x's slot in here and below is i.
        std::size_t i = 1;
        for (int x = to.left(); x <= to.right(); ++x, ++i) {
            const int wanted = values[PixelIndex(x, y)] + here[i];
            const int level = NearestLevel(wanted);
            SetLevel(picture, x, y, level);
            const int error = wanted - kLevelValue[std::size_t(level)];
            const int right = error * 7 / 16;
            const int belowLeft = error * 3 / 16;
            const int belowMiddle = error * 5 / 16;
            here[i + 1] += right;
            below[i - 1] += belowLeft;
            below[i] += belowMiddle;
            below[i + 1] += error - right - belowLeft - belowMiddle;
        }
        here = below;
        here.front() = 0;
        here[std::size_t(to.width()) + 1] = 0;
        below.fill(0);
    }
}

void OrderedLevels(const PictureValues& values, const QRect& to, PackedPicture& picture)
{
    for (int y = to.top(); y <= to.bottom(); ++y)
        for (int x = to.left(); x <= to.right(); ++x)
            SetLevel(picture, x, y, OrderedLevel(values[PixelIndex(x, y)], x, y));
}

// ---- The conversion -------------------------------------------------------

const QStringList& ScaleNames()
{
    static const QStringList names = {QStringLiteral("sample"), QStringLiteral("average")};
    return names;
}

const QStringList& LevelsNames()
{
    static const QStringList names = {QStringLiteral("nearest"), QStringLiteral("diffuse"),
                                      QStringLiteral("ordered")};
    return names;
}

const QStringList& FitNames()
{
    static const QStringList names = {QStringLiteral("stretch"), QStringLiteral("contain"),
                                      QStringLiteral("cover")};
    return names;
}

QString NameOf(ConvertChoices::Scale scale)
{
    return NameIn(ScaleNames(), scale);
}

QString NameOf(ConvertChoices::Levels levels)
{
    return NameIn(LevelsNames(), levels);
}

QString NameOf(ConvertChoices::Fit fit)
{
    return NameIn(FitNames(), fit);
}

std::optional<ConvertChoices::Scale> ScaleFromName(const QString& name)
{
    return FromNameIn<ConvertChoices::Scale>(ScaleNames(), name);
}

std::optional<ConvertChoices::Levels> LevelsFromName(const QString& name)
{
    return FromNameIn<ConvertChoices::Levels>(LevelsNames(), name);
}

std::optional<ConvertChoices::Fit> FitFromName(const QString& name)
{
    return FromNameIn<ConvertChoices::Fit>(FitNames(), name);
}

bool ToneInRange(const ConvertChoices& choices)
{
    const auto inRange = [](int v) { return v >= kToneMin && v <= kToneMax; };
    return inRange(choices.contrast) && inRange(choices.brightness);
}

std::optional<PackedPicture> ConvertPicture(const QImage& source, const ConvertChoices& choices)
{
    return ConvertPicture(source, choices, 0);
}

std::optional<PackedPicture> ConvertPicture(const QImage& source, const ConvertChoices& choices,
                                            int threads)
{
    if (source.isNull())
        return std::nullopt;
    const QImage image = AsRgb32(source);
    const Placement place = PlacePicture(image.size(), choices.fit);
    PictureGreys greys{};
    if (choices.scale == Choices::Scale::Average)
        AverageGreys(image, place, greys, threads);
    else
        SampleGreys(image, place, greys);
    const std::array<int, 256> tone = ToneTable(choices);
    PictureValues values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = tone[greys[i]];
    PackedPicture picture;
    picture.fill(0xFF); // white around a contained picture
    switch (choices.levels) {
    case Choices::Levels::Nearest:
        NearestLevels(values, place.to, picture);
        break;
    case Choices::Levels::Diffuse:
        DiffuseLevels(values, place.to, picture);
        break;
    case Choices::Levels::Ordered:
        OrderedLevels(values, place.to, picture);
        break;
    }
    return picture;
}
