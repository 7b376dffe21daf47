// Every way a save fails, in one table: at every stage of the write (the
// header, each record, the final replace), onto a folder, into a missing
// folder, under a file. A failed save returns false with a reason, keeps the
// previous file byte for byte, leaves no temporary behind, keeps the file name
// and keeps the tidying. The same stages once more on a device: one that
// fails, whose own reason must come through, and one that writes short.
//
// The tests run as root in CI, where permission bits stop nothing, so the
// failures are brought about in the write path itself: a device that takes k
// bytes and then fails, a file-size limit that makes the kernel refuse the
// (k+1)th byte of any file, and a replace step that fails.
#include "atomicfile.h"
#include "basebytes.h"
#include "baseread.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

const BlockList kUntidied = {7, 0, 7, 2, 0, 0, 0, 0, 0, 9};
const BlockList kTidied = {2, 7, 9, 0, 0, 0, 0, 0, 0, 0};

RecordVector& Records()
{
    static RecordVector records = [] {
        RecordVector r;
        r.Append(MakeRecord(1, PartlyRandomPicture(600, 5)));
        r.Append(MakeRecord(2, PartlyRandomPicture(0, 6)));
        r.Append(MakeRecord(3, PartlyRandomPicture(200, 7)));
        return r;
    }();
    return records;
}

// What a whole save of the records writes.
const QByteArray& FullBase()
{
    static const QByteArray bytes = SavedBytes(Records(), kUntidied);
    return bytes;
}

struct Stage {
    std::string name;
    qint64 room; // the bytes that can be written before the write fails
};

// The places where a write can stop: inside the header, and at the length
// word, the ID, the block and the last byte of every record.
std::vector<Stage> Stages()
{
    const QByteArray& bytes = FullBase();
    std::vector<Stage> stages = {
        {"BeforeTheHeader", 0}, {"AtTheBlockList", 4}, {"AtTheBlockListsLastByte", 23}};
    int record = 0;
    for (qint64 pos = 24; pos + 1 < bytes.size(); ++record) {
        const qint64 end = pos + 2 + (std::uint8_t(bytes[pos]) | std::uint8_t(bytes[pos + 1]) << 8);
        const std::string at = "AtRecord" + std::to_string(record) + "s";
        stages.insert(stages.end(), {{at + "LengthWord", pos},
                                     {at + "ID", pos + 2},
                                     {at + "Block", pos + 4},
                                     {at + "LastByte", end - 1}});
        pos = end;
    }
    return stages;
}

void PrintTo(const Stage& stage, std::ostream* out)
{
    *out << stage.name;
}

// Every stage is there: a base that did not save whole would leave the
// record stages out, and their cases would never run.
testing::AssertionResult SavedWhole()
{
    if (Stages().size() != 3 + 4 * std::size_t(Records().Count()))
        return testing::AssertionFailure() << "the full base was not saved whole";
    return testing::AssertionSuccess();
}

const QString kNoSpace = QStringLiteral("No space left on device");

// A device with room for `room` bytes, as a full disk has. A write that does
// not fit takes what fits, then either fails with the device's reason or
// (short) returns the shorter count and leaves it to the caller to notice.
class FullDevice : public QIODevice {
public:
    FullDevice(qint64 room, bool shortWrites) : mRoom(room), mShortWrites(shortWrites)
    {
        open(QIODevice::WriteOnly);
    }
    const QByteArray& Taken() const { return mTaken; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        const qint64 n = std::min(length, mRoom - mTaken.size());
        mTaken.append(data, n);
        if (n == length || (mShortWrites && n > 0))
            return n;
        setErrorString(kNoSpace);
        return -1;
    }

private:
    qint64 mRoom;
    bool mShortWrites;
    QByteArray mTaken;
};

