// The readers say why: for a file they refuse, what went wrong, as a value and
// in words; for a compressed base they read, where and why the reading loop
// ended and whether that was damage.
#include "basebytes.h"
#include "basefile.h"
#include "oldbase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Feeds good, damaged and cut-short files to the two loaders and checks the LoadReport that each
// fills in. A ReadCase holds the bytes and the outcome expected; Read puts them in a device, calls
// LoadBase or ImportOldBase as the case's Reader says, and hands report and result to the
// parameterised test. ShortDevice lets a case claim more bytes than it has, so that a read fails
// part way. The last test takes the overloads that are given a path, for a file that does not
// exist.
enum class Reader { Compressed, Old };

// A device whose size promises more bytes than it gives.
class ShortDevice final : public QBuffer {
public:
    // Only the size is made up: reads still come from the real bytes and end where they end.
    // RecordCutShort holds 30 bytes but promises the whole of GoodBase(), so the size looks right
    // and the failure comes from the read itself, at the record that starts at offset 24.
    ShortDevice(QByteArray* bytes, qint64 promised) : QBuffer(bytes), mPromised(promised) {}
    qint64 size() const override { return mPromised; }
    bool isSequential() const override { return false; }

private:
    qint64 mPromised;
};

struct ReadCase {
    const char* name;
    Reader reader;
    QByteArray bytes;
    qint64 promised; // the size the device claims; -1: the bytes' own
    // Chooses what is compared below: StopReason() and stop for a load that succeeded, reason for
    // one refused. The failure and damaged fields are compared either way.
    bool ok;
    ReadFailure failure;
    const char* reason; // part of the reason, or of the stop reason for a load that succeeded
    // Not compared for a refused file; those cases give EndOfFile merely to fill the field.
    LoadStop stop;
    bool damaged;
};

// GoogleTest finds this by the argument's type and prints a failing case by its name instead of
// dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

LoadReport Read(const ReadCase& c, bool& ok)
{
    // QBuffer wants a pointer to bytes it may change, and the case is const, so the device works
    // on a copy that has to outlive it.
    QByteArray bytes = c.bytes;
    ShortDevice device(&bytes, c.promised < 0 ? bytes.size() : c.promised);
    device.open(QIODevice::ReadOnly);
    RecordVector records;
    BlockList blockIDs{};
    CapturedMessages messages;
    LoadReport report;
    ok = c.reader == Reader::Compressed
             ? LoadBase(device, records, blockIDs, messages, &report)
             : ImportOldBase(device, records, blockIDs, messages, &report);
    return report;
}

// One record that loads. The cases append their spare or damaged bytes to it, so the reading loop
// has passed a good record before it stops.
QByteArray GoodBase()
{
    return Header({3}) + RecordBytes(7, Block(RandomPicture(1)));
}

class ReadReports : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadReports, SayWhyAndWhere)
{
    const ReadCase& c = GetParam();
    bool ok = false;
    const LoadReport report = Read(c, ok);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(report.failure, c.failure);
    EXPECT_EQ(report.Damaged(), c.damaged);
    const QString said = c.ok ? report.StopReason() : report.reason;
    // Looks for a part only, so the rest of the sentence can change without breaking the case.
    EXPECT_TRUE(said.contains(QLatin1String(c.reason))) << said.toStdString();
    if (c.ok) {
        EXPECT_EQ(report.stop, c.stop);
    }
}

// Zero bytes at exactly the size the old reader accepts: this length loads, and one byte less is
// refused as WrongSize.
const QByteArray kOldBase(kOldBaseSize, '\0');

