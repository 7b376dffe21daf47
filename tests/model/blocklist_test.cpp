/*
 * Runs TidyBlockIDs on ten-entry lists, in place, and compares the whole result. Lists written
 * shorter are filled up with zeros.
 */
#include "blocklist.h"

#include <gtest/gtest.h>

struct TidyCase {
    BlockList before;
    BlockList after;
};

class Tidy : public testing::TestWithParam<TidyCase> {};

TEST_P(Tidy, DuplicatesClearedThenAscendingWithZerosLast)
{
    BlockList ids = GetParam().before;
    TidyBlockIDs(ids);
    EXPECT_EQ(ids, GetParam().after);
}

// IDs compare as unsigned: 0x8000 sorts behind 0x7FFF, where a signed 16-bit comparison would put
// it first.
INSTANTIATE_TEST_SUITE_P(
    Cases, Tidy,
    testing::Values(TidyCase{{5, 0, 3, 5, 0, 7, 3, 0, 0, 1}, {1, 3, 5, 7, 0, 0, 0, 0, 0, 0}},
                    TidyCase{{65535, 1}, {1, 65535}}, TidyCase{{}, {}},
                    TidyCase{{9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, {9}},
                    TidyCase{{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                    TidyCase{{0, 0, 0, 0, 0, 0, 0, 0, 0, 4}, {4}},
                    TidyCase{{0x8000, 0x7FFF, 0, 0x8000}, {0x7FFF, 0x8000}}));
