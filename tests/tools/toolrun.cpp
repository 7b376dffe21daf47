/*
 * Feeds one child process its input, waits, then collects its output and exit code.
 */
#include "toolrun.h"

#include <QProcess>

ToolRun RunGlbtool(const QStringList& args, const QByteArray& input, const QString& workingDir)
{
    QProcess process;
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(QStringLiteral(GLBTOOL_PATH), args);
    ToolRun run;
    if (!process.waitForStarted())
        return run;
    process.write(input);
    // A child that reads to end of input would otherwise wait until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    // After a crash the output is kept but exitCode stays -1.
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}
