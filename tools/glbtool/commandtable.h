#pragma once

#include "commands.h"

#include <QString>
#include <QStringList>

#include <vector>

// glbtool's commands as the command line knows them: their names, the
// arguments and options each takes, and what each does, for the usage text.

// What an option takes after it.
enum class OptionValue {
    None,    // a flag: --replace
    Number,  // a whole number in min..max: --scale 3
    Size,    // WxH, both whole numbers in min..max: --cell 96x100
    Pair,    // N for both directions or XxY, each in min..max: --spacing 1
    Choices, // conversion choices as JSON: --convert '{"levels": "diffuse"}'
};

struct OptionRule {
    const char* name;
    OptionValue value = OptionValue::None;
    int min = 0;
    int max = 0;
};

struct Command {
    const char* name;
    const char* form; // the arguments, as the usage text shows them
    const char* what;
    int argCount;
    std::vector<OptionRule> options;
    int (*run)(const Invocation&);
};

const std::vector<Command>& Commands();

// The whole usage text, ending in a newline.
QString UsageText();

// Checks command's words (the program's name first, then its options and
// file arguments) into call; false with why when they are wrong. helpAsked
// is set for -h or --help, and nothing else is checked then.
bool ParseCommandLine(const Command& command, const QStringList& words, Invocation& call,
                      bool& helpAsked, QString& why);
