#include "commands.h"

#include "basejson.h"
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

// Writes the base as Save As... does. Records that did not fit under the size
// limit are reported on standard error, the first of them by its number
// (from 1); the save itself succeeded and wrote exactly what the window's
// save writes, so the exit code stays 0.
int Save(const QString& path, const RecordList& records, BlockList& blockIDs)
{
    SaveReport report;
    QString fileName;
    if (!SaveBase(path, records, blockIDs, fileName, &report)) {
        const QString why =
            report.error.isEmpty() ? QStringLiteral("the file cannot be written") : report.error;
        PrintError(QStringLiteral("%1: not written: %2").arg(path, why));
        return kExitFileFailed;
    }
    if (report.leftOut > 0)
        PrintError(QStringLiteral("%1: %2 record(s) from record %3 on did not fit under the "
                                  "%4-byte limit and were left out; %5 of %6 written")
                       .arg(path)
                       .arg(report.leftOut)
                       .arg(report.firstLeftOut + 1)
                       .arg(Grouped(kBaseSizeLimit))
                       .arg(report.written)
                       .arg(records.Count()));
    return kExitOk;
}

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
    // A base that was not read is still shown, as ok false with its message.
    if (!PrintData(BaseToJson(base.ok, base.message, base.blockIDs, base.records))) {
        PrintError(QStringLiteral("standard output cannot be written"));
        return kExitFileFailed;
    }
    return read ? kExitOk : kExitFileFailed;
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
    return Save(out, records, blockIDs);
}

int RunConvert(const Invocation& call)
{
    OpenedBase base;
    if (!OpenBaseOrSayWhy(call.args[0], BaseKind::Old, base))
        return kExitFileFailed;
    return Save(call.args[1], base.records, base.blockIDs);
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
    PrintLine(QStringLiteral("Records: %1").arg(base.records.Count()));
    PrintLine(QStringLiteral("Block list: %1").arg(BlockListLine(base.blockIDs)));
    PrintLine(
        QStringLiteral("Bytes used: %1 of %2").arg(Grouped(room.used), Grouped(kBaseSizeLimit)));
    if (room.report.leftOut > 0)
        PrintLine(QStringLiteral("A save leaves out %1 record(s), from record %2 on")
                      .arg(room.report.leftOut)
                      .arg(room.report.firstLeftOut + 1));
    if (call.kind == BaseKind::Compressed && base.report.stop != LoadStop::EndOfFile)
        PrintLine(QStringLiteral("Read stopped early at byte offset %1: %2")
                      .arg(base.report.stopOffset)
                      .arg(base.report.StopReason()));
    return kExitOk;
}

int RunCheck(const Invocation& call)
{
    const QString& path = call.args[0];
    OpenedBase base;
    if (!OpenBaseOrSayWhy(path, call.kind, base))
        return kExitFileFailed;
    // The old reader takes a file of the right size whole; only the
    // compressed one can stop early and still succeed.
    if (call.kind == BaseKind::Compressed && base.report.stop != LoadStop::EndOfFile) {
        PrintError(QStringLiteral("%1: read stopped early at byte offset %2: %3; %4 record(s) "
                                  "read before it")
                       .arg(path)
                       .arg(base.report.stopOffset)
                       .arg(base.report.StopReason())
                       .arg(base.records.Count()));
        return kExitFileFailed;
    }
    PrintLine(QStringLiteral("%1: the whole file was read as %2: %3 record(s)")
                  .arg(path, KindName(call.kind))
                  .arg(base.records.Count()));
    return kExitOk;
}
