/*
 * Writes bytes, or text as UTF-8, to the standard streams and flushes after each write.
 */
#include "console.h"

#include <cstdio>

namespace {

bool Write(std::FILE* stream, const QByteArray& bytes)
{
    const std::size_t written =
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    // Buffered bytes may fail only when flushed, so a full fwrite count alone does not prove
    // success.
    return std::fflush(stream) == 0 && written == std::size_t(bytes.size());
}

} // namespace

bool PrintData(const QByteArray& bytes)
{
    return Write(stdout, bytes);
}

void PrintLine(const QString& line)
{
    (void)Write(stdout, (line + QLatin1Char('\n')).toUtf8());
}

void PrintError(const QString& line)
{
    (void)Write(stderr, (QStringLiteral("glbtool: ") + line + QLatin1Char('\n')).toUtf8());
}
