#include "commandline.h"

#include "glbversion.h"
#include "tform1.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

namespace {

// The editor's own options and arguments, for the parse that decides and for
// the look ahead before the application object exists.
void DescribeCommandLine(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Edits Quillon bases: picture records and a block list."));
    parser.addHelpOption(); // -h, --help and --help-all
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("The base to open; of several, the first."),
                                 QStringLiteral("[file...]"));
}

// Whether the raw command line, Qt's own options still in it, asks for help
// or the version. Every word with a dash is read as one long option, so that
// Qt's "-reverse" is not taken for -r -e -v -e..., and the words the editor
// does not know (Qt's, or wrong ones) are let be: the parse proper, once Qt
// has taken its own, reports them.
bool AsksForHelpOrVersion(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    (void)parser.parse(arguments);
    return parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")) ||
           parser.isSet(QStringLiteral("version"));
}

} // namespace

ApplicationArguments::ApplicationArguments(int argc, char** argv)
    : mValues(argv, argv + argc), mOnlyPrints(AsksForHelpOrVersion(argc, argv))
{
    // Behind every other argument: Qt takes the last -platform given.
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    if (mOnlyPrints) {
        mValues.push_back(platformOption);
        mValues.push_back(offscreen);
    }
    mCount = int(mValues.size());
    mValues.push_back(nullptr);
}

QString FileNamedOnCommandLine(const QApplication& application)
{
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kGlintbookVersion));
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    parser.process(application);
    const QStringList files = parser.positionalArguments();
    // The window stays bound to this name, so that Save writes where the file
    // was found, as after Open..., whose dialog gives absolute paths too.
    return files.isEmpty() ? QString() : QFileInfo(files.first()).absoluteFilePath();
}

void OpenAtStart(TForm1& form, const QString& path)
{
    if (path.isEmpty())
        return;
    QMetaObject::invokeMethod(
        &form, [&form, path] { form.OpenFile(path); }, Qt::QueuedConnection);
}
