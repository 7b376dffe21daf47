#pragma once

#include <QString>

class QApplication;
class TForm1;

// The editor's command line, after the application object has taken Qt's own
// options (-platform, -style and the rest): --help and --version print and end
// the program, and so does an option it does not know, with exit code 1.
// Gives the absolute path of the first file named, or an empty string when
// none was.
QString FileNamedOnCommandLine(const QApplication& application);

// Opens path in form as Open... does once a file is chosen, as the first step
// of the event loop: the window is shown by then and owns any message box
// about the file. Nothing when path is empty.
void OpenAtStart(TForm1& form, const QString& path);
