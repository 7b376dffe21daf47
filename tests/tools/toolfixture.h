#pragma once

// What the end-to-end tests of glbtool share: a folder of their own for the
// files they make, and checks of what the program said.
#include "toolrun.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

inline constexpr int kExitFileFailed = 1;
inline constexpr int kExitUsage = 2;

inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

#define EXPECT_SAYS(text, part)                                                                    \
    EXPECT_TRUE(Contains(text, part)) << "\"" << (part) << "\" not in: " << (text)

// line is one whole line of text, not part of a longer one.
inline testing::AssertionResult HasLine(const std::string& text, const std::string& line)
{
    const QStringList lines = QString::fromStdString(text).split(u'\n');
    if (lines.contains(QString::fromStdString(line)))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no line \"" << line << "\" in:\n" << text;
}

inline QJsonObject DumpedObject(const ToolRun& run)
{
    return QJsonDocument::fromJson(run.out).object();
}

class Glbtool : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mDir.isValid()); }

    QString Path(const QString& name) const { return mDir.filePath(name); }

    QString Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return Path(name);
    }

    QByteArray Read(const QString& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir mDir;
};
