#include "basefile.h"

#include "atomicfile.h"
#include "displaytext.h"
#include "littleendian.h"
#include "pictureblock.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr std::array<char, 4> kMagic = {'Q', 'L', 'N', '\0'};
constexpr qint64 kMinimumSize = 14;

// Hands out a base file's bytes in order from one buffer that is filled a
// large window at a time, so that a load costs one read call a window instead
// of two a record. It never reads past the size the file had when the load
// began.
class ReadAhead {
public:
    ReadAhead(QIODevice& file, qint64 position, qint64 size)
        : mFile(file), mPosition(position), mUnread(size - position),
          mWindow(std::make_unique_for_overwrite<char[]>(kWindowSize))
    {
    }

    qint64 Position() const { return mPosition; }

    // The next count bytes (count at most the window's size), valid until the
    // next call; nullptr when the file gave fewer.
    const char* Take(int count)
    {
        if (mEnd - mNext < count && !Refill(count))
            return nullptr;
        const char* bytes = mWindow.get() + mNext;
        mNext += count;
        mPosition += count;
        return bytes;
    }

private:
    static constexpr qint64 kWindowSize = 64 * 1024;
    static_assert(kWindowSize >= kMaxLengthWord);

    // Moves the bytes not yet taken to the front and reads behind them, as
    // much as fits, until at least count bytes are there; false when the file
    // gives out or fails first. A device may give fewer bytes a call than
    // asked for.
    bool Refill(int count)
    {
        const qint64 kept = mEnd - mNext;
        std::memmove(mWindow.get(), mWindow.get() + mNext, std::size_t(kept));
        mNext = 0;
        mEnd = kept;
        while (mEnd < count) {
            const qint64 wanted = std::min(kWindowSize - mEnd, mUnread);
            const qint64 got = wanted > 0 ? mFile.read(mWindow.get() + mEnd, wanted) : 0;
            if (got <= 0)
                return false;
            mEnd += got;
            mUnread -= got;
        }
        return true;
    }

    QIODevice& mFile;
    qint64 mPosition; // file offset of the next byte Take hands out
    qint64 mUnread;   // bytes of the file not yet in the window
    std::unique_ptr<char[]> mWindow;
    qint64 mNext = 0; // first byte of the window not yet taken
    qint64 mEnd = 0;  // end of the bytes read into the window
};

bool ReadBlockList(ReadAhead& file, BlockList& blockIDs)
{
    const char* bytes = file.Take(2 * kBlockListSize);
    if (!bytes)
        return false;
    for (int i = 0; i < kBlockListSize; ++i)
        blockIDs[i] = ReadU16(bytes + 2 * i);
    return true;
}

// What one step of the reading loop found.
enum class Step { Record, Stop, Failed };

// Reads the record at the current position into a new row, or says why the
// loop ends there.
Step ReadRecord(ReadAhead& file, qint64 size, RecordList& records, LoadReport& report)
{
    const qint64 start = file.Position();
    report.stopOffset = start;
    if (start >= size - 4) {
        report.stop = start == size ? LoadStop::EndOfFile : LoadStop::BytesLeftOver;
        return Step::Stop;
    }
    const char* word = file.Take(2);
    if (!word)
        return Step::Failed;
    const int length = ReadU16(word);
    if (start + 2 + length > size) {
        report.stop = LoadStop::RunsPastEnd;
        return Step::Stop;
    }
    if (length < 2 || length > kMaxLengthWord) {
        report.stop = LoadStop::BadLength;
        return Step::Stop;
    }
    const char* body = file.Take(length); // the ID and the block
    if (!body)
        return Step::Failed;
    // Default-initialised: the members' own initialisers zero ID and PicData
    // once, where value-initialising would clear the whole record first.
    auto record = std::make_unique_for_overwrite<TQLRecord>();
    record->ID = ReadU16(body);
    const auto* block = reinterpret_cast<const std::uint8_t*>(body + 2);
    if (DecompressPicture(block, std::size_t(length - 2), record->PicData) == 0) {
        report.stop = LoadStop::BadBlock;
        return Step::Stop;
    }
    record->DrawPicDataWhenNeeded();
    records.Append(std::move(record));
    return Step::Record;
}

// Puts the whole file into out; false when a picture does not compress.
// report says which records did not fit.
bool EncodeBase(const RecordSource& records, const BlockList& blockIDs, QByteArray& out,
                SaveReport& report)
{
    out.reserve(kBaseSizeLimit + 2);
    out.append(kMagic.data(), kMagic.size());
    for (std::uint16_t id : blockIDs)
        AppendU16(out, id);
    for (int row = 0; row < records.Count(); ++row) {
        const TQLRecord& record = records.Record(row);
        PictureBlock block;
        const int blockLength = CompressPicture(record.PicData, block);
        if (blockLength == 0) {
            report.error = QStringLiteral("The picture of record %1 could not be compressed.")
                               .arg(Grouped(row + 1));
            return false;
        }
        const int length = blockLength + 2;
        // The record's own length word does not count towards the limit.
        if (!RecordFits(out.size(), length)) {
            report.leftOut = records.Count() - row;
            report.firstLeftOut = row;
            break;
        }
        AppendU16(out, std::uint16_t(length));
        AppendU16(out, record.ID);
        out.append(reinterpret_cast<const char*>(block.get()), blockLength);
        ++report.written;
    }
    return true;
}

