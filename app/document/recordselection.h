#pragma once

#include <vector>

// Which records a view has selected: their rows in ascending order and the
// current one, -1 for none. A step of the history hands it to the views as it
// is done and undone, so that the records it touched are the ones selected.
struct RecordSelection {
    std::vector<int> rows;
    int current = -1;

    // Just row selected and current; nothing for -1.
    static RecordSelection Single(int row)
    {
        return row < 0 ? RecordSelection{} : RecordSelection{{row}, row};
    }
    // rows (ascending) selected, the first of them current.
    static RecordSelection Rows(std::vector<int> rows)
    {
        const int current = rows.empty() ? -1 : rows.front();
        return {std::move(rows), current};
    }

    bool operator==(const RecordSelection&) const = default;
};
