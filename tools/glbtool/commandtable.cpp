/*
 * Keeps one table of subcommands and derives from it the usage text, the options Qt's parser is
 * told about and the ranges their values are checked against. ParseCommandLine lets Qt split the
 * words, then hands the options that were given to TakeValue, which stores them in the Invocation
 * under the option's name. The run functions look them up by that same name, so renaming an option
 * here means renaming it in the command's code too.
 */
#include "commandtable.h"

#include "basejson.h"
#include "displaytext.h"
#include "sheetlayout.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <memory>

namespace {

constexpr int kMaxId = 65535;
constexpr int kMaxGap = 1000; // spacing and margin, in pixels
constexpr int kMaxCellSide = 100000;
constexpr int kMaxColumns = 100000;
constexpr int kMaxRow = 1000000000;

// With no value kind given this is a plain flag. ParseCommandLine looks for the name "old" to
// choose the base kind, so a command without this rule gets BaseKind::Compressed.
const OptionRule kOld{"old"};

std::vector<Command> MakeCommands()
{
    // The count after the two texts is the exact number of file arguments, and the run functions
    // index args up to it unchecked. Raising or lowering it means changing the run function as
    // well.
    return {
        {"dump",
         "[--old] BASE",
         "JSON of what Open... (or Import old base... with --old) reads",
         1,
         {kOld},
         RunDump},
        {"pack",
         "JSON OUT",
         "writes OUT as Save As... would (JSON - reads standard input)",
         2,
         {},
         RunPack},
        {"info",
         "[--old] BASE",
         "short summary: records, block list, bytes used of 65,536",
         1,
         {kOld},
         RunInfo},
        {"check",
         "[--old] BASE",
         "exit 0 only if the whole file was read as a base",
         1,
         {kOld},
         RunCheck},
        {"export",
         "[--old] BASE DIR [--scale N]",
         "one PNG a record, NNN_IDDDDD.png (row from 1, ID), N times enlarged (default 1)",
         2,
         {kOld, {"scale", OptionValue::Number, 1, kMaxScale}},
         RunExport},
        {"convert", "OLD OUT", "Import old base... then Save As...", 2, {}, RunConvert},
        {"sheet",
         "BASE OUT.png [--columns N] [--scale N] [--spacing N] [--margin N]\n"
         "                [--by-columns]",
         "every picture as a cell of one PNG, in row order; unless given, as near to\n"
         "      square as it goes, at scale 1, spacing 1 and margin 1",
         2,
         {{"columns", OptionValue::Number, 1, kMaxColumns},
          {"scale", OptionValue::Number, 1, kMaxSheetScale},
          {"spacing", OptionValue::Number, 0, kMaxGap},
          {"margin", OptionValue::Number, 0, kMaxGap},
          {"by-columns"}},
         RunSheet},
        {"unsheet",
         "SHEET.png BASE [--replace] [--cell WxH] [--spacing N|XxY] [--margin N|XxY]\n"
         "                [--by-columns] [--skip-empty] [--first-id N] [--first-row N] "
         "[--convert JSON]",
         "adds the sheet's cells to BASE as new records (making BASE when it is not there),\n"
         "      or with --replace gives BASE's records the cells' pictures",
         2,
         {{"replace"},
          {"cell", OptionValue::Size, 1, kMaxCellSide},
          {"spacing", OptionValue::Pair, 0, kMaxGap},
          {"margin", OptionValue::Pair, 0, kMaxGap},
          {"by-columns"},
          {"skip-empty"},
          {"first-id", OptionValue::Number, 0, kMaxId},
          {"first-row", OptionValue::Number, 1, kMaxRow},
          {"convert", OptionValue::Choices}},
         RunUnsheet},
        {"diff",
         "A B [--pictures]",
         "what changed from base A to base B; exit 0 same, 1 different, 2 trouble",
         2,
         {{"pictures"}},
         RunDiff},
    };
}

// N, or WxH (XxY) where pair allows a single number for both.
std::optional<QSize> ReadSize(const QString& text, bool single)
{
    // At most nine digits keeps the largest value at 999,999,999, which fits an int, so toInt
    // cannot overflow.
    static const QRegularExpression both(QStringLiteral("^(\\d{1,9})[xX](\\d{1,9})$"));
    static const QRegularExpression one(QStringLiteral("^(\\d{1,9})$"));
    if (const QRegularExpressionMatch m = both.match(text); m.hasMatch())
        return QSize(m.captured(1).toInt(), m.captured(2).toInt());
    // With single set, "2" becomes 2x2. Without it a lone number is refused, so --cell 96 fails
    // while --spacing 2 passes.
    if (const QRegularExpressionMatch m = one.match(text); single && m.hasMatch())
        return QSize(m.captured(1).toInt(), m.captured(1).toInt());
    return std::nullopt;
}

bool InRange(int value, const OptionRule& rule)
{
    // Both ends belong to the range: --scale 1 passes with a minimum of 1.
    return value >= rule.min && value <= rule.max;
}

// Takes the value of one option given into call; false with why when it is wrong.
bool TakeValue(const OptionRule& rule, const QString& text, Invocation& call, QString& why)
{
    const QString name = QString::fromLatin1(rule.name);
    switch (rule.value) {
    case OptionValue::None:
        call.flags.insert(name);
        return true;
    case OptionValue::Choices: {
        ConvertChoices choices;
        QString error;
        if (!ConvertChoicesFromJson(text.toUtf8(), choices, error)) {
            why = QStringLiteral("--%1: %2").arg(name, error);
            return false;
        }
        // Stored only once the JSON has been accepted, so convert stays absent after a failure.
        call.convert = choices;
        return true;
    }
    case OptionValue::Number: {
        bool number = false;
        // The flag is false for empty text, for "3.5" and for a number too big for an int. The
        // value is 0 then, which would pass a range starting at 0, so the flag must be tested too.
        const int value = text.toInt(&number);
        if (number && InRange(value, rule)) {
            call.numbers[name] = value;
            return true;
        }
        // One arg call with four strings fills the places in a single pass. Chained calls would
        // replace a "%1" typed by the user inside the quoted text.
        why = QStringLiteral("--%1 takes a whole number from %2 to %3, not \"%4\"")
                  .arg(name, Grouped(rule.min), Grouped(rule.max), text);
        return false;
    }
    case OptionValue::Size:
    case OptionValue::Pair: {
        const bool pair = rule.value == OptionValue::Pair;
        const std::optional<QSize> size = ReadSize(text, pair);
        // Width and height are checked separately against the same range: --cell 0x100 fails on
        // its width, as the minimum is 1.
        if (size && InRange(size->width(), rule) && InRange(size->height(), rule)) {
            call.sizes[name] = *size;
            return true;
        }
        why = QStringLiteral("--%1 takes %2, each a whole number from %3 to %4, not \"%5\"")
                  .arg(name, pair ? QStringLiteral("N or XxY") : QStringLiteral("WxH"),
                       Grouped(rule.min), Grouped(rule.max), text);
        return false;
    }
    }
    // Reached only by a value outside the enumerators, since the cases above all return.
    return false;
}

} // namespace

