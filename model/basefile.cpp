#include "basefile.h"

#include "atomicfile.h"
#include "littleendian.h"
#include "pictureblock.h"

#include <QFile>

#include <array>

namespace {

constexpr std::array<char, 4> kMagic = {'Q', 'L', 'N', '\0'};
constexpr qint64 kMinimumSize = 14;

bool ReadExactly(QIODevice& file, char* data, qint64 count)
{
    return file.read(data, count) == count;
}

bool ReadBlockList(QIODevice& file, BlockList& blockIDs)
{
    std::array<char, 2 * kBlockListSize> bytes;
    if (!ReadExactly(file, bytes.data(), bytes.size()))
        return false;
    for (int i = 0; i < kBlockListSize; ++i)
        blockIDs[i] = ReadU16(bytes.data() + 2 * i);
    return true;
}

// What one step of the reading loop found.
enum class Step { Record, Stop, Failed };

// Reads the record at the current position into a new row, or says why the
// loop ends there.
Step ReadRecord(QIODevice& file, qint64 size, std::array<char, kMaxLengthWord>& scratch,
                RecordList& records, LoadReport& report)
{
    const qint64 start = file.pos();
    report.stopOffset = start;
    if (start >= size - 4) {
        report.stop = start == size ? LoadStop::EndOfFile : LoadStop::BytesLeftOver;
        return Step::Stop;
    }
    char word[2];
    if (!ReadExactly(file, word, 2))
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
    // The ID and the block are read in one go into the scratch buffer.
    if (!ReadExactly(file, scratch.data(), length))
        return Step::Failed;
    auto record = std::make_unique<TQLRecord>();
    record->ID = ReadU16(scratch.data());
    const auto* block = reinterpret_cast<const std::uint8_t*>(scratch.data() + 2);
    if (DecompressPicture(block, std::size_t(length - 2), record->PicData) == 0) {
        report.stop = LoadStop::BadBlock;
        return Step::Stop;
    }
    UnpackPicture(record->PicData, *record);
    records.Append(std::move(record));
    return Step::Record;
}

// Puts the whole file into out; false when a picture does not compress.
// report says which records did not fit.
bool EncodeBase(const RecordList& records, const BlockList& blockIDs, QByteArray& out,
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
                               .arg(row + 1);
            return false;
        }
        const int length = blockLength + 2;
        // The record's own length word does not count towards the limit.
        if (out.size() + length > kBaseSizeLimit) {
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

bool WriteBase(QIODevice& out, const RecordList& records, const BlockList& blockIDs,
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

} // namespace

bool LoadBase(QIODevice& file, RecordList& records, BlockList& blockIDs, MessageSink& messages,
              LoadReport* report)
{
    const qint64 size = file.size();
    if (size < kMinimumSize) {
        messages.Show(QString::fromLatin1(kMessageNotV2));
        return false;
    }
    std::array<char, 4> magic;
    if (!ReadExactly(file, magic.data(), magic.size()))
        return false;
    if (magic != kMagic) {
        messages.Show(QString::fromLatin1(kMessageNotCompressed));
        return false;
    }
    if (!ReadBlockList(file, blockIDs))
        return false;

    std::array<char, kMaxLengthWord> scratch;
    LoadReport local;
    UpdateBracket bracket(records);
    Step step;
    while ((step = ReadRecord(file, size, scratch, records, report ? *report : local)) ==
           Step::Record) {
    }
    return step == Step::Stop;
}

bool LoadBase(const QString& path, RecordList& records, BlockList& blockIDs, QString& fileName,
              MessageSink& messages, LoadReport* report)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (!LoadBase(file, records, blockIDs, messages, report))
        return false;
    fileName = path;
    return true;
}

bool SaveBase(QIODevice& out, const RecordList& records, BlockList& blockIDs, SaveReport* report)
{
    TidyBlockIDs(blockIDs);
    SaveReport local;
    return WriteBase(out, records, blockIDs, report ? *report : local);
}

bool SaveBase(const QString& path, const RecordList& records, BlockList& blockIDs,
              QString& fileName, SaveReport* report)
{
    TidyBlockIDs(blockIDs);
    SaveReport local;
    SaveReport& r = report ? *report : local;
    const bool saved = WriteFileAtomically(
        path, [&](QIODevice& out) { return WriteBase(out, records, blockIDs, r); }, &r.error);
    if (saved)
        fileName = path;
    return saved;
}
