#pragma once

#include <QString>

#include <vector>

class QApplication;
class TForm1;

// The arguments the application object is made from: the program's own, and
// when the command line asks for --help, --help-all or --version, Qt's
// "-platform offscreen" behind them. Those options print and end the program
// before any window exists, yet Qt loads its platform, and with it the link
// to the display, when the application object is made; the offscreen platform
// needs none, so they work without a display (over ssh, in a build script)
// as they do on a desktop. Qt still takes its own options and the command
// line is parsed as in any start. Must outlive the application object, which
// keeps argc and argv.
class ApplicationArguments {
public:
    ApplicationArguments(int argc, char** argv);

    int& Count() { return mCount; }
    char** Values() { return mValues.data(); }
    // Whether the command line asks only for text (help or version).
    bool OnlyPrints() const { return mOnlyPrints; }

private:
    std::vector<char*> mValues; // argv, then maybe -platform offscreen, then null
    int mCount = 0;
    bool mOnlyPrints = false;
};

// The editor's command line, after the application object has taken Qt's own
// options (-platform, -style and the rest): --help, --help-all and --version
// print to standard output and end the program with exit code 0, and an
// option it does not know ends it with exit code 1. Gives the absolute path of
// the first file named, or an empty string when none was.
QString FileNamedOnCommandLine(const QApplication& application);

// Opens path in form as Open... does once a file is chosen, as the first step
// of the event loop: the window is shown by then and owns any message box
// about the file. Nothing when path is empty.
void OpenAtStart(TForm1& form, const QString& path);
