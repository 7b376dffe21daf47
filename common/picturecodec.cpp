#include "picturecodec.h"

#include "greyweights.h"

#include <cstring>
#include <new>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// Palette entries of the four grey levels.
constexpr std::array<uchar, 4> kLevelPaletteIndex = {0, 7, 8, 15};

// The palette indices of the four pixels a packed byte holds, leftmost first,
// for every byte value: one look-up a byte instead of shifts a pixel.
using FourIndices = std::array<uchar, 4>;
constexpr std::array<FourIndices, 256> MakeUnpackTable()
{
    std::array<FourIndices, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        for (int n = 0; n < 4; ++n)
            table[byte][n] = kLevelPaletteIndex[(byte >> PackedShift(n)) & 3];
    return table;
}
constexpr std::array<FourIndices, 256> kUnpackTable = MakeUnpackTable();

// Unpacks count packed bytes into the palette indices of their 4 * count
// pixels, a table look-up a byte.
void UnpackRun(const std::uint8_t* packed, int count, uchar* indices)
{
    for (int k = 0; k < count; ++k)
        std::memcpy(indices + 4 * k, kUnpackTable[packed[k]].data(), 4);
}

#if defined(__x86_64__) || defined(__i386__)
#define GLB_UNPACK_SHUFFLED 1

// Sixteen packed bytes at a time: each of the four bit pairs of every byte
// picks its palette index out of a 16-byte table with one byte shuffle, and
// the four results are interleaved back into pixel order. Processors without
// the shuffle (SSSE3, all but the oldest x86-64 ones have it) use the table.
__attribute__((target("ssse3"))) void UnpackRunShuffled(const std::uint8_t* packed, int count,
                                                        uchar* indices)
{
    const __m128i paletteIndex =
        _mm_setr_epi8(kLevelPaletteIndex[0], kLevelPaletteIndex[1], kLevelPaletteIndex[2],
                      kLevelPaletteIndex[3], 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i levelMask = _mm_set1_epi8(3);
    int k = 0;
    for (; k + 16 <= count; k += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(packed + k));
        // Shifting 16-bit lanes is exact for the low two bits of every byte.
        const __m128i first =
            _mm_shuffle_epi8(paletteIndex, _mm_and_si128(_mm_srli_epi16(bytes, 6), levelMask));
        const __m128i second =
            _mm_shuffle_epi8(paletteIndex, _mm_and_si128(_mm_srli_epi16(bytes, 4), levelMask));
        const __m128i third =
            _mm_shuffle_epi8(paletteIndex, _mm_and_si128(_mm_srli_epi16(bytes, 2), levelMask));
        const __m128i fourth = _mm_shuffle_epi8(paletteIndex, _mm_and_si128(bytes, levelMask));
        const __m128i low12 = _mm_unpacklo_epi8(first, second);
        const __m128i high12 = _mm_unpackhi_epi8(first, second);
        const __m128i low34 = _mm_unpacklo_epi8(third, fourth);
        const __m128i high34 = _mm_unpackhi_epi8(third, fourth);
        auto* out = reinterpret_cast<__m128i*>(indices + 4 * k);
        _mm_storeu_si128(out, _mm_unpacklo_epi16(low12, low34));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(low12, low34));
        _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(high12, high34));
        _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(high12, high34));
    }
    UnpackRun(packed + k, count - k, indices + 4 * k);
}

bool CanShuffle()
{
    static const bool supported = __builtin_cpu_supports("ssse3");
    return supported;
}
#endif

int LevelOfRed(int red)
{
    switch (red) {
    case 128:
        return 1;
    case 192:
        return 2;
    case 255:
        return 3;
    default:
        return 0;
    }
}

} // namespace

TColor GreyLevelColour(int level)
{
    static constexpr std::array<TColor, 4> colours = {clBlack, clGray, clSilver, clWhite};
    return colours[level & 3];
}

void UnpackPicture(const PackedPicture& packed, TBitmap& bitmap)
{
    // Writing palette indices directly gives the same pixels as writing the
    // level colours and reducing to the palette afterwards, without the search.
    // Every pixel is written below, so the bitmap is neither cleared nor
    // converted first.
    bitmap.SetIndexedSizeForOverwrite(kPictureWidth, kPictureHeight);
    uchar* const firstRow = bitmap.IndexRow(0);
    if (!firstRow) // never with the bitmap just sized
        throw std::bad_alloc();
    const qsizetype stride = bitmap.Image().bytesPerLine();
    constexpr int bytesPerRow = kPictureWidth / 4;
    // The rows of a 48-pixel-wide palette image follow each other without a
    // gap, so the whole picture is unpacked in one run.
    if (stride == kPictureWidth) {
#ifdef GLB_UNPACK_SHUFFLED
        if (CanShuffle()) {
            UnpackRunShuffled(packed.data(), kPackedSize, firstRow);
            return;
        }
#endif
        UnpackRun(packed.data(), kPackedSize, firstRow);
        return;
    }
    for (int y = 0; y < kPictureHeight; ++y)
        UnpackRun(packed.data() + bytesPerRow * y, bytesPerRow, firstRow + stride * y);
}

void PackPicture(const TBitmap& bitmap, PackedPicture& packed)
{
    packed.fill(0);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            SetLevel(packed, x, y, LevelOfRed(int(bitmap.Pixel(x, y) & 0xFF)));
}

void MakeGray(TBitmap& surface)
{
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            const TColor c = surface.Pixel(x, y);
            const int g = GreyOf(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
            surface.SetPixel(x, y, TColor(g) * 0x010101);
        }
    }
}
