/*
 * Parses comma-separated IDs and ID ranges into inclusive pairs and tests IDs against them; one
 * bad item rejects the whole text.
 */
#include "idfilter.h"

#include <QStringList>

namespace {

std::optional<std::uint16_t> IdOf(const QString& text)
{
    bool converted = false;
    const uint value = text.trimmed().toUInt(&converted, 10);
    // Without the range check the cast would wrap 65536 to 0.
    if (!converted || value > 0xFFFF)
        return std::nullopt;
    return std::uint16_t(value);
}

} // namespace

std::optional<IdFilter> IdFilter::Parse(const QString& text)
{
    IdFilter filter;
    if (text.trimmed().isEmpty())
        return filter;
    for (const QString& item : text.split(u',')) {
        const QStringList ends = item.split(u'-');
        if (ends.size() > 2)
            return std::nullopt;
        // A lone "7" is both front and back, giving 7 to 7; an empty item, as in "3,,5", fails in
        // IdOf.
        const std::optional<std::uint16_t> first = IdOf(ends.front());
        const std::optional<std::uint16_t> last = IdOf(ends.back());
        if (!first || !last || *last < *first)
            return std::nullopt;
        filter.mRanges.emplace_back(*first, *last);
    }
    return filter;
}

bool IdFilter::Contains(std::uint16_t id) const
{
    if (Everything())
        return true;
    for (const auto& [first, last] : mRanges)
        if (id >= first && id <= last)
            return true;
    return false;
}
