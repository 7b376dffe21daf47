// A file named on the editor's command line: the real program start, linked
// with a check that reports what the window holds once the file was opened
// (startfile_report.cpp), run with the arguments a desktop, a file manager or
// a user gives.
#include "windowtest.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class StartFileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fileOpenedAtStart_data();
    void fileOpenedAtStart();
    void optionsThatEndTheProgram_data();
    void optionsThatEndTheProgram();

private:
    QString Path(const QString& name) const { return mDir.filePath(name); }

    QTemporaryDir mDir;
};

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program in folder with the platform named by QT_QPA_PLATFORM; with
// no platform named, in an environment emptied of all but PATH, as on a
// machine without a display: no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM,
// so that Qt's own choice, xcb, cannot start.
Run RunProgram(const QStringList& arguments, const QString& folder, const QString& platform)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (platform.isEmpty()) {
        environment = QProcessEnvironment();
        environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder);
    program.start(QStringLiteral(STARTFILE_PROGRAM), arguments);
    Run run;
    if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = program.exitCode();
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

QStringList Report(const QString& title, const QString& records, const QString& file,
                   const QString& box = {})
{
    QStringList lines{QStringLiteral("platform: offscreen"), QStringLiteral("title: ") + title,
                      QStringLiteral("records: ") + records, QStringLiteral("file: ") + file};
    if (!box.isEmpty())
        lines << QStringLiteral("box: ") + box;
    return lines;
}

} // namespace

void StartFileTest::initTestCase()
{
    QVERIFY(mDir.isValid());
    QVERIFY(WriteBase(Path(QStringLiteral("good.bin")), {1, 2, 3}, {2}));
    QVERIFY(WriteBase(Path(QStringLiteral("other.bin")), {7, 8}));
    QVERIFY(WriteBase(Path(QStringLiteral("-dash.bin")), {5}));
    QVERIFY(WriteBase(Path(QStringLiteral("--version")), {9}));
    QFile notABase(Path(QStringLiteral("picture.bin")));
    QVERIFY(notABase.open(QIODevice::WriteOnly));
    QVERIFY(notABase.write(QByteArray("QLX\0", 4) + QByteArray(40, '\0')) == 44);
}

void StartFileTest::fileOpenedAtStart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM
    QTest::addColumn<QStringList>("report");

    const QString offscreen = QStringLiteral("offscreen");
    const QString good = Path(QStringLiteral("good.bin"));
    const QString empty = QStringLiteral("GlintbookII");
    QTest::newRow("none") << QStringList() << offscreen << Report(empty, {}, {});
    QTest::newRow("a base, named from the working folder")
        << QStringList{QStringLiteral("good.bin")} << offscreen
        << Report(QStringLiteral("GlintbookII - good.bin"), QStringLiteral("1 2 3"), good);
    QTest::newRow("several files: the first")
        << QStringList{Path(QStringLiteral("other.bin")), good} << offscreen
        << Report(QStringLiteral("GlintbookII - other.bin"), QStringLiteral("7 8"),
                  Path(QStringLiteral("other.bin")));
    QTest::newRow("a file that is no base")
        << QStringList{Path(QStringLiteral("picture.bin"))} << offscreen
        << Report(empty, {}, {},
                  QStringLiteral("GLB II | This file is not new Quillon base (compressed) | "
                                 "owned by the window"));
    QTest::newRow("a missing file, as Open... says")
        << QStringList{Path(QStringLiteral("missing.bin"))} << offscreen
        << Report(empty, {}, {},
                  QStringLiteral("GLB II | The base could not be opened from %1. / The file cannot "
                                 "be opened: No such file or directory. | owned by the window")
                      .arg(Path(QStringLiteral("missing.bin"))));
    // The environment names a platform that cannot start without a display:
    // only the option lets the program start.
    QTest::newRow("Qt's own options around the file")
        << QStringList{QStringLiteral("-platform"), offscreen, good, QStringLiteral("-reverse")}
        << QStringLiteral("xcb")
        << Report(QStringLiteral("GlintbookII - good.bin"), QStringLiteral("1 2 3"), good);
    QTest::newRow("a name that starts with a dash, after --")
        << QStringList{QStringLiteral("--"), QStringLiteral("-dash.bin")} << offscreen
        << Report(QStringLiteral("GlintbookII - -dash.bin"), QStringLiteral("5"),
                  Path(QStringLiteral("-dash.bin")));
    // A file, not the option: the window opens it, as for any other name.
    QTest::newRow("a file named --version, after --")
        << QStringList{QStringLiteral("--"), QStringLiteral("--version")} << offscreen
        << Report(QStringLiteral("GlintbookII - --version"), QStringLiteral("9"),
                  Path(QStringLiteral("--version")));
}

