#pragma once

#include <QByteArray>
#include <QString>

// Exit codes of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileFailed = 1; // a file rejected, unreadable or unwritable
inline constexpr int kExitUsage = 2;      // wrong usage; the usage text is shown

// Data goes to standard output, as it is. False when not all of it got there
// (a full disk behind a redirection, say).
[[nodiscard]] bool PrintData(const QByteArray& bytes);
// One line of text to standard output.
void PrintLine(const QString& line);
// One error line to standard error, after the program's name.
void PrintError(const QString& line);