// Bytes after the last record are not in themselves damage: three spare ones stop the loop with
// damaged false, while a length that runs past the end, a bad length word or a block that does not
// expand sets it, and the load still succeeds. The byte strings that contain zeros give their
// length, 5, because QByteArray would otherwise end them at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadReports,
    testing::Values(
        ReadCase{"Empty",
                 Reader::Compressed,
                 {},
                 -1,
                 false,
                 ReadFailure::TooShort,
                 kMessageNotV2,
                 LoadStop::EndOfFile,
                 false},
        ReadCase{"ThirteenBytes", Reader::Compressed, Header().left(13), -1, false,
                 ReadFailure::TooShort, kMessageNotV2, LoadStop::EndOfFile, false},
        ReadCase{"WrongMagic", Reader::Compressed, "QLX" + Header().mid(3), -1, false,
                 ReadFailure::WrongMagic, kMessageNotCompressed, LoadStop::EndOfFile, false},
        ReadCase{"HeaderCutShort", Reader::Compressed, Header().left(20), -1, false,
                 ReadFailure::ShortRead, "the header is cut short: 20 bytes", LoadStop::EndOfFile,
                 false},
        ReadCase{"RecordCutShort", Reader::Compressed, GoodBase().left(30), GoodBase().size(),
                 false, ReadFailure::ShortRead, "could not be read at byte offset 24",
                 LoadStop::EndOfFile, false},
        ReadCase{"HeaderOnly", Reader::Compressed, Header(), -1, true, ReadFailure::None,
                 "ends at the end of the file", LoadStop::EndOfFile, false},
        ReadCase{"ThreeSpareBytes", Reader::Compressed, GoodBase() + "abc", -1, true,
                 ReadFailure::None, "3 bytes left over", LoadStop::BytesLeftOver, false},
        ReadCase{"RunsPastEnd", Reader::Compressed,
                 GoodBase() + QByteArray("\xFF\xFF\x01\x00\x00", 5), -1, true, ReadFailure::None,
                 "runs past the end", LoadStop::RunsPastEnd, true},
        ReadCase{"BadLength", Reader::Compressed,
                 GoodBase() + QByteArray("\x01\x00\x01\x00\x00", 5), -1, true, ReadFailure::None,
                 "bad length word", LoadStop::BadLength, true},
        ReadCase{"BadBlock", Reader::Compressed,
                 GoodBase() + RecordBytes(9, QByteArray(10, '\x7F')), -1, true, ReadFailure::None,
                 "does not expand", LoadStop::BadBlock, true},
        ReadCase{"OldWrongSize", Reader::Old, kOldBase.left(kOldBaseSize - 1), -1, false,
                 ReadFailure::WrongSize, kMessageNotOldBase, LoadStop::EndOfFile, false},
        ReadCase{"OldCutShort", Reader::Old, kOldBase.left(100), kOldBaseSize, false,
                 ReadFailure::ShortRead, "could not be read past byte offset 100",
                 LoadStop::EndOfFile, false},
        ReadCase{"OldBase", Reader::Old, kOldBase, -1, true, ReadFailure::None,
                 "ends at the end of the file", LoadStop::EndOfFile, false}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ReadReports, AFileThatCannotBeOpenedSaysSoWithTheSystemsReason)
{
    // A fresh folder of its own, so that the file named below surely does not exist.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing.bin"));
    RecordVector records;
    BlockList blockIDs{};
    CapturedMessages messages;
    QString fileName;
    LoadReport compressed;
    EXPECT_FALSE(LoadBase(missing, records, blockIDs, fileName, messages, &compressed));
    LoadReport old;
    EXPECT_FALSE(ImportOldBase(missing, records, blockIDs, messages, &old));
    for (const LoadReport& report : {compressed, old}) {
        EXPECT_EQ(report.failure, ReadFailure::NotOpened);
        // The part after the colon is the system's own text for a missing file, as Unix systems
        // word it in English.
        EXPECT_EQ(report.reason,
                  QStringLiteral("the file cannot be opened: No such file or directory"));
    }
    // The reason goes into the report alone; nothing is shown to the user from inside the loaders,
    // not even for a file that cannot be opened.
    EXPECT_TRUE(messages.texts.isEmpty());
}

} // namespace