void StartFileTest::fileOpenedAtStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QStringList, report);

    const Run run = RunProgram(arguments, mDir.path(), platform);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), report);
}

void StartFileTest::optionsThatEndTheProgram_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM; none: no display at all
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // a part of standard output; none when empty
    QTest::addColumn<QString>("err"); // a part of standard error

    const QString offscreen = QStringLiteral("offscreen");
    const QString noDisplay;
    const QString name = QFileInfo(QStringLiteral(STARTFILE_PROGRAM)).fileName();
    const QString version =
        name + QLatin1Char(' ') + QLatin1String(PROJECT_VERSION) + QLatin1Char('\n');
    const QString usage = QStringLiteral(" [options] [file...]\n");
    const QString unknown = QStringLiteral("Unknown option 'frobnicate'.\n");
    const QStringList help{QStringLiteral("--help")};
    const QStringList versionAsked{QStringLiteral("--version")};

    QTest::newRow("--version") << versionAsked << offscreen << 0 << version << QString();
    QTest::newRow("--version, no display")
        << versionAsked << noDisplay << 0 << version << QString();
    QTest::newRow("-v, no display")
        << QStringList{QStringLiteral("-v")} << noDisplay << 0 << version << QString();
    QTest::newRow("--help") << help << offscreen << 0 << usage << QString();
    QTest::newRow("--help, no display") << help << noDisplay << 0 << usage << QString();
    QTest::newRow("--help-all, no display: Qt's options too")
        << QStringList{QStringLiteral("--help-all")} << noDisplay << 0
        << QStringLiteral("--platform <platformName[:options]>") << QString();
    // Qt still takes its own options, and a platform named for the window,
    // which could not start here, is not needed.
    QTest::newRow("Qt's own options around --version, no display")
        << QStringList{QStringLiteral("-reverse"),  QStringLiteral("-style"),
                       QStringLiteral("fusion"),    QStringLiteral("--version"),
                       QStringLiteral("-platform"), QStringLiteral("xcb")}
        << noDisplay << 0 << version << QString();
    QTest::newRow("an unknown option")
        << QStringList{QStringLiteral("--frobnicate"), Path(QStringLiteral("good.bin"))}
        << offscreen << 1 << QString() << unknown;
    // Anything else needs the window, and says so in one line.
    const QString needsDisplay = QStringLiteral("needs a display");
    QTest::newRow("a file, no display") << QStringList{Path(QStringLiteral("good.bin"))}
                                        << noDisplay << 1 << QString() << needsDisplay;
    QTest::newRow("nothing, no display")
        << QStringList() << noDisplay << 1 << QString() << needsDisplay;
    QTest::newRow("an unknown option, no display") << QStringList{QStringLiteral("--frobnicate")}
                                                   << noDisplay << 1 << QString() << needsDisplay;
    QTest::newRow("an unknown option beside --help, no display")
        << QStringList{QStringLiteral("--frobnicate"), QStringLiteral("--help")} << noDisplay << 1
        << QString() << unknown;
    // "-v" is the style's name here, not the option: nothing asks for the
    // version, and the window must not start on a platform no one sees.
    QTest::newRow("-v as the value of Qt's -style")
        << QStringList{QStringLiteral("-style"), QStringLiteral("-v")} << noDisplay << 1
        << QString() << QStringLiteral("cannot be the value of a Qt option");
}

void StartFileTest::optionsThatEndTheProgram()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // No window opens, or its report would be on standard output.
    const Run run = RunProgram(arguments, mDir.path(), platform);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    QVERIFY2(out.isEmpty() ? run.out.isEmpty() : run.out.contains(out), qPrintable(run.out));
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    // Said in one line, with nothing of Qt's around it.
    if (err == QStringLiteral("needs a display"))
        QVERIFY2(run.err.count(QLatin1Char('\n')) == 1, qPrintable(run.err));
}

QTEST_GUILESS_MAIN(StartFileTest)
#include "startfile_test.moc"
