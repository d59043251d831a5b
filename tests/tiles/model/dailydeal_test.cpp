// The deal of the day: its number by the fixed rule, dates as the statistics file keeps them,
// and counting days across the ends of months and years.
#include "dailydeal.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tiles {
namespace {

// A date and board size with the deal number they must give.
struct NumberCase {
    CivilDate date;
    int size;
    std::uint32_t number;   // worked out by hand from the rule, outside the program
};

class DailyNumber : public ::testing::TestWithParam<NumberCase> {};

// Every copy of the program, on any machine, deals these boards on these dates.
TEST_P(DailyNumber, FollowsTheFixedRule)
{
    EXPECT_EQ(dailyDealNumber(GetParam().date, GetParam().size), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Dates, DailyNumber,
                         ::testing::Values(NumberCase{{2026, 12, 14}, 0, 660826500u},
                                           NumberCase{{2026, 12, 14}, 1, 1985597057u},
                                           NumberCase{{2026, 12, 14}, 2, 3932959619u},
                                           NumberCase{{2027, 1, 1}, 0, 207894221u},
                                           NumberCase{{2024, 2, 29}, 2, 1641895488u}));

// Works backwards with dayBefore until the year drops to 2025. Neither 2026 nor 2027 is a leap
// year, so 730 days times three sizes must be dealt; a day skipped or repeated by dayBefore would
// show in that count. The set drops repeated numbers, so its size equals the count only if no two
// deals share one.
TEST(DailyNumber, DiffersBetweenDaysAndSizes)
{
    // Two years of days, each size: no board comes round twice.
    std::set<std::uint32_t> seen;
    int dealt = 0;
    for (CivilDate day{2027, 12, 31}; day.year >= 2026; day = dayBefore(day)) {
        for (int size = 0; size < 3; ++size) {
            seen.insert(dailyDealNumber(day, size));
            ++dealt;
        }
    }
    EXPECT_EQ(dealt, 730 * 3);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(dealt));
}

// A text as the statistics file might hold it, and whether it should read as a date.
struct DateCase {
    const char* text;
    bool valid;
};

class DateKeys : public ::testing::TestWithParam<DateCase> {};

// A text that reads must also be written back unchanged by dateKey. The check on date keeps the
// refused texts from being dereferenced.
TEST_P(DateKeys, OnlyEightDigitsOfARealDateRead)
{
    const auto date = parseDateKey(GetParam().text);
    EXPECT_EQ(date.has_value(), GetParam().valid);
    if (date)
        EXPECT_EQ(dateKey(*date), GetParam().text);
}

// 2024 has a 29 February, but 2100 does not: a century year is a leap year only if 400 divides it.
// "+2026121" is eight characters long, so a length check alone would let it in; a sign is not a
// digit. Year 0 is refused while year 1 reads.
INSTANTIATE_TEST_SUITE_P(Texts, DateKeys,
                         ::testing::Values(DateCase{"20261214", true}, DateCase{"20240229", true},
                                           DateCase{"00010101", true}, DateCase{"99991231", true},
                                           DateCase{"20250229", false}, DateCase{"21000229", false},
                                           DateCase{"20260431", false}, DateCase{"20261300", false},
                                           DateCase{"20261232", false}, DateCase{"20261200", false},
                                           DateCase{"00001214", false}, DateCase{"2026121", false},
                                           DateCase{"202612140", false}, DateCase{"2026-1-14", false},
                                           DateCase{"+2026121", false}, DateCase{"", false}));

struct StepCase {
    CivilDate date;
    CivilDate before;
};

class DayCounting : public ::testing::TestWithParam<StepCase> {};

// Checks the two functions against each other: the step back must land on the expected date, and
// the day numbers of both must differ by exactly one.
TEST_P(DayCounting, TheDayBeforeIsOneDayEarlier)
{
    EXPECT_EQ(dayBefore(GetParam().date), GetParam().before);
    EXPECT_EQ(dayIndex(GetParam().date) - dayIndex(GetParam().before), 1);
}

// The steps cross the end of a year, February with and without a leap day, and a month of 30 days.
// The last one goes from day 0 to day -1, so day numbers must be signed.
INSTANTIATE_TEST_SUITE_P(Ends, DayCounting,
                         ::testing::Values(StepCase{{2027, 1, 1}, {2026, 12, 31}}, StepCase{{2026, 3, 1}, {2026, 2, 28}},
                                           StepCase{{2028, 3, 1}, {2028, 2, 29}}, StepCase{{2026, 5, 1}, {2026, 4, 30}},
                                           StepCase{{2026, 12, 15}, {2026, 12, 14}},
                                           StepCase{{1970, 1, 1}, {1969, 12, 31}}));

// Thirty years of 365 days are 10950, the leap years 1972 to 1996 add 7, and January and February
// 2000 add 31 + 29, which makes 11017.
TEST(DayCounting, CountsFromTheFirstOf1970)
{
    EXPECT_EQ(dayIndex({1970, 1, 1}), 0);
    EXPECT_EQ(dayIndex({2000, 3, 1}), 11017);
}

} // namespace
} // namespace tiles
