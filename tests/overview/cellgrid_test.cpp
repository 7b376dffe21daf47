// Where the overview's cells lie, worked out from a row alone.

#include "cellgrid.h"

#include <gtest/gtest.h>

namespace {

// Cells of 100 x 120 in 430 pixels: four across, each 107 wide with the
// space round it (the 14 pixels left shared out), 124 high.
CellGrid FourAcross()
{
    CellGrid grid;
    grid.Fit(QSize(100, 120), 430);
    return grid;
}

TEST(CellGrid, FitsAsManyAsTheWidthHoldsAndSharesOutTheRoomLeft)
{
    const CellGrid grid = FourAcross();
    EXPECT_EQ(grid.Columns(), 4);
    EXPECT_EQ(grid.Pitch(), QSize(107, 124));
    EXPECT_EQ(grid.CellWidth(), 103);
    EXPECT_EQ(grid.Place(0), QRect(2, 2, 103, 120));
    EXPECT_EQ(grid.Place(5), QRect(109, 126, 103, 120));
    EXPECT_EQ(grid.Height(9), 3 * 124);
    EXPECT_EQ(grid.Height(8), 2 * 124);

    // Narrower than one cell: one across, as wide as the cell itself.
    CellGrid narrow;
    narrow.Fit(QSize(100, 120), 50);
    EXPECT_EQ(narrow.Columns(), 1);
    EXPECT_EQ(narrow.Place(2), QRect(2, 250, 100, 120));
}

TEST(CellGrid, ThePointOnACellNamesItsRowAndNoneBetweenOrPastTheCells)
{
    const CellGrid grid = FourAcross();
    const struct {
        QPoint at;
        int row;
    } cases[] = {
        {{2, 2}, 0},     {{104, 121}, 0},  {{109, 126}, 5}, {{1, 50}, -1},  {{105, 50}, -1},
        {{50, 123}, -1}, {{425, 50}, 3},   {{426, 50}, -1}, {{-1, 50}, -1}, {{50, -1}, -1},
        {{109, 250}, 9}, {{216, 250}, -1}, // the tenth cell is the last of ten
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid.RowAt(c.at, 10), c.row) << c.at.x() << ", " << c.at.y();
}

TEST(CellGrid, AnAreaCrossesTheCellsItReachesLineByLine)
{
    using Runs = std::vector<std::pair<int, int>>;
    const CellGrid grid = FourAcross();
    // The middle of cell 1 to the middle of cell 6: columns 1 and 2 of two lines.
    EXPECT_EQ(grid.Crossing(QRect(QPoint(150, 60), QPoint(260, 180)), 10), (Runs{{1, 2}, {5, 6}}));
    // From right of the last column and below the last line: clamped.
    EXPECT_EQ(grid.Crossing(QRect(QPoint(300, 300), QPoint(500, 500)), 10), (Runs{}));
    EXPECT_EQ(grid.Crossing(QRect(QPoint(200, 200), QPoint(900, 900)), 10), (Runs{{5, 7}, {9, 9}}));
    // Only the space between two cells, and only the space before the
    // next line: nothing.
    EXPECT_EQ(grid.Crossing(QRect(QPoint(105, 10), QPoint(108, 100)), 10), (Runs{}));
    EXPECT_EQ(grid.Crossing(QRect(QPoint(10, 122), QPoint(100, 125)), 10), (Runs{}));
    // Reaching one pixel into a cell past the space: that cell.
    EXPECT_EQ(grid.Crossing(QRect(QPoint(105, 10), QPoint(109, 100)), 10), (Runs{{1, 1}}));
    // From above and left of the cells.
    EXPECT_EQ(grid.Crossing(QRect(QPoint(-50, -50), QPoint(3, 3)), 10), (Runs{{0, 0}}));
    EXPECT_EQ(grid.Crossing(QRect(QPoint(0, 0), QPoint(500, 500)), 0), (Runs{}));
}

TEST(CellGrid, MovesUpAndDownKeepTheColumnWithinTheCells)
{
    const CellGrid grid = FourAcross(); // ten cells: lines 0-3, 4-7, 8-9
    const struct {
        int row;
        int lines; // down when positive
        int to;
    } cases[] = {
        {1, 1, 5}, {7, 1, 9},  {5, 1, 9},  {8, 1, 8},  {1, 5, 9},
        {2, 5, 9}, {9, -1, 5}, {2, -1, 2}, {9, -5, 1}, {6, -1, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.lines > 0 ? grid.Below(c.row, c.lines, 10) : grid.Above(c.row, -c.lines), c.to)
            << c.row << " by " << c.lines;
}

TEST(CellGrid, TheRowsBetweenTwoHeightsAreThoseOfTheLinesThere)
{
    const CellGrid grid = FourAcross();
    EXPECT_EQ(grid.RowsBetween(0, 123), (std::pair{0, 3}));
    EXPECT_EQ(grid.RowsBetween(100, 130), (std::pair{0, 7}));
    EXPECT_EQ(grid.RowsBetween(-20, 0), (std::pair{0, 3}));
}

} // namespace
