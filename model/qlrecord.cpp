#include "qlrecord.h"

void TQLRecord::MakeDeferred()
{
    UnpackPicture(PicData, *this);
}

QImage TQLRecord::ImageToDraw() const
{
    if (!Deferred())
        return Image();
    TBitmap drawn;
    UnpackPicture(PicData, drawn);
    return drawn.Image();
}

RecordContent ContentOf(const TQLRecord& record)
{
    return {record.ID, record.PicData};
}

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
    if (source.Image().isNull()) {
        // A source without pixels draws nothing over the record: its own
        // picture is what is greyed and reduced.
        const TBitmap own = record;
        DrawGreyed(own, record, record.PicData);
        return;
    }
    DrawGreyed(source, record, record.PicData);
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
