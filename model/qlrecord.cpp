#include "qlrecord.h"

void MakeBlankRecord(TQLRecord& record)
{
    record.ID = 0;
    record.PicData.fill(0xFF);
    record.SetHeight(kPictureHeight);
    record.SetWidth(kPictureWidth);
    record.FillRect(record.ClipRect(), clWhite);
}

void ImportPicture(TBitmap& source, TQLRecord& record)
{
    source.SetPixelFormat(TPixelFormat::pf24bit);
    record.SetPixelFormat(TPixelFormat::pf24bit);
    record.StretchDraw(record.ClipRect(), source);
    MakeGray(record);
    record.SetPixelFormat(TPixelFormat::pf4bit);
    PackPicture(record, record.PicData);
}

void ImportPicture(TBitmap& source, TQLRecord& record, const ConvertChoices& choices)
{
    if (choices.IsDefault()) {
        ImportPicture(source, record);
        return;
    }
    source.SetPixelFormat(TPixelFormat::pf24bit);
    const std::optional<PackedPicture> picture = ConvertPicture(source.Image(), choices);
    if (!picture)
        return;
    // Drawn first: that is what can fail, and then PicData is left alone too.
    UnpackPicture(*picture, record);
    record.PicData = *picture;
}
