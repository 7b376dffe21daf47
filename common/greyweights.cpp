#include "greyweights.h"

#include <bit>
#include <cstdint>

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
    const std::uint64_t f = std::uint64_t(factor);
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

} // namespace

int GreyOf(int red, int green, int blue)
{
    const Fixed r = Product(red, kRedWeight, kRedShift);
    const Fixed g = Product(green, kGreenWeight, kGreenShift);
    const Fixed b = Product(blue, kBlueWeight, kBlueShift);
    return RoundToInteger(RoundToExtended(Add(RoundToExtended(Add(r, g)), b)));
}
