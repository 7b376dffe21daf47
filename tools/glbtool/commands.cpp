#include "commands.h"

#include "basejson.h"
#include "basesave.h"
#include "console.h"
#include "displaytext.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

// A JSON text larger than this is no base: the biggest base's text is a
// few megabytes.
constexpr qint64 kMaxJsonSize = qint64(64) << 20;

// Reads device to its end, or until it has given more than limit bytes.
// A pipe gives what its writer has written so far at each read, so one read
// is not enough: standard input is read until it ends.
bool ReadToEnd(QIODevice& device, qint64 limit, QByteArray& text)
{
    text.clear();
    std::vector<char> piece(std::size_t(1) << 16);
    while (text.size() <= limit) {
        const qint64 got = device.read(piece.data(), qint64(piece.size()));
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        text.append(piece.data(), got);
    }
    return true;
}

// The JSON text from path, or standard input for "-"; folder is where the
// text's relative image paths start from.
bool ReadJsonFile(const QString& path, QByteArray& text, QDir& folder)
{
    QFile file;
    bool opened = false;
    if (path == QStringLiteral("-")) {
        opened = file.open(stdin, QIODevice::ReadOnly);
        folder = QDir::current();
    } else {
        file.setFileName(path);
        opened = file.open(QIODevice::ReadOnly);
        folder = QFileInfo(path).absoluteDir();
    }
    if (!opened || !ReadToEnd(file, kMaxJsonSize, text)) {
        PrintError(QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString()));
        return false;
    }
    if (text.size() > kMaxJsonSize) {
        PrintError(QStringLiteral("%1: larger than %2 bytes").arg(path, Grouped(kMaxJsonSize)));
        return false;
    }
    return true;
}

QString BlockListLine(const BlockList& blockIDs)
{
    QStringList ids;
    for (std::uint16_t id : blockIDs)
        ids.append(IdText(id));
    return ids.join(QLatin1Char(' '));
}

// What a save of the base would take of the 65,536 bytes: the file it writes
// less the last record's length word, which the limit does not count. The
// save goes to memory, with a copy of the block list, since saving tidies it.
struct Room {
    qint64 used = 0;
    SaveReport report;
};

bool MeasureSave(const OpenedBase& base, Room& room)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    BlockList blockIDs = base.blockIDs;
    if (!SaveBase(buffer, base.records, blockIDs, &room.report))
        return false;
    room.used = bytes.size() - (room.report.written > 0 ? 2 : 0);
    return true;
}

} // namespace

int RunDump(const Invocation& call)
{
    const QString& path = call.args[0];
    OpenedBase base;
    const bool read = OpenBaseOrSayWhy(path, call.kind, base);
    // A base that was not read is still shown, as ok false with its message;
    // so is one read only in part, with the records read before the damage,
    // so that a script that packs the text again cannot take it for the
    // whole base.
    const bool whole = base.ReadWhole();
    if (read && !whole)
        PrintError(QStringLiteral("%1: %2").arg(path, base.StoppedEarly()));
    const QString message = read && !whole ? base.StoppedEarly() : base.message;
    if (!PrintData(BaseToJson(whole, message, base.blockIDs, base.records))) {
        PrintError(QStringLiteral("standard output cannot be written"));
        return kExitFileFailed;
    }
    return whole ? kExitOk : kExitFileFailed;
}

int RunPack(const Invocation& call)
{
    const QString& jsonPath = call.args[0];
    const QString& out = call.args[1];
    QByteArray text;
    QDir folder;
    if (!ReadJsonFile(jsonPath, text, folder))
        return kExitFileFailed;
    RecordVector records;
    BlockList blockIDs{};
    QString error;
    if (!BaseFromJson(text, folder, records, blockIDs, error)) {
        PrintError(QStringLiteral("%1: %2; %3 not written").arg(jsonPath, error, out));
        return kExitFileFailed;
    }
    return SaveBaseOrSayWhy(out, records, blockIDs);
}

int RunConvert(const Invocation& call)
{
    OpenedBase base;
    if (!OpenBaseOrSayWhy(call.args[0], BaseKind::Old, base))
        return kExitFileFailed;
    return SaveBaseOrSayWhy(call.args[1], base.records, base.blockIDs);
}

int RunInfo(const Invocation& call)
{
    const QString& path = call.args[0];
    OpenedBase base;
    if (!OpenBaseOrSayWhy(path, call.kind, base))
        return kExitFileFailed;
    Room room;
    if (!MeasureSave(base, room)) {
        PrintError(QStringLiteral("%1: %2").arg(path, room.report.error));
        return kExitFileFailed;
    }
    PrintLine(QStringLiteral("%1: %2 of %3 bytes")
                  .arg(path, KindName(call.kind), Grouped(QFileInfo(path).size())));
    PrintLine(QStringLiteral("Records: %1").arg(Grouped(base.records.Count())));
    PrintLine(QStringLiteral("Block list: %1").arg(BlockListLine(base.blockIDs)));
    PrintLine(
        QStringLiteral("Bytes used: %1 of %2").arg(Grouped(room.used), Grouped(kBaseSizeLimit)));
    if (room.report.leftOut > 0)
        PrintLine(QStringLiteral("A save leaves out %1, from record %2 on")
                      .arg(Counted(room.report.leftOut, "record", "records"),
                           Grouped(room.report.firstLeftOut + 1)));
    if (!base.ReadWhole())
        PrintLine(QStringLiteral("Read stopped early at byte offset %1: %2")
                      .arg(Grouped(base.report.stopOffset), base.report.StopReason()));
    return kExitOk;
}

int RunCheck(const Invocation& call)
{
    const QString& path = call.args[0];
    OpenedBase base;
    if (!OpenBaseOrSayWhy(path, call.kind, base))
        return kExitFileFailed;
    if (!base.ReadWhole()) {
        PrintError(QStringLiteral("%1: %2").arg(path, base.StoppedEarly()));
        return kExitFileFailed;
    }
    PrintLine(
        QStringLiteral("%1: the whole file was read as %2: %3")
            .arg(path, KindName(call.kind), Counted(base.records.Count(), "record", "records")));
    return kExitOk;
}
