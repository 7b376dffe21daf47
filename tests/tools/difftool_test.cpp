// glbtool diff end to end, and git showing a base's changes through
// glbtool dump as its textconv.
#include "basebytes.h"
#include "basejson.h"
#include "baseread.h"
#include "toolfixture.h"

#include <QDir>
#include <QJsonArray>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// A base written as letters, as in basediff_test.cpp: each lowercase letter
// a record of its own, ID its place in the alphabet from 1; an uppercase
// letter its lowercase record with another picture.
QByteArray BaseOf(const std::string& letters, const BlockList& blockIDs)
{
    RecordVector records;
    for (const char letter : letters) {
        const char lower = char(std::tolower(letter));
        const bool other = letter != lower;
        records.Append(MakeRecord(lower - 'a' + 1,
                                  PartlyRandomPicture(40, unsigned(lower) * 2 + (other ? 1 : 0))));
    }
    return SavedBytes(records, blockIDs);
}

} // namespace

// e moved to the front, x added, b's picture changed, d removed, a block-list
// entry changed: each said once, at its place, with its rows in A and B.
TEST_F(Glbtool, DiffSaysWhatChangedAtItsPlace)
{
    Write("a.bin", BaseOf("abcde", {1, 2}));
    Write("b.bin", BaseOf("eaxBc", {1, 3}));
    const ToolRun run = RunGlbtool({"diff", Path("a.bin"), Path("b.bin")});
    EXPECT_EQ(run.exitCode, 1) << run.Err();
    EXPECT_EQ(run.Out(), (Path("a.bin") + " -> " + Path("b.bin")).toStdString() +
                             ": 1 record added, 1 record removed, 1 record moved, 1 record "
                             "changed; 1 block-list entry changed\n"
                             "  row 5 -> 1  moved                  ID 005\n"
                             "  row - -> 3  added                  ID 024\n"
                             "  row 2 -> 4  picture changed        ID 002\n"
                             "  row 4 -> -  removed                ID 004\n"
                             "  block-list entry 2: 002 -> 003\n");
    EXPECT_EQ(run.Err(), "");

    const ToolRun same = RunGlbtool({"diff", Path("a.bin"), Path("a.bin")});
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(same.Out(), (Path("a.bin") + " and " + Path("a.bin")).toStdString() +
                              " hold the same records and block list\n");
}

// --pictures shows each changed picture before and after, a row of digits
// each side, the rows that differ marked.
TEST_F(Glbtool, DiffShowsChangedPicturesSideBySide)
{
    RecordVector a;
    RecordVector b;
    a.Append(MakeRecord(3, StripedPicture()));
    PackedPicture edited = StripedPicture();
    SetLevel(edited, 5, 7, 0); // row 8 is white
    b.Append(MakeRecord(3, edited));
    Write("a.bin", SavedBytes(a));
    Write("b.bin", SavedBytes(b));
    const ToolRun run = RunGlbtool({"diff", "--pictures", Path("a.bin"), Path("b.bin")});
    EXPECT_EQ(run.exitCode, 1);
    QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2 + 1 + 50);
    EXPECT_EQ(lines[1].toStdString(), "  row 1 -> 1  picture changed        ID 003");
    EXPECT_TRUE(lines[2].trimmed().startsWith(QStringLiteral("before"))) << lines[2].toStdString();
    const std::string white(48, '3');
    std::string mended = white;
    mended[5] = '0';
    EXPECT_EQ(lines[3 + 7].toStdString(), "    * " + white + "  " + mended);
    EXPECT_EQ(lines[3 + 6].toStdString(),
              "      " + std::string(48, '2') + "  " + std::string(48, '2'));
}

TEST_F(Glbtool, DiffGivesExitCode2WhenABaseIsNotReadWhole)
{
    Write("a.bin", BaseOf("abc", {}));
    Write("text.bin", "not a base");
    const QByteArray whole = BaseOf("ab", {});
    Write("cut.bin", whole + whole.mid(24, 10));
    const ToolRun missing = RunGlbtool({"diff", Path("a.bin"), Path("missing.bin")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_SAYS(missing.Err(), "cannot be opened");
    EXPECT_EQ(missing.Out(), "");
    const ToolRun text = RunGlbtool({"diff", Path("text.bin"), Path("a.bin")});
    EXPECT_EQ(text.exitCode, 2);
    EXPECT_SAYS(text.Err(), "not new Quillon base");
    // Read in part: compared as far as it was read, and said so.
    const ToolRun cut = RunGlbtool({"diff", Path("a.bin"), Path("cut.bin")});
    EXPECT_EQ(cut.exitCode, 2);
    EXPECT_SAYS(cut.Err(), "read stopped early at byte offset " + std::to_string(whole.size()));
    EXPECT_SAYS(cut.Err(), "compared as far as it was read");
    EXPECT_TRUE(HasLine(cut.Out(), "  row 3 -> -  removed                ID 003"));
}

namespace {

// Runs git in folder with a home of its own, so that no configuration of the
// machine's or the user's counts.
ToolRun Git(const QString& folder, const QStringList& args)
{
    QProcess git;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder);
    environment.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
    environment.insert(QStringLiteral("GIT_PAGER"), QStringLiteral("cat"));
    git.setProcessEnvironment(environment);
    git.setWorkingDirectory(folder);
    git.start(QStringLiteral("git"), args);
    ToolRun run;
    if (!git.waitForStarted() || !git.waitForFinished(60000))
        return run;
    run.out = git.readAllStandardOutput();
    run.err = git.readAllStandardError();
    run.exitCode = git.exitStatus() == QProcess::NormalExit ? git.exitCode() : -1;
    return run;
}

} // namespace

// What README tells users to set up: git diff of a base shows the change in
// its JSON text, through glbtool dump as the textconv of *.bin.
TEST_F(Glbtool, GitDiffShowsAChangedRecordThroughTheTextconv)
{
    const QString repo = Path("repo");
    ASSERT_TRUE(QDir().mkpath(repo));
    const auto git = [&repo](const QStringList& args) {
        const ToolRun run = Git(repo, args);
        EXPECT_EQ(run.exitCode, 0) << "git " << args.join(' ').toStdString() << ": " << run.Err();
        return run;
    };
    git({"init", "-q"});
    git({"config", "user.name", "Glintbook tests"});
    git({"config", "user.email", "tests@glintbook.invalid"});
    git({"config", "diff.glintbook.textconv",
         QStringLiteral("'%1' dump").arg(QStringLiteral(GLBTOOL_PATH))});
    Write("repo/.gitattributes", "*.bin diff=glintbook\n");
    Write("repo/base.bin", BaseOf("abc", {7}));
    git({"add", "."});
    git({"commit", "-q", "-m", "A base of three records"});

    // Record 2's ID changed the way a script changes it: dump, edit, pack.
    QJsonObject text = DumpedObject(RunGlbtool({"dump", Path("repo/base.bin")}));
    QJsonArray records = text["records"].toArray();
    QJsonObject second = records[1].toObject();
    second["id"] = 42;
    records[1] = second;
    text["records"] = records;
    Write("edited.json", QJsonDocument(text).toJson());
    ASSERT_EQ(RunGlbtool({"pack", Path("edited.json"), Path("repo/base.bin")}).exitCode, 0);

    const ToolRun diff = git({"diff"});
    EXPECT_FALSE(Contains(diff.Out(), "Binary files")) << diff.Out();
    EXPECT_TRUE(HasLine(diff.Out(), "-      \"id\": 2,")) << diff.Out();
    EXPECT_TRUE(HasLine(diff.Out(), "+      \"id\": 42,")) << diff.Out();
}
