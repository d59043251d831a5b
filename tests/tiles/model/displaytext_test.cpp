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
                                           ScoreCase{99999999, "99999999"}, ScoreCase{100000000, "99999999"},
                                           ScoreCase{123456789, "99999999"}, ScoreCase{-9999999, "-9999999"},
                                           ScoreCase{-10000000, "-9999999"},
                                           ScoreCase{std::numeric_limits<int32_t>::min(), "-9999999"},
                                           ScoreCase{std::numeric_limits<int32_t>::max(), "99999999"}));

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

} // namespace
} // namespace tiles
