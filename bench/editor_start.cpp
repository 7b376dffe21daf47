// The editor as the start-up and memory figures run it: the window built as
// the program's start builds it, then the base given as the argument opened as
// Open... opens a chosen file, and the window shown until its first paint.
// Before the base is opened it writes "opening <heap bytes in use>"; the first
// paint then reports its own line (see firstpaint.h).
#include "firstpaint.h"
#include "lzodll.h"
#include "tform1.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2 || !LzoLibraryUsable())
        return 2;
    TForm1 form;
    std::printf("opening %lld\n", HeapBytesInUse());
    std::fflush(stdout);
    form.OpenFile(QString::fromLocal8Bit(argv[1]));
    ReportFirstPaint(form);
    form.show();
    return application.exec();
}
