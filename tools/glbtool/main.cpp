// glbtool, the command-line companion of the editor: reads and writes bases
// through the same readers and writer as the window's file commands.
#include "commandtable.h"
#include "console.h"
#include "glbversion.h"
#include "lzodll.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

int UsageError(const QString& why)
{
    PrintError(why);
    std::fputs(qPrintable(UsageText()), stderr);
    return kExitUsage;
}

const Command* FindCommand(const QString& name)
{
    for (const Command& command : Commands())
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

// Runs command with its own words (options and file arguments).
int RunCommand(const Command& command, const QString& program, const QStringList& words)
{
    // The parser skips the first word as the program's name.
    QStringList commandLine = words;
    commandLine.prepend(program);
    Invocation call;
    bool helpAsked = false;
    QString why;
    if (!ParseCommandLine(command, commandLine, call, helpAsked, why))
        return UsageError(why);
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
