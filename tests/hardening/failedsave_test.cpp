// Saves that fail part-way: at every stage of the write (the header, each
// record, the final replace), onto a folder, into a missing folder. A failed
// save returns false with a reason, keeps the previous file byte for byte,
// leaves no temporary behind, keeps the file name and keeps the tidying.
//
// The tests run as root in CI, where permission bits stop nothing, so the
// failures are brought about in the write path itself: a device that takes k
// bytes and then fails, a file-size limit that makes the kernel refuse the
// (k+1)th byte of any file, and a replace step that fails.
#include "atomicfile.h"
#include "basebytes.h"
#include "basefile.h"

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

QByteArray SavedBytes()
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    BlockList ids = kUntidied;
    EXPECT_TRUE(SaveBase(out, Records(), ids));
    return bytes;
}

// The byte counts at which a write can stop: inside the header, and at the
// length word, the ID, the block and the last byte of every record.
std::vector<qint64> Stages(const QByteArray& bytes)
{
    std::vector<qint64> stages = {0, 4, 23};
    for (qint64 pos = 24; pos < bytes.size();) {
        const qint64 end = pos + 2 + (std::uint8_t(bytes[pos]) | std::uint8_t(bytes[pos + 1]) << 8);
        stages.insert(stages.end(), {pos, pos + 2, pos + 4, end - 1});
        pos = end;
    }
    return stages;
}

// A device that takes `room` bytes and then fails, as a full disk does.
class FullDevice : public QIODevice {
public:
    explicit FullDevice(qint64 room) : mRoom(room) { open(QIODevice::WriteOnly); }
    const QByteArray& Taken() const { return mTaken; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        const qint64 n = std::min(length, mRoom - mTaken.size());
        if (n <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        mTaken.append(data, n);
        return n;
    }

private:
    qint64 mRoom;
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

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Everything in folder, hidden entries included.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A folder holding one earlier base, set1.bin, for a save to replace.
struct Folder {
    QTemporaryDir dir;
    QString target = dir.filePath(QStringLiteral("set1.bin"));
    QByteArray previous = Header({4, 4}) + RecordBytes(4, Block(PartlyRandomPicture(50, 8)));

    Folder()
    {
        QFile file(target);
        if (file.open(QIODevice::WriteOnly))
            file.write(previous);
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
    if (entries != QStringList{QStringLiteral("set1.bin")})
        return testing::AssertionFailure()
               << "left in the folder: " << entries.join(' ').toStdString();
    return testing::AssertionSuccess();
}

} // namespace

TEST(FailedSave, DeviceThatFailsAtAnyStageGivesFalseWithTheReason)
{
    const QByteArray full = SavedBytes();
    for (qint64 room : Stages(full)) {
        SCOPED_TRACE(room);
        FullDevice device(room);
        BlockList ids = kUntidied;
        SaveReport report;
        EXPECT_FALSE(SaveBase(device, Records(), ids, &report));
        EXPECT_FALSE(report.error.isEmpty());
        EXPECT_EQ(ids, kTidied);
        EXPECT_EQ(device.Taken(), full.left(room)) << "what was taken is the base's start";
    }
    FullDevice roomy(full.size());
    BlockList ids = kUntidied;
    EXPECT_TRUE(SaveBase(roomy, Records(), ids));
    EXPECT_EQ(roomy.Taken(), full);
}

TEST(FailedSave, DiskFullAtAnyStageKeepsThePreviousFile)
{
    const QByteArray full = SavedBytes();
    for (qint64 room : Stages(full)) {
        SCOPED_TRACE(room);
        Folder folder;
        PathSave save;
        {
            FileSizeLimit limit(room);
            ASSERT_TRUE(limit.Set());
            save.ok = SaveBase(folder.target, Records(), save.ids, save.fileName, &save.report);
        }
        EXPECT_TRUE(FailedCleanly(save, folder));
    }
    // The same limit with room for the whole base lets the save through.
    Folder folder;
    PathSave save;
    {
        FileSizeLimit limit(full.size());
        save.ok = SaveBase(folder.target, Records(), save.ids, save.fileName, &save.report);
    }
    EXPECT_TRUE(save.ok);
    EXPECT_EQ(FileBytes(folder.target), full);
}

namespace {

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

} // namespace

TEST(FailedSave, FailedReplaceKeepsThePreviousFile)
{
    for (const auto& commit : {std::function<bool(QSaveFile&)>(CommitOntoAFolder),
                               std::function<bool(QSaveFile&)>(CommitThatFails)}) {
        Folder folder;
        PathSave save;
        // The path save, with only its replace step swapped.
        save.ok = WriteFileAtomically(
            folder.target,
            [&](QIODevice& out) { return SaveBase(out, Records(), save.ids, &save.report); },
            &save.report.error, commit);
        EXPECT_TRUE(FailedCleanly(save, folder));
    }
}

TEST(FailedSave, TargetThatIsAFolderOrInAMissingFolder)
{
    Folder folder;
    const QString asFolder = folder.dir.filePath(QStringLiteral("album.bin"));
    ASSERT_TRUE(QDir().mkpath(asFolder + QStringLiteral("/kept")));
    const QString inMissing = folder.dir.filePath(QStringLiteral("missing/set2.bin"));
    const QString underAFile = folder.target + QStringLiteral("/set2.bin");
    for (const QString& path : {asFolder, inMissing, underAFile}) {
        SCOPED_TRACE(path.toStdString());
        PathSave save;
        save.ok = SaveBase(path, Records(), save.ids, save.fileName, &save.report);
        EXPECT_FALSE(save.ok);
        EXPECT_FALSE(save.report.error.isEmpty());
        EXPECT_EQ(save.fileName, QStringLiteral("earlier.bin"));
        EXPECT_EQ(save.ids, kTidied);
        EXPECT_EQ(Entries(folder.dir.path()),
                  (QStringList{QStringLiteral("album.bin"), QStringLiteral("set1.bin")}));
        EXPECT_EQ(Entries(asFolder), QStringList{QStringLiteral("kept")});
        EXPECT_EQ(FileBytes(folder.target), folder.previous);
    }
}
