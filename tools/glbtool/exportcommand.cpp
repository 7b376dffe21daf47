// export: every record's picture as a PNG file, enlarged by whole pixels.
#include "commands.h"

#include "console.h"
#include "displaytext.h"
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
    const int lastRow = base.records.Count() - 1;
    for (int row = 0; row <= lastRow; ++row) {
        const TQLRecord& record = base.records.Record(row);
        const QString path = folder.filePath(ExportName(row, record.ID, lastRow));
        QString error;
        if (!WriteImageFile(PictureImage(record.PicData, call.Number("scale").value_or(1)), path,
                            "png", &error)) {
            PrintError(QStringLiteral("%1: not written: %2").arg(path, error));
            return kExitFileFailed;
        }
        PrintLine(path);
    }
    // The pictures read are written all the same, but a base read in part
    // must not pass for the whole base.
    if (!base.ReadWhole()) {
        PrintError(QStringLiteral("%1: %2; %3 written to %4")
                       .arg(call.args[0], base.StoppedEarly(),
                            Counted(base.records.Count(), "picture", "pictures"), call.args[1]));
        return kExitFileFailed;
    }
    return kExitOk;
}
