// DecompressPicture on arbitrary blocks. The expansion must stay inside the
// 600-byte destination (guard bytes behind it stay untouched, which matters
// because the compression library itself carries no sanitizer), leave the
// bytes it did not produce as they were, and not depend on what the
// destination held before.
#include "fuzzcheck.h"

#include "pictureblock.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace {

constexpr std::uint8_t kGuardByte = 0x5A;
constexpr std::uint8_t kFormerByte = 0xA5;

struct Guarded {
    PackedPicture picture;
    std::array<std::uint8_t, 256> guard;
};
static_assert(offsetof(Guarded, guard) == kPackedSize);

int Expand(const std::uint8_t* data, std::size_t size, Guarded& out, std::uint8_t former)
{
    out.picture.fill(former);
    out.guard.fill(kGuardByte);
    const int written = DecompressPicture(data, size, out.picture);
    FUZZ_CHECK(std::all_of(out.guard.begin(), out.guard.end(),
                           [](std::uint8_t b) { return b == kGuardByte; }));
    FUZZ_CHECK(written >= 0 && written <= kPackedSize);
    if (size == 0)
        FUZZ_CHECK(written == 0);
    return written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Guarded first;
    Guarded second;
    const int written = Expand(data, size, first, kFormerByte);
    FUZZ_CHECK(Expand(data, size, second, 0x00) == written);
    if (written == 0)
        return 0;
    FUZZ_CHECK(
        std::equal(first.picture.begin(), first.picture.begin() + written, second.picture.begin()));
    FUZZ_CHECK(std::all_of(first.picture.begin() + written, first.picture.end(),
                           [](std::uint8_t b) { return b == kFormerByte; }));
    return 0;
}
