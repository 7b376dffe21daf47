#include "openedbase.h"

#include "console.h"
#include "oldbase.h"

#include <QFileInfo>

namespace {

constexpr qint64 kHeaderSize = 24; // magic and block list

} // namespace

void OpenBase(const QString& path, BaseKind kind, OpenedBase& base)
{
    CapturedMessages messages;
    QString fileName;
    base.ok = kind == BaseKind::Old
                  ? ImportOldBase(path, base.records, base.blockIDs, messages)
                  : LoadBase(path, base.records, base.blockIDs, fileName, messages, &base.report);
    // The readers show at most one message; none leaves message null.
    if (!messages.texts.isEmpty())
        base.message = messages.texts.join(QLatin1Char('\n'));
    if (!base.ok) {
        while (base.records.Count() > 0)
            base.records.Delete(base.records.Count() - 1);
        base.blockIDs.fill(0);
    }
}

bool OpenBaseOrSayWhy(const QString& path, BaseKind kind, OpenedBase& base)
{
    OpenBase(path, kind, base);
    if (!base.ok)
        PrintError(QStringLiteral("%1: not read as %2: %3")
                       .arg(path, KindName(kind), WhyNotRead(path, kind, base)));
    return base.ok;
}

QString WhyNotRead(const QString& path, BaseKind kind, const OpenedBase& base)
{
    if (!base.message.isNull())
        return base.message;
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("no such file");
    if (!info.isFile())
        return QStringLiteral("not a file");
    // The compressed reader accepts the size from 14 bytes on, but the block
    // list needs the whole header.
    if (kind == BaseKind::Compressed && info.size() < kHeaderSize)
        return QStringLiteral("the header is cut short: %1 bytes, a header takes %2")
            .arg(info.size())
            .arg(kHeaderSize);
    return QStringLiteral("the file cannot be opened or read");
}

QString WhyStoppedEarly(const QString& path, const LoadReport& report)
{
    switch (report.stop) {
    case LoadStop::EndOfFile:
        return QStringLiteral("the last record ends at the end of the file");
    case LoadStop::BytesLeftOver: {
        const qint64 left = QFileInfo(path).size() - report.stopOffset;
        return QStringLiteral("%1 byte(s) left over behind the last record").arg(left);
    }
    case LoadStop::RunsPastEnd:
        return QStringLiteral("the record runs past the end of the file");
    case LoadStop::BadLength:
        return QStringLiteral("bad length word (below 2 or above %1)").arg(kMaxLengthWord);
    case LoadStop::BadBlock:
        return QStringLiteral("the record's block does not expand");
    }
    return {};
}

QString KindName(BaseKind kind)
{
    return kind == BaseKind::Old ? QStringLiteral("an old base")
                                 : QStringLiteral("a compressed base");
}
