// Prints the MIME type Qt's database gives each file named, by name and
// content as a Qt file manager asks: "FILE: TYPE", one line a file. The
// database is the one XDG_DATA_DIRS leads to; check_package.sh points it at
// the MIME type the package installs.
#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeDatabase>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QMimeDatabase database;
    const QStringList files = QCoreApplication::arguments().mid(1);
    for (const QString& file : files)
        std::printf("%s: %s\n", qPrintable(QFileInfo(file).fileName()),
                    qPrintable(database.mimeTypeForFile(file).name()));
    return files.isEmpty() ? 2 : 0;
}
