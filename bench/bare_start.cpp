// The floor of the start-up figure: a bare main window of the editor's size,
// shown until its first paint. Arguments: width height.
#include "firstpaint.h"

#include <QApplication>
#include <QMainWindow>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 3)
        return 2;
    QMainWindow window;
    window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    ReportFirstPaint(window);
    window.show();
    return application.exec();
}
