/*
 * Saves a base for the command line, turning the outcome of SaveBase into an exit code and any
 * trouble into a message on standard error.
 */
#include "basesave.h"

#include "basefile.h"
#include "console.h"
#include "displaytext.h"

int SaveBaseOrSayWhy(const QString& path, const RecordSource& records, BlockList& blockIDs)
{
    SaveReport report;
    QString fileName;
    if (!SaveBase(path, records, blockIDs, fileName, &report)) {
        const QString why =
            report.error.isEmpty() ? QStringLiteral("the file cannot be written") : report.error;
        PrintError(QStringLiteral("%1: not written: %2").arg(path, why));
        return kExitFileFailed;
    }
    // firstLeftOut counts from 0, so 4 is told as record 5. This is only a notice, and control
    // goes on to kExitOk.
    if (report.leftOut > 0)
        PrintError(QStringLiteral("%1: %2 from record %3 on did not fit under the %4-byte limit "
                                  "and %5 left out; %6 of %7 written")
                       .arg(path, Counted(report.leftOut, "record", "records"),
                            Grouped(report.firstLeftOut + 1), Grouped(kBaseSizeLimit),
                            Plural(report.leftOut, "was", "were"), Grouped(report.written),
                            Grouped(records.Count())));
    return kExitOk;
}
