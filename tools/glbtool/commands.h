#pragma once

#include "openedbase.h"
#include "pictureconvert.h"
#include "pictureexport.h"

#include <QSize>
#include <QStringList>

#include <map>
#include <optional>
#include <set>

// What the command line gave a command, checked for its shape already: the
// right number of arguments, numbers in range, sizes well formed. Options
// not given are absent, so that a command tells a default from a value.
struct Invocation {
    QStringList args;                      // the file arguments, in order
    BaseKind kind = BaseKind::Compressed;  // --old
    std::map<QString, int> numbers;        // --scale N, --columns N, ...
    std::map<QString, QSize> sizes;        // --cell WxH; --spacing and --margin, N or XxY
    std::optional<ConvertChoices> convert; // --convert JSON
    std::set<QString> flags;               // --replace, --by-columns, ...

    std::optional<int> Number(const char* name) const;
    std::optional<QSize> Size(const char* name) const;
    bool Flag(const char* name) const;
};

inline constexpr int kMaxScale = kMaxExportScale;

// Each returns the program's exit code (console.h).
int RunDump(const Invocation& call);    // BASE
int RunPack(const Invocation& call);    // JSON OUT
int RunInfo(const Invocation& call);    // BASE
int RunCheck(const Invocation& call);   // BASE
int RunExport(const Invocation& call);  // BASE DIR
int RunConvert(const Invocation& call); // OLD OUT
int RunSheet(const Invocation& call);   // BASE OUT.png
int RunUnsheet(const Invocation& call); // SHEET.png BASE
int RunDiff(const Invocation& call);    // A B; exit 0 same, 1 different, 2 trouble
