#pragma once

// Runs the built glbtool as a separate process, the way scripts use it.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>

struct ToolRun {
    int exitCode = -1; // -1 when the program did not start or did not end normally
    QByteArray out;
    QByteArray err;

    std::string Out() const { return out.toStdString(); }
    std::string Err() const { return err.toStdString(); }
};

// args after the program's name; input is fed to its standard input; the
// program runs in workingDir when one is given.
ToolRun RunGlbtool(const QStringList& args, const QByteArray& input = {},
                   const QString& workingDir = {});
