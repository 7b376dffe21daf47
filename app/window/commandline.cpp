#include "commandline.h"

#include "glbversion.h"
#include "tform1.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

QString FileNamedOnCommandLine(const QApplication& application)
{
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kGlintbookVersion));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Edits Quillon bases: picture records and a block list."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("The base to open; of several, the first."),
                                 QStringLiteral("[file...]"));
    parser.process(application);
    const QStringList files = parser.positionalArguments();
    // The window stays bound to this name, so that Save writes where the file
    // was found, as after Open..., whose dialog gives absolute paths too.
    return files.isEmpty() ? QString() : QFileInfo(files.first()).absoluteFilePath();
}

void OpenAtStart(TForm1& form, const QString& path)
{
    if (path.isEmpty())
        return;
    QMetaObject::invokeMethod(
        &form, [&form, path] { form.OpenFile(path); }, Qt::QueuedConnection);
}
