/*
 * Turns 600-byte packed pictures into LZO1X blocks and back, reporting every library error as
 * length 0.
 */
#include "pictureblock.h"

#include <lzo1x.h>

int CompressPicture(const PackedPicture& picture, PictureBlock& block)
{
    block = std::make_unique_for_overwrite<std::uint8_t[]>(kBlockRoom);
    const auto workArea = std::make_unique_for_overwrite<std::uint8_t[]>(LZO1X_999_MEM_COMPRESS);
    lzo_uint length = 0;
    const int result =
        lzo1x_999_compress(picture.data(), picture.size(), block.get(), &length, workArea.get());
    if (result != LZO_E_OK || length == 0 || length > lzo_uint(kBlockRoom)) {
        block.reset();
        return 0;
    }
    return int(length);
}

int DecompressPicture(const std::uint8_t* block, std::size_t length, PackedPicture& destination)
{
    if (block == nullptr || length == 0)
        return 0;
    // Passes the room in (600) and brings the count written out; the decompressor takes it as its
    // limit, so it must be set before the call.
    lzo_uint written = destination.size();
    const int result = lzo1x_decompress_safe(block, length, destination.data(), &written, nullptr);
    return result == LZO_E_OK ? int(written) : 0;
}
