/*
 * Runs the reader that fits the base's kind and gathers its records, block list, messages and
 * report in one OpenedBase. Success alone does not mean a complete base, so callers that need one
 * ask ReadWhole after opening.
 */
#include "openedbase.h"

#include "console.h"
#include "displaytext.h"
#include "oldbase.h"

bool OpenedBase::ReadWhole() const
{
    // For a compressed base ok is not enough: the loop must also have stopped at the end of the
    // file.
    return ok && (kind == BaseKind::Old || report.stop == LoadStop::EndOfFile);
}

QString OpenedBase::StoppedEarly() const
{
    return QStringLiteral("read stopped early at byte offset %1: %2; %3 read before it")
        .arg(Grouped(report.stopOffset), report.StopReason(),
             Counted(records.Count(), "record", "records"));
}

void OpenBase(const QString& path, BaseKind kind, OpenedBase& base)
{
    base.kind = kind;
    CapturedMessages messages;
    QString fileName;
    base.ok = kind == BaseKind::Old
                  ? ImportOldBase(path, base.records, base.blockIDs, messages, &base.report)
                  : LoadBase(path, base.records, base.blockIDs, fileName, messages, &base.report);
    // The readers show at most one message; none leaves message null.
    if (!messages.texts.isEmpty())
        base.message = messages.texts.join(QLatin1Char('\n'));
    if (!base.ok) {
        // Deletes from the end until none is left; an empty list skips the loop.
        while (base.records.Count() > 0)
            base.records.Delete(base.records.Count() - 1);
        base.blockIDs.fill(0);
    }
}

bool OpenBaseOrSayWhy(const QString& path, BaseKind kind, OpenedBase& base)
{
    OpenBase(path, kind, base);
    // Prints the report's reason, while message keeps what the reader showed, for RunDump to
    // output.
    if (!base.ok)
        PrintError(
            QStringLiteral("%1: not read as %2: %3").arg(path, KindName(kind), base.report.reason));
    return base.ok;
}

QString KindName(BaseKind kind)
{
    return kind == BaseKind::Old ? QStringLiteral("an old base")
                                 : QStringLiteral("a compressed base");
}
