// Zoom arithmetic: the first zoom, the steps of 10 and the settling that never loops.
#include "zoom.h"

#include <gtest/gtest.h>

namespace {

using slide::ZoomBounds;

struct FirstCase {
    long W, H, workW, workH;
    int zoom;
};

class FirstZoom : public ::testing::TestWithParam<FirstCase> {};

TEST_P(FirstZoom, FromTheSideThatNeedsLessShrinking) {
    const FirstCase c = GetParam();
    EXPECT_EQ(slide::firstZoom(c.W, c.H, c.workW, c.workH), c.zoom);
}

INSTANTIATE_TEST_SUITE_P(Table, FirstZoom,
                         ::testing::Values(FirstCase{6000, 5000, 15360, 11520, 100},    // fits both ways
                                           FirstCase{19200, 6000, 15360, 11520, 80},    // 1.25 × as wide
                                           FirstCase{6000, 14400, 15360, 11520, 80},    // 1.25 × as tall
                                           FirstCase{30720, 13824, 15360, 11520, 83},   // both: the larger ratio
                                           FirstCase{30720, 23040, 15360, 11520, 100},  // equal ratios give 1
                                           FirstCase{15360, 11520, 15360, 11520, 100}));

const ZoomBounds kBounds{15360, 10000, 4000};

struct SettleCase {
    const char* name;
    int start;
    long W, H;
    std::vector<int> runs;   // the values each run sets, ending with the accepted one
};

class Settle : public ::testing::TestWithParam<SettleCase> {};

TEST_P(Settle, StepsByTensToTheFirstAcceptedValue) {
    const SettleCase c = GetParam();
    int p = c.start;
    std::vector<int> runs;
    for (int i = 0; i < 100; ++i) {
        const slide::ZoomStep s = slide::zoomStep(p, c.W, c.H, kBounds);
        runs.push_back(s.next);
        if (s.accepted) break;
        p = s.next;
    }
    EXPECT_EQ(runs, c.runs) << c.name;
    EXPECT_EQ(slide::settleZoom(c.start, c.W, c.H, kBounds), c.runs.back()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Settle,
    ::testing::Values(SettleCase{"fits", 100, 6000, 5000, {100}},
                      SettleCase{"wide at 80", 80, 19200, 6000, {80}},
                      // 12000 × 0.9 = 10800 > 10000; 80 % gives 9600
                      SettleCase{"too tall", 100, 6000, 12000, {90, 80, 80}},
                      // exactly at the largest height is accepted
                      SettleCase{"tall to the limit", 100, 6000, 10000, {100}},
                      // only the width too large: down by exactly 10 per run
                      SettleCase{"too wide", 100, 17000, 6000, {90, 90}},
                      // 3000 × 1.4 = 4200 > 4000
                      SettleCase{"too small", 100, 3000, 3000, {140, 140}},
                      SettleCase{"one side too small", 100, 3000, 6000, {140, 140}}));

TEST(Settle, ALongNarrowPictureSettlesWithoutLooping) {
    // No step meets both bounds: 200 × p must stay within 15360 while 3 × p must pass 4000.
    const int z = slide::settleZoom(100, 20000, 300, kBounds);
    EXPECT_EQ(z, 70);
    EXPECT_LE(slide::zoomedSide(20000, z), kBounds.maxW);
    EXPECT_GT(slide::zoomedSide(20000, z + 10), kBounds.maxW);
    // The same from far above and far below.
    EXPECT_EQ(slide::settleZoom(5000, 20000, 300, kBounds), 70);
    EXPECT_EQ(slide::settleZoom(10, 20000, 300, kBounds), 70);
}

TEST(Settle, StaysWithinTheBarsRange) {
    // A one-twip picture wants more than the bar can give: it stops at the largest zoom.
    EXPECT_EQ(slide::settleZoom(100, 1, 1, kBounds), slide::kZoomMax);
    // A huge picture on a tiny work area stops at 1 percent, never at a board of no size.
    EXPECT_EQ(slide::settleZoom(100, 1000000, 1000000, ZoomBounds{10, 10, 0}), 1);
    EXPECT_EQ(slide::clampZoom(-50), 0);
    EXPECT_EQ(slide::clampZoom(40000), 29990);
}

TEST(Settle, APictureMoreThanTenTimesTheScreenTakesTheLargestPercentThatFits) {
    // 8192 pixels square (15 twips each) on an 800 × 600 screen: 10 % is still too wide.
    const ZoomBounds screen{12000, 7500, 4000};
    const long side = 8192 * 15;
    for (int start : {100, 16, 10}) {
        const int z = slide::settleZoom(start, side, side, screen);
        EXPECT_GT(z, 0) << start;
        EXPECT_LE(slide::zoomedSide(side, z), screen.maxH) << start;
        EXPECT_GT(slide::zoomedSide(side, z + 1), screen.maxH) << start;
    }
    // From 100 the steps are 90, 80, ... 10, 0: none above 0 fits, so the finest that does.
    EXPECT_EQ(slide::settleZoom(100, side, side, screen), 6);
}

TEST(Zoom, BarValuesAndZoomedSides) {
    EXPECT_EQ(slide::zoomFromBar(10), 29990);
    EXPECT_EQ(slide::zoomFromBar(29900), 100);
    EXPECT_EQ(slide::barFromZoom(80), 29920);
    EXPECT_EQ(slide::zoomedSide(4805, 10), 480);   // 480.5 goes to the even neighbour
    EXPECT_EQ(slide::zoomedSide(4815, 10), 482);   // 481.5 likewise
}

}  // namespace
