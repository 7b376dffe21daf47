// The names of exported pictures: the row padded to the width of the last
// row exported, so that a folder's names sort in row order.
#include "pictureexport.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    int row;
    std::uint16_t id;
    int lastRow;
    const char* name;
};

class ExportNames : public testing::TestWithParam<NameCase> {};

} // namespace

TEST_P(ExportNames, PadTheRowToTheLastRowsWidth)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(ExportName(c.row, c.id, c.lastRow).toStdString(), c.name);
}

INSTANTIATE_TEST_SUITE_P(Rows, ExportNames,
                         testing::Values(NameCase{0, 7, 0, "001_ID00007.png"},   // one record
                                         NameCase{0, 7, 998, "001_ID00007.png"}, // 999 records
                                         NameCase{998, 65535, 998, "999_ID65535.png"}, //
                                         NameCase{0, 7, 999, "0001_ID00007.png"}, // 1,000 records
                                         NameCase{999, 1000, 999, "1000_ID01000.png"}, //
                                         NameCase{41, 0, 9999,
                                                  "00042_ID00000.png"}, // 10,000 records
                                         NameCase{4366, 3, 4366, "4367_ID00003.png"}));
