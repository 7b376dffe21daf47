#pragma once

#include "picturecodec.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// How an outside picture becomes a 48 x 50 picture in four grey levels: the
// choices Change picture and glbtool pack offer. Every choice works on the
// exact greys of MakeGray (GreyOf of each source pixel) and the result is
// reduced to the four levels black 0, grey 128, silver 192 and white 255.
//
// The default choices give what ImportPicture(source, record) gives: each
// target pixel takes one source pixel (whole-pixel stretch), and its grey
// goes to the nearest level.
struct ConvertChoices {
    enum class Scale {
        Sample,  // each target pixel takes the one source pixel at its corner
        Average, // the area-weighted mean of the greys of the source pixels it covers
    };
    enum class Levels {
        Nearest, // the nearest level
        Diffuse, // Floyd-Steinberg error diffusion
        Ordered, // 4 x 4 Bayer thresholds between the two neighbouring levels
    };
    enum class Fit {
        Stretch, // the whole picture onto 48 x 50, each direction on its own
        Contain, // the whole picture with its aspect kept, centred, white around
        Cover,   // 48 x 50 filled with the aspect kept, centred, the overflow cut
    };

    Scale scale = Scale::Sample;
    Levels levels = Levels::Nearest;
    Fit fit = Fit::Stretch;
    int contrast = 0;   // kToneMin..kToneMax
    int brightness = 0; // kToneMin..kToneMax
    bool invert = false;

    bool IsDefault() const { return *this == ConvertChoices{}; }
    friend bool operator==(const ConvertChoices&, const ConvertChoices&) = default;
};

// The range of contrast and brightness.
inline constexpr int kToneMin = -100;
inline constexpr int kToneMax = 100;

// The names the JSON text and the window give the choices, all in the order
// of their enums: "sample", "average"; "nearest", "diffuse", "ordered";
// "stretch", "contain", "cover".
const QStringList& ScaleNames();
const QStringList& LevelsNames();
const QStringList& FitNames();

QString NameOf(ConvertChoices::Scale scale);
QString NameOf(ConvertChoices::Levels levels);
QString NameOf(ConvertChoices::Fit fit);

// The choice a name stands for (exactly as written, lower case); nothing for
// any other text.
std::optional<ConvertChoices::Scale> ScaleFromName(const QString& name);
std::optional<ConvertChoices::Levels> LevelsFromName(const QString& name);
std::optional<ConvertChoices::Fit> FitFromName(const QString& name);

// True when contrast and brightness both lie in kToneMin..kToneMax.
bool ToneInRange(const ConvertChoices& choices);

// The 48 x 50 picture that source becomes under choices; nothing for an empty
// (null) source. Contrast and brightness outside their range count as the
// nearest end of it. The source is read as Format_RGB32 (converted in a copy
// when it is in another format), so that every format gives the colours
// ImportPicture sees. Throws std::bad_alloc where memory runs out.
//
// With default choices the result equals PicData after ImportPicture(source,
// record), which the tests and the picture fuzzer hold to; ImportPicture with
// choices (model/qlrecord.h) still calls that function itself for them. This
// one is also what a preview shows.
[[nodiscard]] std::optional<PackedPicture> ConvertPicture(const QImage& source,
                                                          const ConvertChoices& choices);
// The same with the work on a large picture spread over threads threads (0:
// as many as the machine has cores); the result is the same byte for byte
// whatever their number.
[[nodiscard]] std::optional<PackedPicture>
ConvertPicture(const QImage& source, const ConvertChoices& choices, int threads);
