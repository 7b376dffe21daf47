/*
 * Looks up parsed options by name; one not given yields nullopt or false, so the caller picks the
 * default, as RunExport does with value_or(1) for the scale.
 */
#include "commands.h"

namespace {

template <typename Value>
std::optional<Value> Given(const std::map<QString, Value>& values, const char* name)
{
    const auto it = values.find(QString::fromLatin1(name));
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

} // namespace

std::optional<int> Invocation::Number(const char* name) const
{
    return Given(numbers, name);
}

std::optional<QSize> Invocation::Size(const char* name) const
{
    return Given(sizes, name);
}

bool Invocation::Flag(const char* name) const
{
    return flags.count(QString::fromLatin1(name)) > 0;
}
