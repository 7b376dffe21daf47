#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Which IDs a filter text asks for: one ID ("7"), a range ("100-199"), or a
// list of both separated by commas ("1, 5, 9-12"); spaces are allowed
// anywhere between numbers. An empty text asks for every ID.
class IdFilter {
public:
    // The filter text means; nothing for a text that is no such list (a
    // word, a number past 65535, a range that runs backwards).
    static std::optional<IdFilter> Parse(const QString& text);

    bool Everything() const { return mRanges.empty(); }
    bool Contains(std::uint16_t id) const;

private:
    std::vector<std::pair<std::uint16_t, std::uint16_t>> mRanges; // first, last
};
