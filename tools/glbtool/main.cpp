// glbtool, the command-line companion of the editor: reads and writes bases
// through the same readers and writer as the window's file commands.
#include "commands.h"
#include "console.h"
#include "glbversion.h"
#include "lzodll.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

struct Command {
    const char* name;
    const char* form; // the arguments, as the usage text shows them
    const char* what;
    int argCount;
    bool takesOld;
    bool takesScale;
    int (*run)(const Invocation&);
};

constexpr Command kCommands[] = {
    {"dump", "[--old] BASE", "JSON of what Open... (or Import old base... with --old) reads", 1,
     true, false, RunDump},
    {"pack", "JSON OUT", "writes OUT as Save As... would (JSON - reads standard input)", 2, false,
     false, RunPack},
    {"info", "[--old] BASE", "short summary: records, block list, bytes used of 65,536", 1, true,
     false, RunInfo},
    {"check", "[--old] BASE", "exit 0 only if the whole file was read as a base", 1, true, false,
     RunCheck},
    {"export", "[--old] BASE DIR [--scale N]",
     "one PNG a record, NNN_IDDDDD.png (row from 1, ID), N times enlarged (default 1)", 2, true,
     true, RunExport},
    {"convert", "OLD OUT", "Import old base... then Save As...", 2, false, false, RunConvert},
};

QString UsageText()
{
    QString text = QStringLiteral("Usage:\n");
    for (const Command& command : kCommands)
        text += QStringLiteral("  glbtool %1 %2\n      %3\n")
                    .arg(QLatin1String(command.name), -7)
                    .arg(QLatin1String(command.form), QLatin1String(command.what));
    text += QStringLiteral("  glbtool --help | --version\n");
    text += QStringLiteral(
        "\nRecords, rows and columns count from 1: the first record is record 1, and\n"
        "export names it 001_ID00007.png (for ID 7). Byte offsets count from 0.\n"
        "Exit codes: 0 success, 1 a file rejected or not read or written, 2 wrong usage.\n");
    return text;
}

int UsageError(const QString& why)
{
    PrintError(why);
    std::fputs(qPrintable(UsageText()), stderr);
    return kExitUsage;
}

const Command* FindCommand(const QString& name)
{
    for (const Command& command : kCommands)
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

// Checks the command's options and arguments into call; false after a usage
// error was reported.
bool ParseCommandLine(const Command& command, const QStringList& words, Invocation& call,
                      bool& helpAsked)
{
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption old(QStringLiteral("old"));
    const QCommandLineOption scale(QStringLiteral("scale"), QString(), QStringLiteral("N"));
    parser.addOption(help);
    if (command.takesOld)
        parser.addOption(old);
    if (command.takesScale)
        parser.addOption(scale);
    if (!parser.parse(words)) {
        UsageError(parser.errorText());
        return false;
    }
    helpAsked = parser.isSet(help);
    if (helpAsked)
        return true;
    call.args = parser.positionalArguments();
    if (call.args.size() != command.argCount) {
        UsageError(QStringLiteral("%1 takes %2 file argument(s), not %3")
                       .arg(QLatin1String(command.name))
                       .arg(command.argCount)
                       .arg(call.args.size()));
        return false;
    }
    call.kind = command.takesOld && parser.isSet(old) ? BaseKind::Old : BaseKind::Compressed;
    if (command.takesScale && parser.isSet(scale)) {
        bool number = false;
        call.scale = parser.value(scale).toInt(&number);
        if (!number || call.scale < 1 || call.scale > kMaxScale) {
            UsageError(QStringLiteral("--scale takes a whole number from 1 to %1, not \"%2\"")
                           .arg(kMaxScale)
                           .arg(parser.value(scale)));
            return false;
        }
    }
    return true;
}

// Runs command with its own words (options and file arguments).
int RunCommand(const Command& command, const QString& program, const QStringList& words)
{
    // The parser skips the first word as the program's name.
    QStringList commandLine = words;
    commandLine.prepend(program);
    Invocation call;
    bool helpAsked = false;
    if (!ParseCommandLine(command, commandLine, call, helpAsked))
        return kExitUsage;
    if (helpAsked) {
        (void)PrintData(UsageText().toUtf8());
        return kExitOk;
    }
    // The same check the editor makes at start-up, before any picture is
    // compressed or expanded.
    if (!LzoLibraryUsable()) {
        PrintError(QStringLiteral("Can not init LZO library"));
        return kExitFileFailed;
    }
    return command.run(call);
}

int Run(const QStringList& arguments)
{
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kGlintbookVersion));
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    // Everything from the command's name on is the command's own.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!parser.parse(arguments))
        return UsageError(parser.errorText());
    if (parser.isSet(version)) {
        const QString line = QCoreApplication::applicationName() + QLatin1Char(' ') +
                             QCoreApplication::applicationVersion() + QLatin1Char('\n');
        (void)PrintData(line.toUtf8());
        return kExitOk;
    }
    const QStringList words = parser.positionalArguments();
    if (parser.isSet(help) || words.value(0) == QStringLiteral("help")) {
        (void)PrintData(UsageText().toUtf8());
        return kExitOk;
    }
    if (words.isEmpty())
        return UsageError(QStringLiteral("no command given"));
    const Command* command = FindCommand(words[0]);
    if (!command)
        return UsageError(QStringLiteral("unknown command \"%1\"").arg(words[0]));
    return RunCommand(*command, arguments[0], words.mid(1));
}

} // namespace

int main(int argc, char* argv[])
{
    // A core application is enough: the image readers and the PNG writer need
    // no display.
    QCoreApplication app(argc, argv);
    return Run(QCoreApplication::arguments());
}
