#include "greyweights.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// Every value that occurs is an integer multiple of 2^-67 and below 2^8, so it
// fits a 128-bit fixed-point number with 67 fraction bits.
constexpr int kFractionBits = 67;

struct Fixed {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;

    int BitLength() const { return hi ? 128 - std::countl_zero(hi) : 64 - std::countl_zero(lo); }
    bool Bit(int n) const { return n >= 64 ? (hi >> (n - 64)) & 1 : (lo >> n) & 1; }
    // True when any of the lowest n bits is set.
    bool AnyBelow(int n) const
    {
        if (n <= 0)
            return false;
        if (n >= 64)
            return lo != 0 || (n > 64 && (hi & ((std::uint64_t(1) << (n - 64)) - 1)) != 0);
        return (lo & ((std::uint64_t(1) << n) - 1)) != 0;
    }
};

Fixed ShiftLeft(Fixed v, int n)
{
    if (n == 0)
        return v;
    return {v.hi << n | v.lo >> (64 - n), v.lo << n};
}

// v with its lowest n bits cleared, then raised by 2^n when carry is set.
Fixed Truncate(Fixed v, int n, bool carry)
{
    Fixed r = v;
    if (n >= 64) {
        r.lo = 0;
        r.hi &= ~((std::uint64_t(1) << (n - 64)) - 1);
        if (carry)
            r.hi += std::uint64_t(1) << (n - 64);
    } else {
        r.lo &= ~((std::uint64_t(1) << n) - 1);
        if (carry) {
            const std::uint64_t before = r.lo;
            r.lo += std::uint64_t(1) << n;
            r.hi += r.lo < before ? 1 : 0;
        }
    }
    return r;
}

Fixed Add(Fixed a, Fixed b)
{
    Fixed r{a.hi + b.hi, a.lo + b.lo};
    r.hi += r.lo < a.lo ? 1 : 0;
    return r;
}

// Rounds v to the nearest value with a 64-bit significand, ties to even.
Fixed RoundToExtended(Fixed v)
{
    const int drop = v.BitLength() - 64;
    if (drop <= 0)
        return v;
    const bool half = v.Bit(drop - 1);
    const bool sticky = v.AnyBelow(drop - 1);
    const bool odd = v.Bit(drop);
    return Truncate(v, drop, half && (sticky || odd));
}

// factor (0..255) times the significand m scaled by 2^shift, exactly.
Fixed Product(int factor, std::uint64_t m, int shift)
{
    const auto f = std::uint64_t(factor);
    const std::uint64_t low = f * (m & 0xFFFFFFFFu);
    const std::uint64_t high = f * (m >> 32);
    const Fixed exact = Add({high >> 32, high << 32}, {0, low});
    return RoundToExtended(ShiftLeft(exact, shift));
}

// The extended values nearest to 0.3, 0.59 and 0.11, as a 64-bit significand
// and the shift that brings significand * 2^exponent to 67 fraction bits.
constexpr std::uint64_t kRedWeight = 0x999999999999999Aull;   // 2^-65
constexpr std::uint64_t kGreenWeight = 0x970A3D70A3D70A3Dull; // 2^-64
constexpr std::uint64_t kBlueWeight = 0xE147AE147AE147AEull;  // 2^-67
constexpr int kRedShift = kFractionBits - 65;
constexpr int kGreenShift = kFractionBits - 64;
constexpr int kBlueShift = kFractionBits - 67;

int RoundToInteger(Fixed v)
{
    static_assert(kFractionBits > 64);
    const int integer = int(v.hi >> (kFractionBits - 64));
    const bool half = v.Bit(kFractionBits - 1);
    const bool sticky = v.AnyBelow(kFractionBits - 1);
    return integer + (half && (sticky || (integer & 1)) ? 1 : 0);
}

// The grey from the three rounded products: the two sums rounded as the
// extended arithmetic rounds them, then to an integer.
int RoundedSum(Fixed r, Fixed g, Fixed b)
{
    return RoundToInteger(RoundToExtended(Add(RoundToExtended(Add(r, g)), b)));
}

