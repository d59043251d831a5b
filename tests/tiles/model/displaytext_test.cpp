// Score and time display texts, changed positions and the clock's wrap.
#include "displaytext.h"

#include <gtest/gtest.h>

#include <limits>

namespace tiles {
namespace {

struct ScoreCase {
    int32_t score;
    const char* text;
};

class ScoreTextTable : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTextTable, Pads)
{
    EXPECT_EQ(scoreText(GetParam().score), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Scores, ScoreTextTable,
                         ::testing::Values(ScoreCase{0, "00000000"}, ScoreCase{40, "00000040"},
                                           ScoreCase{3900, "00003900"}, ScoreCase{-3900, "-0003900"},
                                           ScoreCase{-4000, "-0004000"}, ScoreCase{-1, "-0000001"},
                                           ScoreCase{-999999, "-0999999"}, ScoreCase{-1000000, "-1000000"},
                                           ScoreCase{1234567, "01234567"}, ScoreCase{12345678, "12345678"},
                                           ScoreCase{123456789, "123456789"},
                                           ScoreCase{std::numeric_limits<int32_t>::min(), "-2147483648"},
                                           ScoreCase{std::numeric_limits<int32_t>::max(), "2147483647"}));

TEST(TimeText, PadsToFive)
{
    EXPECT_EQ(timeText(0), "00000");
    EXPECT_EQ(timeText(1), "00001");
    EXPECT_EQ(timeText(345), "00345");
    EXPECT_EQ(timeText(9999), "09999");
    EXPECT_EQ(timeText(12345), "12345");
    EXPECT_EQ(timeText(123456), "123456");
}

TEST(NextClockValue, CountsToNineThousandNineHundredNinetyNineThenOne)
{
    EXPECT_EQ(nextClockValue(0), 1);
    EXPECT_EQ(nextClockValue(41), 42);
    EXPECT_EQ(nextClockValue(9998), 9999);
    EXPECT_EQ(nextClockValue(9999), 1);
    EXPECT_EQ(timeText(nextClockValue(9999)), "00001");
}

struct ChangeCase {
    const char* name;
    std::string shown;
    std::string next;
    int width;
    std::vector<int> changed;
};

class ChangedPositionsTable : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedPositionsTable, Finds)
{
    const ChangeCase& c = GetParam();
    EXPECT_EQ(changedPositions(c.shown, c.next, c.width), c.changed);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ChangedPositionsTable,
    ::testing::Values(ChangeCase{"FirstDrawingSetsAll", "", "00000000", 8, {0, 1, 2, 3, 4, 5, 6, 7}},
                      ChangeCase{"SameTextNothing", "00000040", "00000040", 8, {}},
                      ChangeCase{"TwoDigits", "00000040", "00000100", 8, {5, 6}},
                      ChangeCase{"MinusSign", "00003900", "-0003900", 8, {0}},
                      ChangeCase{"ShorterShownCountsAsDifferent", "0000", "00001", 5, {4}},
                      ChangeCase{"OnlyTheFirstEightOfLongScores", "12345678", "123456789", 8, {}},
                      ChangeCase{"ClockWrap", "09999", "00001", 5, {1, 2, 3, 4}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tiles
