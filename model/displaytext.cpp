/*
 * Formats IDs and counts as display text, independent of the machine's locale.
 */
#include "displaytext.h"

#include <QLocale>

QString IdText(std::uint16_t id)
{
    return QString::asprintf("%3.3d", int(id));
}

QString Grouped(qint64 number)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(number);
}

QString Plural(qint64 count, const char* one, const char* many)
{
    // Zero and negative counts take the plural word too.
    return QString::fromLatin1(count == 1 ? one : many);
}

QString Counted(qint64 count, const char* one, const char* many)
{
    return Grouped(count) + QLatin1Char(' ') + Plural(count, one, many);
}
