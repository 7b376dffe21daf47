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
