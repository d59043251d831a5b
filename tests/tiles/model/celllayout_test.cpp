// Cell size, font fitting and window placement of a new board.
#include "celllayout.h"

#include <gtest/gtest.h>

namespace tiles {
namespace {

TEST(CellHeight, AvailableHeightOverDivisorRoundedHalfToEven)
{
    EXPECT_EQ(cellHeightTw(10800, 600, 600, 0), 835); // 9600 / 11.5 = 834.8
    EXPECT_EQ(cellHeightTw(10800, 600, 600, 2), 492); // 9600 / 19.5 = 492.3
    // Quarters are exact in binary, so these are true ties: 38.75 / 15.5 is 2.5 and 54.25 / 15.5
    // is 3.5. Rounding halves up would give 3 for the first, and cutting off would give 3 for the
    // second; only rounding to even gives 2 and 4.
    EXPECT_EQ(cellHeightTw(38.75 + 100, 50, 50, 1), 2); // exactly 2.5
    EXPECT_EQ(cellHeightTw(54.25 + 100, 50, 50, 1), 4); // exactly 3.5
}

// The height is scaled by the ratio of the last two arguments: 450 * 12 / 15 = 360.
TEST(CellWidth, KeepsTheCellSquareOnScreen)
{
    EXPECT_DOUBLE_EQ(cellWidthTw(450, 15, 15), 450);
    EXPECT_DOUBLE_EQ(cellWidthTw(450, 12, 15), 360);
}

// Length is counted in characters, not bytes, since a single kanji takes several bytes and must
// still count as one. An empty name does not ask for the longer sample.
TEST(FontSample, TwoCharactersWhenAnyNameIsLonger)
{
    EXPECT_TRUE(useTwoCharSample({"王", "飛車", "金"}));
    EXPECT_FALSE(useTwoCharSample({"王", "歩", "金", "", "角", "桂", "香"}));
    EXPECT_TRUE(useTwoCharSample({"ﾅｲﾄ"}));
    EXPECT_EQ(fontSample(true), "鷹鷹");
    EXPECT_EQ(fontSample(false), "鷹");
}

// A made-up font whose sample is twipsPerPoint wide for each point, with the size that should be
// chosen and the last size the search should try.
struct FontCase {
    const char* name;
    bool twoChars;
    double twipsPerPoint; // sample width grows linearly with the size
    double cellWidth;
    double expected;
    int lastTried;
};

class FontFitTable : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontFitTable, Fits)
{
    const FontCase& c = GetParam();
    const auto width = [&](int pt) { return pt * c.twipsPerPoint; };
    EXPECT_DOUBLE_EQ(fontPointSize(c.twoChars, width, c.cellWidth), c.expected);
    EXPECT_EQ(lastTriedFontSize(width, c.cellWidth), c.lastTried);
}

// The search starts at 12, goes up until the sample is wider than the cell, and ends at 41 if it
// never is. The last size is then scaled by 4/7 for two characters or 7/10 for one, with 9 as the
// least: 12 * 7 / 10 = 8.4 becomes 9. In EqualIsNotWider size 26 is exactly 520 wide, so 27 is
// still tried.
INSTANTIATE_TEST_SUITE_P(
    Widths, FontFitTable,
    ::testing::Values(FontCase{"WiderAt12RaisedTo9", false, 50, 100, 9.0, 12},
                      FontCase{"NeverWiderTwoChars", true, 10, 1000, 41.0 * 4 / 7, 41},
                      FontCase{"NeverWiderOneChar", false, 10, 1000, 41.0 * 7 / 10, 41},
                      FontCase{"EqualIsNotWider", true, 20, 520, 27.0 * 4 / 7, 27},
                      FontCase{"MiddleOneChar", false, 20, 500, 26.0 * 7 / 10, 26}),
    [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

// The bar needs 120 + 4000 + 1500 = 5620, less than the board's 6740, so the board sets the window
// width.
TEST(WindowGeometry, CentredOnBoardWidth)
{
    WindowGeometryInput in;
    in.side = 11;
    in.cellWidthTw = 600;
    in.cellHeightTw = 600;
    in.frameWidthTw = 120;
    in.frameHeightTw = 690;
    in.workAreaTopTw = 30;
    in.screenWidthTw = 15360;
    in.scoreBarTopTw = 60;
    in.scoreBarHeightTw = 500;
    in.timeBarLeftTw = 4000;
    in.timeBarWidthTw = 1500;
    const WindowGeometry g = windowGeometry(in);
    EXPECT_EQ(g.boardHeightTw, 6600);
    EXPECT_EQ(g.boardWidthTw, 120 + 6600 + 20);
    EXPECT_EQ(g.left, (15360 - 6740) / 2.0);
    EXPECT_EQ(g.top, 30);
    EXPECT_EQ(g.width, 6740);
    EXPECT_EQ(g.height, 690 + 60 + 500 + 6600 + 20);
}

// The window takes the bar's 5600, but left is worked out from the board's 2324 and comes to 338;
// centring on 5600 would give a negative value.
TEST(WindowGeometry, NarrowBoardWidenedToBarButCentredOnBoard)
{
    WindowGeometryInput in;
    in.side = 11;
    in.cellWidthTw = 200.4;
    in.cellHeightTw = 200.4;
    in.frameWidthTw = 100;
    in.screenWidthTw = 3000;
    in.timeBarLeftTw = 4000;
    in.timeBarWidthTw = 1500;
    const WindowGeometry g = windowGeometry(in);
    EXPECT_EQ(g.boardWidthTw, 2324); // 100 + 2204.4 + 20, rounded
    EXPECT_EQ(g.boardHeightTw, 2204);
    EXPECT_EQ(g.barWidthTw, 5600);
    EXPECT_EQ(g.width, 5600);
    EXPECT_EQ(g.left, (3000 - 2324) / 2.0);
}

// Nineteen cells of 600 make 11400, more than the 9600 of the screen, so plain centring would put
// left below zero.
TEST(WindowGeometry, NeverLeftOfTheScreen)
{
    WindowGeometryInput in;
    in.side = 19;
    in.cellWidthTw = 600;
    in.screenWidthTw = 9600;
    EXPECT_EQ(windowGeometry(in).left, 0);
}

} // namespace
} // namespace tiles
