/*
 * Puts a load's outcome into words and yes-or-no answers. A reader either ends its loop with a
 * stop and its offset, or calls Fail, which leaves the stop fields untouched.
 */
#include "loadreport.h"

#include "basefile.h"
#include "displaytext.h"

// Failure is tested first because a failed load may still hold the default stop.
bool LoadReport::Damaged() const
{
    return failure == ReadFailure::None && stop != LoadStop::EndOfFile &&
           stop != LoadStop::BytesLeftOver;
}

QString LoadReport::StopReason() const
{
    switch (stop) {
    case LoadStop::EndOfFile:
        return QStringLiteral("the last record ends at the end of the file");
    case LoadStop::BytesLeftOver:
        // With fileSize 1000 and stopOffset 997 this says 3 bytes.
        return Counted(fileSize - stopOffset, "byte", "bytes") +
               QStringLiteral(" left over behind the last record");
    case LoadStop::RunsPastEnd:
        return QStringLiteral("the record runs past the end of the file");
    case LoadStop::BadLength:
        return QStringLiteral("bad length word (below 2 or above %1)").arg(Grouped(kMaxLengthWord));
    case LoadStop::BadBlock:
        return QStringLiteral("the record's block does not expand");
    }
    return {};
}

bool LoadReport::Fail(ReadFailure why, const QString& text)
{
    failure = why;
    reason = text;
    return false;
}
