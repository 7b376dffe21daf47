// export: every record's picture as a PNG file, enlarged by whole pixels.
#include "commands.h"

#include "console.h"
#include "pictureexport.h"

#include <QDir>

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
        QString error;
        if (!WriteImageFile(PictureImage(record.PicData, call.scale), path, "png", &error)) {
            PrintError(QStringLiteral("%1: not written: %2").arg(path, error));
            return kExitFileFailed;
        }
        PrintLine(path);
    }
    return kExitOk;
}