bool WriteBase(QIODevice& out, const RecordSource& records, const BlockList& blockIDs,
               SaveReport& report)
{
    QByteArray bytes;
    if (!EncodeBase(records, blockIDs, bytes, report))
        return false;
    if (out.write(bytes) != bytes.size()) {
        report.error = out.errorString();
        return false;
    }
    return true;
}

// Why the file gave out before the bytes it promised.
QString ShortReadReason(qint64 size, qint64 offset)
{
    if (size < kHeaderSize)
        return QStringLiteral("the header is cut short: %1 bytes, a header takes %2")
            .arg(size)
            .arg(kHeaderSize);
    return QStringLiteral("the file could not be read at byte offset %1").arg(offset);
}

bool ReadHeader(ReadAhead& reader, qint64 size, BlockList& blockIDs, MessageSink& messages,
                LoadReport& report)
{
    const char* magic = reader.Take(int(kMagic.size()));
    if (!magic)
        return report.Fail(ReadFailure::ShortRead, ShortReadReason(size, reader.Position()));
    if (!std::equal(kMagic.begin(), kMagic.end(), magic)) {
        messages.Show(QString::fromLatin1(kMessageNotCompressed));
        return report.Fail(ReadFailure::WrongMagic, QString::fromLatin1(kMessageNotCompressed));
    }
    if (!ReadBlockList(reader, blockIDs))
        return report.Fail(ReadFailure::ShortRead, ShortReadReason(size, reader.Position()));
    return true;
}

bool ReadBase(QIODevice& file, RecordList& records, BlockList& blockIDs, MessageSink& messages,
              LoadReport& report)
{
    const qint64 size = file.size();
    report.fileSize = size;
    if (size < kMinimumSize) {
        messages.Show(QString::fromLatin1(kMessageNotV2));
        return report.Fail(ReadFailure::TooShort, QString::fromLatin1(kMessageNotV2));
    }
    // The header comes through the same window as the records: one read
    // call for the whole of a typical base.
    ReadAhead reader(file, file.pos(), size);
    if (!ReadHeader(reader, size, blockIDs, messages, report))
        return false;
    UpdateBracket bracket(records);
    Step step;
    while ((step = ReadRecord(reader, size, records, report)) == Step::Record) {
    }
    if (step == Step::Failed)
        return report.Fail(ReadFailure::ShortRead, ShortReadReason(size, report.stopOffset));
    return true;
}

} // namespace

bool IsBaseFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(qint64(kMagic.size()));
    return start.size() == qsizetype(kMagic.size()) &&
           std::equal(kMagic.begin(), kMagic.end(), start.begin());
}

bool LoadBase(QIODevice& file, RecordList& records, BlockList& blockIDs, MessageSink& messages,
              LoadReport* report)
{
    LoadReport local;
    LoadReport& r = report ? *report : local;
    // Whatever was allocated when memory ran out belongs to a scope left by
    // now, or to a row of records, which the caller discards with the base.
    try {
        return ReadBase(file, records, blockIDs, messages, r);
    } catch (const std::bad_alloc&) {
        return r.Fail(ReadFailure::OutOfMemory, QString::fromLatin1(kNotEnoughMemory));
    }
}

bool LoadBase(const QString& path, RecordList& records, BlockList& blockIDs, QString& fileName,
              MessageSink& messages, LoadReport* report)
{
    LoadReport local;
    LoadReport& r = report ? *report : local;
    QFile file(path);
    // The reader reads large windows of its own; a device buffer would only
    // add a read call and a copy.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return r.Fail(ReadFailure::NotOpened,
                      QStringLiteral("the file cannot be opened: %1").arg(file.errorString()));
    if (!LoadBase(file, records, blockIDs, messages, &r))
        return false;
    fileName = path;
    return true;
}

bool SaveBase(QIODevice& out, const RecordSource& records, BlockList& blockIDs, SaveReport* report)
{
    TidyBlockIDs(blockIDs);
    SaveReport local;
    SaveReport& r = report ? *report : local;
    try {
        return WriteBase(out, records, blockIDs, r);
    } catch (const std::bad_alloc&) {
        r.error = QString::fromLatin1(kNotEnoughMemory);
        return false;
    }
}

bool SaveBase(const QString& path, const RecordSource& records, BlockList& blockIDs,
              QString& fileName, SaveReport* report)
{
    TidyBlockIDs(blockIDs);
    SaveReport local;
    SaveReport& r = report ? *report : local;
    bool saved = false;
    // Memory that runs out inside the write leaves the temporary file to
    // QSaveFile, which removes it: the previous file stays as it was.
    try {
        saved = WriteFileAtomically(
            path, [&](QIODevice& out) { return WriteBase(out, records, blockIDs, r); }, &r.error);
    } catch (const std::bad_alloc&) {
        r.error = QString::fromLatin1(kNotEnoughMemory);
    }
    if (saved)
        fileName = path;
    return saved;
}
