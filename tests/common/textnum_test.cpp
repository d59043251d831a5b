// Leading numbers, BASIC Val, trimming, case-free comparison, rounding and saturation.
#include "textnum.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Feeds the textnum helpers literal inputs and compares what comes back with literal answers. The
// first four tests call the helpers directly and share no state, so they can run in any order. The
// changedPositions cases go through one parameterised body instead, fed from the table at the end,
// where a new row is a new test with its own name.
TEST(LeadingIntegerTest, ReadsTheIntegerAtTheStart)
{
    EXPECT_EQ(textnum::leadingInteger("12abc"), 12);
    EXPECT_EQ(textnum::leadingInteger("   -7"), -7);
    EXPECT_EQ(textnum::leadingInteger("\t 3:00"), 3);
    EXPECT_EQ(textnum::leadingInteger("+8"), 8);
    EXPECT_EQ(textnum::leadingInteger("99999999999999"), 99999999999999LL);
    // A number too long for long long stops at the nearest limit; nullopt is kept for text with no
    // number at its start, such as "- 5", where a blank parts sign and digit.
    EXPECT_EQ(textnum::leadingInteger("99999999999999999999999"), std::numeric_limits<long long>::max());
    EXPECT_EQ(textnum::leadingInteger("-99999999999999999999999"), std::numeric_limits<long long>::min());
    EXPECT_EQ(textnum::leadingInteger("abc"), std::nullopt);
    EXPECT_EQ(textnum::leadingInteger(""), std::nullopt);
    EXPECT_EQ(textnum::leadingInteger("   "), std::nullopt);
    EXPECT_EQ(textnum::leadingInteger("- 5"), std::nullopt);
    EXPECT_EQ(textnum::leadingInteger("1 2"), 1);
}

TEST(BasicValTest, ReadsLikeVal)
{
    struct Case {
        const char* text;
        double value;
    };
    // Blanks and line breaks between digits are skipped, so " 1 2 3" is 123, where leadingInteger
    // reads "1 2" as 1. D marks an exponent as E does, and an exponent without digits is dropped:
    // "3e" is 3.
    const Case cases[] = {
        {"255", 255},       {" 1 2 3", 123},   {"-4.5x", -4.5}, {"+7", 7},   {"1e3", 1000},
        {"2D2", 200},       {"3e", 3},         {"abc", 0},      {"", 0},     {".5", 0.5},
        {"1\r\n2", 12},     {"1e-999", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(textnum::basicVal(c.text), c.value) << c.text;
    // Too large a value gives an infinity with its sign, while too small a one, 1e-999 above,
    // gives 0.
    EXPECT_EQ(textnum::basicVal("1e999"), HUGE_VAL);
    EXPECT_EQ(textnum::basicVal("-1e999"), -HUGE_VAL);
}

TEST(TextTest, TrimsAndComparesWithoutCase)
{
    EXPECT_EQ(textnum::trimmed(" \tTrue \t"), "True");
    EXPECT_EQ(textnum::trimmed("   "), "");
    // The second argument replaces the set of characters to trim, so with a lone blank in it the
    // tab stays.
    EXPECT_EQ(textnum::trimmed(" \tx ", " "), "\tx");
    EXPECT_TRUE(textnum::equalsNoCase("TrUe", "true"));
    EXPECT_FALSE(textnum::equalsNoCase("true", "truex"));
    EXPECT_FALSE(textnum::equalsNoCase("tru", "true"));
}

TEST(NumberTest, RoundsHalvesToEvenAndSaturates)
{
    EXPECT_EQ(textnum::whole(2.5), 2);
    EXPECT_EQ(textnum::whole(3.5), 4);
    EXPECT_EQ(textnum::whole(-2.5), -2);
    EXPECT_EQ(textnum::whole(2.51), 3);
    EXPECT_EQ(textnum::addSaturated(std::numeric_limits<int32_t>::max(), 1), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(textnum::addSaturated(std::numeric_limits<int32_t>::min(), -5), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(textnum::addSaturated(-4000, 100), -3900);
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
    EXPECT_EQ(textnum::changedPositions(c.shown, c.next, c.width), c.changed);
}

// Positions count from 0: 00000040 against 00000100 differs at 5 (0 to 1) and 6 (4 to 0). A
// position past the end of the shown text counts as changed. The names become test names, so they
// must be unique and hold letters and digits only.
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