// While it lives, the kernel refuses to let any file of this process grow
// past `room` bytes, the way a full disk refuses, whoever the user is.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 room)
    {
        getrlimit(RLIMIT_FSIZE, &mBefore);
        rlimit limited = mBefore;
        limited.rlim_cur = rlim_t(room);
        mSet = setrlimit(RLIMIT_FSIZE, &limited) == 0;
        // Without this the kernel's signal for an oversized write ends the process.
        mSignal = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &mBefore);
        std::signal(SIGXFSZ, mSignal);
    }
    bool Set() const { return mSet; }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit mBefore{};
    bool mSet = false;
    void (*mSignal)(int) = SIG_DFL;
};

// Everything in folder, hidden entries included.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A folder holding one earlier base, set1.bin, for a save to replace, and a
// folder album.bin with one entry, for a save onto a folder.
struct Folder {
    QTemporaryDir dir;
    QString target = dir.filePath(QStringLiteral("set1.bin"));
    QString album = dir.filePath(QStringLiteral("album.bin"));
    QByteArray previous = Header({4, 4}) + RecordBytes(4, Block(PartlyRandomPicture(50, 8)));
    bool ready = false;

    Folder()
    {
        QFile file(target);
        ready = file.open(QIODevice::WriteOnly) && file.write(previous) == previous.size() &&
                QDir().mkpath(album + QStringLiteral("/kept"));
    }
};

struct PathSave {
    bool ok = false;
    QString fileName = QStringLiteral("earlier.bin");
    BlockList ids = kUntidied;
    SaveReport report;
};

testing::AssertionResult FailedCleanly(const PathSave& save, const Folder& folder)
{
    if (save.ok)
        return testing::AssertionFailure() << "the save succeeded";
    if (save.report.error.isEmpty())
        return testing::AssertionFailure() << "no reason given";
    if (save.fileName != QStringLiteral("earlier.bin") || save.ids != kTidied)
        return testing::AssertionFailure() << "file name changed or tidying lost";
    if (FileBytes(folder.target) != folder.previous)
        return testing::AssertionFailure() << "the previous file changed";
    const QStringList entries = Entries(folder.dir.path());
    if (entries != QStringList{QStringLiteral("album.bin"), QStringLiteral("set1.bin")})
        return testing::AssertionFailure()
               << "left in the folder: " << entries.join(' ').toStdString();
    if (Entries(folder.album) != QStringList{QStringLiteral("kept")})
        return testing::AssertionFailure() << "the folder album.bin changed";
    return testing::AssertionSuccess();
}

// The path save as the window runs it.
void SaveTo(const QString& path, PathSave& save)
{
    save.ok = SaveBase(path, Records(), save.ids, save.fileName, &save.report);
}

// The path save with only its replace step swapped for commit.
void SaveWithCommit(const QString& path, PathSave& save,
                    const std::function<bool(QSaveFile&)>& commit)
{
    save.ok = WriteFileAtomically(
        path, [&](QIODevice& out) { return SaveBase(out, Records(), save.ids, &save.report); },
        &save.report.error, commit);
}

// The target made into a non-empty folder just for the rename, so that the
// real replace step is refused; the earlier file is put back afterwards.
bool CommitOntoAFolder(QSaveFile& file)
{
    const QString target = file.fileName();
    const QString aside = target + QStringLiteral(".aside");
    if (!QFile::rename(target, aside) || !QDir().mkpath(target + QStringLiteral("/inside")))
        return true; // set-up failed: report success so that the test notices
    const bool committed = file.commit();
    QDir(target).removeRecursively();
    QFile::rename(aside, target);
    return committed;
}

bool CommitThatFails(QSaveFile& file)
{
    file.flush();
    return false;
}

// One way a save fails: the save of the records to target (a name inside
// the folder), made to fail by run. run returns false when the failure
// could not be brought about.
struct Failure {
    std::string name;
    QString target;
    std::function<bool(const QString& path, PathSave& save)> run;
};

void PrintTo(const Failure& failure, std::ostream* out)
{
    *out << failure.name;
}

bool Plain(const QString& path, PathSave& save)
{
    SaveTo(path, save);
    return true;
}