const std::vector<Command>& Commands()
{
    // Built on the first call and kept until the program ends, so a pointer to one of its
    // commands, as main.cpp holds, stays valid.
    static const std::vector<Command> commands = MakeCommands();
    return commands;
}

QString UsageText()
{
    QString text = QStringLiteral("Usage:\n");
    // The width of -7 pads the name on the right to seven characters, the length of "convert" and
    // "unsheet"; a longer name would push its arguments out of line.
    for (const Command& command : Commands())
        text += QStringLiteral("  glbtool %1 %2\n      %3\n")
                    .arg(QLatin1String(command.name), -7)
                    .arg(QLatin1String(command.form), QLatin1String(command.what));
    text += QStringLiteral("  glbtool --help | --version\n");
    text += QStringLiteral(
        "\nRecords, rows and columns count from 1: the first record is record 1, and\n"
        "export names it 001_ID00007.png (for ID 7; with 1,000 records or more the row\n"
        "takes as many digits as the last one). Byte offsets count from 0.\n"
        "Exit codes: 0 success, 1 a file rejected or not read or written, 2 wrong usage\n"
        "(diff: 0 the same, 1 different, 2 wrong usage or a file not read whole).\n");
    return text;
}

bool ParseCommandLine(const Command& command, const QStringList& words, Invocation& call,
                      bool& helpAsked, QString& why)
{
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(help);
    std::vector<std::unique_ptr<QCommandLineOption>> options;
    // Pushes one option per rule in the same order, so that options[i] and command.options[i]
    // belong together in the loop below.
    for (const OptionRule& rule : command.options) {
        // Qt takes an option with an empty value name for a flag; any other name makes it expect a
        // value. "V" is not shown, as the usage text comes from the table.
        const QString value = rule.value == OptionValue::None ? QString() : QStringLiteral("V");
        options.push_back(
            std::make_unique<QCommandLineOption>(QString::fromLatin1(rule.name), QString(), value));
        parser.addOption(*options.back());
    }
    // parse only reports a failure, where process would end the program itself.
    if (!parser.parse(words)) {
        why = parser.errorText();
        return false;
    }
    // Tested before the arguments are counted, so "dump --help" works without a BASE. An unknown
    // option beside --help still fails, because parse comes first.
    helpAsked = parser.isSet(help);
    if (helpAsked)
        return true;
    call.args = parser.positionalArguments();
    if (call.args.size() != command.argCount) {
        why = QStringLiteral("%1 takes %2, not %3")
                  .arg(QLatin1String(command.name),
                       Counted(command.argCount, "file argument", "file arguments"),
                       Grouped(call.args.size()));
        return false;
    }
    // For an option given twice value returns the last one: --scale 2 --scale 3 stores 3. The
    // first bad value ends the loop, and call may then hold the options taken before it.
    for (std::size_t i = 0; i < options.size(); ++i)
        if (parser.isSet(*options[i]) &&
            !TakeValue(command.options[i], parser.value(*options[i]), call, why))
            return false;
    call.kind = call.Flag("old") ? BaseKind::Old : BaseKind::Compressed;
    return true;
}
