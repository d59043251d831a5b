// Rounding, the work area in twips, and the real screen's fallbacks.
#include "fixedscreen.h"
#include "screen.h"

#include <gtest/gtest.h>

namespace {

// Halves go to the even neighbour on both sides of zero: 2.5 gives 2 where rounding away from zero
// would give 3, and 3.5 gives 4 where cutting off would give 3. The pair 1.4999 and 1.5001 shows
// that only an exact half is special.
TEST(Whole, RoundsHalvesToEven) {
    struct Case {
        double in;
        long out;
    };
    for (const Case c : {Case{2.5, 2}, Case{3.5, 4}, Case{-2.5, -2}, Case{-3.5, -4}, Case{0.5, 0},
                         Case{1.4999, 1}, Case{1.5001, 2}, Case{-0.4, 0}, Case{7.0, 7}})
        EXPECT_EQ(whole(c.in), c.out) << c.in;
}

struct WorkAreaCase {
    const char* what;
    QRect work;
    double tpp;
    // Left, top, right, bottom, width, height. With 30 pixels gone at the top and 15 twips each,
    // top is 450 and height 738 * 15 = 11070.
    std::array<long, 6> expected;
};

void PrintTo(const WorkAreaCase& c, std::ostream* os) { *os << c.what; }

class WorkAreaTable : public ::testing::TestWithParam<WorkAreaCase> {};

TEST_P(WorkAreaTable, GivesSixTwipValues) {
    FixedScreen screen(1024, 768, GetParam().tpp);
    screen.setWorkArea(GetParam().work);
    EXPECT_EQ(WorkArea(screen), GetParam().expected);
}

// Each value is rounded from its own product: in the last row the height 12.5 becomes 12, although
// bottom 15 less top 2 is 13.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkAreaTable,
    ::testing::Values(
        WorkAreaCase{"whole screen", QRect(0, 0, 1024, 768), 15.0, {0, 0, 15360, 11520, 15360, 11520}},
        WorkAreaCase{"task bar on top", QRect(0, 30, 1024, 738), 15.0, {0, 450, 15360, 11520, 15360, 11070}},
        WorkAreaCase{"task bar on the left", QRect(48, 0, 976, 768), 15.0, {720, 0, 15360, 11520, 14640, 11520}},
        // 1440 / 120 dpi = 12 twips per pixel
        WorkAreaCase{"120 dpi", QRect(0, 0, 1024, 768), 12.0, {0, 0, 12288, 9216, 12288, 9216}},
        // 1440 / 144 dpi = 10; 2.5 twips halves round to even
        WorkAreaCase{"half twips", QRect(1, 1, 3, 5), 2.5, {2, 2, 10, 15, 8, 12}}));

TEST(QtScreen, WithoutAGuiApplicationStillGivesSaneValues) {
    QtScreen s;
    EXPECT_GT(s.widthPx(), 0);
    EXPECT_GT(s.heightPx(), 0);
    EXPECT_GT(s.tppX(), 0.0);
    EXPECT_TRUE(s.workAreaPx().isValid());
    EXPECT_LE(s.workAreaPx().width(), s.widthPx());
}

}  // namespace
