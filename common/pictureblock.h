#pragma once

#include "picturecodec.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Room for one compressed picture: 600 + 600 / 16 + 64 + 3, LZO1X's worst case.
inline constexpr int kBlockRoom = kPackedSize + kPackedSize / 16 + 64 + 3; // 704

using PictureBlock = std::unique_ptr<std::uint8_t[]>;

// Compresses the 600 bytes with LZO1X-999 into a newly allocated block that
// block then owns. Returns the block's length, or 0 with block empty on failure.
[[nodiscard]] int CompressPicture(const PackedPicture& picture, PictureBlock& block);

// Expands an LZO1X stream into destination without writing past its 600
// bytes. Returns the number of bytes written, or 0 when the stream is broken,
// runs short, leaves bytes over, would overflow the destination or is empty.
[[nodiscard]] int DecompressPicture(const std::uint8_t* block, std::size_t length,
                                    PackedPicture& destination);
