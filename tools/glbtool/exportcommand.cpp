// export: every record's picture as a PNG file, enlarged by whole pixels.
#include "commands.h"

#include "console.h"

#include <QDir>
#include <QImage>
#include <QImageWriter>

namespace {

// NNN_IDDDDD.png: the row (at least three digits) and the ID (five).
QString ExportName(int row, std::uint16_t id)
{
    return QString::asprintf("%03d_ID%05d.png", row, int(id));
}

// The record's own bitmap, which is what the window draws, each pixel made a
// scale x scale square.
QImage Enlarged(const TQLRecord& record, int scale)
{
    const QImage image = record.Image().convertToFormat(QImage::Format_RGB32);
    return image.scaled(image.width() * scale, image.height() * scale, Qt::IgnoreAspectRatio,
                        Qt::FastTransformation);
}

bool WritePng(const QImage& image, const QString& path)
{
    QImageWriter writer(path, "png");
    if (writer.write(image))
        return true;
    PrintError(QStringLiteral("%1: not written: %2").arg(path, writer.errorString()));
    return false;
}

} // namespace

int RunExport(const Invocation& call)
{
    OpenedBase base;
    if (!OpenBaseOrSayWhy(call.args[0], call.kind, base))
        return kExitFileFailed;
    const QDir folder(call.args[1]);
    if (!folder.mkpath(QStringLiteral("."))) {
        PrintError(QStringLiteral("%1: the folder cannot be made").arg(call.args[1]));
        return kExitFileFailed;
    }
    for (int row = 0; row < base.records.Count(); ++row) {
        const TQLRecord& record = base.records.Record(row);
        const QString path = folder.filePath(ExportName(row, record.ID));
        if (!WritePng(Enlarged(record, call.scale), path))
            return kExitFileFailed;
        PrintLine(path);
    }
    return kExitOk;
}
