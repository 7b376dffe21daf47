#pragma once

#include "picturecodec.h"
#include "pictureconvert.h"
#include "tbitmap.h"

#include <cstdint>

// A picture record: an ID and one 48 x 50 picture in four grey levels, held
// twice. PicData, packed, is what the files store; the record itself, a
// bitmap, is what the window draws. Every operation that changes one copy
// brings the other into line; nothing else changes either.
//
// A new record has ID 0, 600 zero bytes in PicData and an empty 0 x 0 bitmap
// until MakeBlankRecord, UnpackPicture or DrawPicDataWhenNeeded sets it up.
class TQLRecord : public TBitmap { // clazy:exclude=copyable-polymorphic a value, like the bitmap
public:
    std::uint16_t ID = 0;
    PackedPicture PicData{};

    // Makes the bitmap PicData's picture, as UnpackPicture(PicData, *this)
    // would, but unpacks it only when the bitmap is first used: a base of
    // thousands of records, of which a screenful is drawn, then costs neither
    // the time nor the 2,400 bytes a record of the pictures not yet drawn.
    void DrawPicDataWhenNeeded() { Defer(); }

    // The picture as an image to draw, exactly the bitmap's pixels: the
    // bitmap's own image where it is made, else one unpacked from PicData
    // for this caller that the record does not keep. Views draw the records
    // they show through it, so that a base holds no unpacked picture for
    // every row it once showed, only the packed ones.
    QImage ImageToDraw() const;

protected:
    void MakeDeferred() override;
};

// What a record holds, without its drawn bitmap: what is copied, pasted and
// kept by the history, a few hundred bytes a record.
struct RecordContent {
    std::uint16_t id = 0;
    PackedPicture picture{};
    bool operator==(const RecordContent&) const = default;
};

RecordContent ContentOf(const TQLRecord& record);

// ID 0 and a white picture in both copies.
void MakeBlankRecord(TQLRecord& record);

// Replaces the record's picture by source, stretched to 48 x 50 by whole
// pixels, greyed and reduced to the four grey levels. The ID is left alone;
// source is changed only to 24 bits a pixel. The record must be set up.
void ImportPicture(TBitmap& source, TQLRecord& record);

// The same with conversion choices (common/pictureconvert.h). Default choices
// call the function above, so they give exactly what it gives; any others
// set PicData to ConvertPicture's levels and draw the bitmap from PicData as a
// reader does. Source is changed only to 24 bits a pixel; an empty source
// leaves the record as it was. Where memory runs out this throws
// std::bad_alloc with the record as it was.
void ImportPicture(TBitmap& source, TQLRecord& record, const ConvertChoices& choices);
