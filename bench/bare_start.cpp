// The floor of the start-up figure: a bare main window of the editor's size
// with one line of text in the editor's font, shown until its first paint.
// Arguments: width height.
#include "firstpaint.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QMainWindow>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 3)
        return 2;
    QMainWindow window;
    window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    // The font the editor's form asks for, looked up the same way.
    const QString tahoma = QStringLiteral("Tahoma");
    QFont font(QFontDatabase::hasFamily(tahoma) ? tahoma : QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    window.setFont(font);
    auto* text = new QLabel(QStringLiteral("Records"), &window);
    window.setCentralWidget(text);
    ReportFirstPaint(window);
    window.show();
    return application.exec();
}
