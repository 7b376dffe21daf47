#pragma once

#include "pictureconvert.h"
#include "pictureedits.h"

#include <QByteArray>
#include <QImage>

#include <memory>
#include <optional>

class QMimeData;

// The picture editor's clipboard: what Copy and Cut put on it and what Paste
// takes from it.
//
// A region travels in the editor's own format, under kRegionMimeType: one
// byte for its width (1 to 48), one for its height (1 to 50), then one byte a
// pixel, row by row from the top-left, each a level 0 to 3. The bytes may come
// from any program, so a reader takes nothing but exactly that: any other
// length, a size of 0 or past the picture, or a byte above 3 refuses the
// whole region.
inline constexpr char kRegionMimeType[] = "application/x-glintbook-region";

[[nodiscard]] QByteArray RegionBytes(const PictureRegion& region);
[[nodiscard]] std::optional<PictureRegion> RegionFromBytes(const QByteArray& bytes);

// The region as an image of its own size, each pixel its level's exact grey:
// black 0, grey 128, silver 192, white 255.
[[nodiscard]] QImage RegionImage(const PictureRegion& region);

// What Copy puts on the clipboard: the region in the editor's own format,
// and as a PNG image in the four greys, for any program.
[[nodiscard]] std::unique_ptr<QMimeData> RegionMimeData(const PictureRegion& region);

// The region Paste takes from data:
// - one the editor copied, exactly; when its bytes are malformed, nothing,
//   also should an image come with them: what claims to be a region and is
//   not cannot be trusted for its image either;
// - else an image (PNG first, then any other image type, then a picture the
//   platform decoded), read as Change picture reads a file (size limits
//   first), and converted with choices: one of at most 48 x 50 pixels at its
//   own size, one pixel a pixel, through the choices' contrast, brightness,
//   invert and levels (its scale and fit have nothing to do there); a larger
//   one onto the whole 48 x 50 picture, as Change picture converts it.
// Nothing when data holds neither or the image is refused.
[[nodiscard]] std::optional<PictureRegion> RegionFromMimeData(const QMimeData& data,
                                                              const ConvertChoices& choices);

// Whether data holds what Paste takes, by its types only: a region or an
// image. Whether it can be read shows when it is read.
[[nodiscard]] bool HoldsRegionOrPicture(const QMimeData& data);

// image (any format) converted with choices into a region, as
// RegionFromMimeData converts an image; nothing for a null image.
[[nodiscard]] std::optional<PictureRegion> RegionFromImage(const QImage& image,
                                                           const ConvertChoices& choices);