// The rounded products of every channel value, for the pixels whose grey lies
// exactly halfway between two integers. Made once, on first use.
struct ProductTables {
    std::array<Fixed, 256> red;
    std::array<Fixed, 256> green;
    std::array<Fixed, 256> blue;

    ProductTables()
    {
        for (int v = 0; v < 256; ++v) {
            red[std::size_t(v)] = Product(v, kRedWeight, kRedShift);
            green[std::size_t(v)] = Product(v, kGreenWeight, kGreenShift);
            blue[std::size_t(v)] = Product(v, kBlueWeight, kBlueShift);
        }
    }
};

const ProductTables& Products()
{
    static const ProductTables tables;
    return tables;
}

// 100 times the exact grey 0.3 R + 0.59 G + 0.11 B of a QRgb pixel, at most
// 25,500.
inline std::uint32_t HundredfoldGrey(std::uint32_t pixel)
{
    return 30 * ((pixel >> 16) & 0xFF) + 59 * ((pixel >> 8) & 0xFF) + 11 * (pixel & 0xFF);
}

// n / 100 for every n up to 25,599, by a multiplication the compiler can do
// for many pixels at once.
inline std::uint32_t Hundredths(std::uint32_t n)
{
    return (n * 5243u) >> 19;
}

// The exact greys of the pixels marked halfway.
void ResolveHalfway(const std::uint32_t* pixels, const std::uint8_t* halfway, std::size_t count,
                    std::uint8_t* greys)
{
    const ProductTables& products = Products();
    const std::uint8_t* const end = halfway + count;
    for (const std::uint8_t* mark = halfway;
         (mark = static_cast<const std::uint8_t*>(std::memchr(mark, 1, std::size_t(end - mark))));
         ++mark) {
        const auto i = std::size_t(mark - halfway);
        const std::uint32_t p = pixels[i];
        greys[i] =
            std::uint8_t(RoundedSum(products.red[(p >> 16) & 0xFF], products.green[(p >> 8) & 0xFF],
                                    products.blue[p & 0xFF]));
    }
}

} // namespace

int GreyOf(int red, int green, int blue)
{
    return RoundedSum(Product(red, kRedWeight, kRedShift),
                      Product(green, kGreenWeight, kGreenShift),
                      Product(blue, kBlueWeight, kBlueShift));
}

void GreysOf(const std::uint32_t* pixels, std::size_t count, std::uint8_t* greys)
{
    // The extended arithmetic is off the exact value by less than 10^-15
    // (a few roundings of 64-bit significands below 256), so wherever the exact grey is not halfway
    // between two integers it rounds the same way as the exact value does: n / 100 rounded, n the
    // hundredfold grey. Only at halfway (n % 100 == 50, one colour in a
    // hundred) do its own rounding errors decide, and those pixels take the
    // exact rule from the tables. Pixels go in chunks whose halfway marks
    // stay in a small buffer, so that the main loop runs on many pixels at
    // once and the rare halfway pixels are found again with memchr.
    constexpr std::size_t kChunk = 512;
    std::array<std::uint8_t, kChunk> halfway;
    for (std::size_t start = 0; start < count; start += kChunk) {
        const std::size_t n = std::min(kChunk, count - start);
        const std::uint32_t* chunk = pixels + start;
        std::uint8_t* out = greys + start;
        std::uint8_t any = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t hundredfold = HundredfoldGrey(chunk[i]);
            const std::uint32_t whole = Hundredths(hundredfold);
            const std::uint32_t rest = hundredfold - 100 * whole;
            out[i] = std::uint8_t(whole + (rest > 50 ? 1 : 0));
            halfway[i] = rest == 50 ? 1 : 0;
            any |= halfway[i];
        }
        if (any)
            ResolveHalfway(chunk, halfway.data(), n, out);
    }
}