std::vector<Failure> Failures()
{
    std::vector<Failure> failures;
    const QString set1 = QStringLiteral("set1.bin");
    for (const Stage& stage : Stages())
        failures.push_back({"DiskFull" + stage.name, set1,
                            [room = stage.room](const QString& path, PathSave& save) {
                                FileSizeLimit limit(room);
                                if (!limit.Set())
                                    return false;
                                SaveTo(path, save);
                                return true;
                            }});
    failures.push_back({"ReplaceOntoAFolder", set1, [](const QString& path, PathSave& save) {
                            SaveWithCommit(path, save, CommitOntoAFolder);
                            return true;
                        }});
    failures.push_back({"ReplaceThatFails", set1, [](const QString& path, PathSave& save) {
                            SaveWithCommit(path, save, CommitThatFails);
                            return true;
                        }});
    failures.push_back({"TargetIsAFolder", QStringLiteral("album.bin"), Plain});
    failures.push_back({"TargetInAMissingFolder", QStringLiteral("missing/set2.bin"), Plain});
    failures.push_back({"TargetUnderAFile", QStringLiteral("set1.bin/set2.bin"), Plain});
    return failures;
}

class FailedSave : public testing::TestWithParam<Failure> {
protected:
    void SetUp() override { ASSERT_TRUE(SavedWhole()); }
};

class FullDeviceSave : public testing::TestWithParam<Stage> {
protected:
    void SetUp() override { ASSERT_TRUE(SavedWhole()); }
};

} // namespace

TEST_P(FailedSave, KeepsThePreviousFileTheNameAndTheTidying)
{
    const Failure& failure = GetParam();
    Folder folder;
    ASSERT_TRUE(folder.ready);
    PathSave save;
    ASSERT_TRUE(failure.run(folder.dir.filePath(failure.target), save))
        << "the failure could not be brought about";
    EXPECT_TRUE(FailedCleanly(save, folder));
}

INSTANTIATE_TEST_SUITE_P(Ways, FailedSave, testing::ValuesIn(Failures()),
                         [](const testing::TestParamInfo<Failure>& info) {
                             return info.param.name;
                         });

TEST_P(FullDeviceSave, GivesFalseWithAReason)
{
    const qint64 room = GetParam().room;
    for (const bool shortWrites : {false, true}) {
        SCOPED_TRACE(shortWrites ? "short write" : "failed write");
        FullDevice device(room, shortWrites);
        BlockList ids = kUntidied;
        SaveReport report;
        EXPECT_FALSE(SaveBase(device, Records(), ids, &report));
        if (shortWrites)
            EXPECT_FALSE(report.error.isEmpty());
        else
            EXPECT_EQ(report.error, kNoSpace) << "the device's own reason";
        EXPECT_EQ(ids, kTidied);
        EXPECT_EQ(device.Taken(), FullBase().left(room)) << "what was taken is the base's start";
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, FullDeviceSave, testing::ValuesIn(Stages()),
                         [](const testing::TestParamInfo<Stage>& info) { return info.param.name; });

// The same device and the same file-size limit with room for the whole base
// let the save through: the failures above come from the missing room alone.
TEST(FailedSaveControl, RoomForTheWholeBaseLetsTheSaveThrough)
{
    const QByteArray& full = FullBase();
    ASSERT_TRUE(SavedWhole());
    FullDevice roomy(full.size(), false);
    BlockList ids = kUntidied;
    EXPECT_TRUE(SaveBase(roomy, Records(), ids));
    EXPECT_EQ(roomy.Taken(), full);

    Folder folder;
    ASSERT_TRUE(folder.ready);
    PathSave save;
    {
        FileSizeLimit limit(full.size());
        ASSERT_TRUE(limit.Set());
        SaveTo(folder.target, save);
    }
    EXPECT_TRUE(save.ok);
    EXPECT_EQ(FileBytes(folder.target), full);
    EXPECT_EQ(save.fileName, folder.target);
}
