// Deal numbers that name their size as typed and shown, and the size of older numbers.
#include "dealnumber.h"

#include "sizemode.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace tiles {

// GoogleTest finds this by the argument's namespace, so it stands in tiles itself; inside the
// unnamed namespace that lookup would miss it and a failure would not show the fields by name.
void PrintTo(const TypedDealNumber& t, std::ostream* os)
{
    *os << "{number " << t.number << ", size ";
    // Tests whether a size is present, not what its value is, so a size whose value is zero would
    // still be printed.
    if (t.sizeMode)
        *os << *t.sizeMode;
    else
        *os << "none";
    *os << "}";
}

namespace {

struct TypedCase {
    const char* text;
    // Two levels of absence: an empty optional here means the text is refused, while a number with
    // an empty sizeMode is accepted but names no size. "42" expects the second, "41110439622" the
    // first.
    std::optional<TypedDealNumber> expected;
};

class TypedNumbers : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedNumbers, ReadAsThePlayerMeantThem)
{
    // One comparison covers refusal, number and size together. The quotes make blank and padded
    // texts visible in a failure.
    EXPECT_EQ(parseDealNumber(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Converts to the empty outer optional of a case; the std::nullopt inside the braces of the other
// tables concerns the size alone.
constexpr std::nullopt_t kRefused = std::nullopt;

// Up to ten digits are a number without a size. Leading zeros do not change it, blanks and tabs
// around it are dropped, and 4294967295 is the largest value 32 bits hold.
INSTANTIATE_TEST_SUITE_P(
    EarlierForm, TypedNumbers,
    ::testing::Values(TypedCase{"1110439622", TypedDealNumber{1110439622u, std::nullopt}},
                      TypedCase{"0", TypedDealNumber{0u, std::nullopt}},
                      TypedCase{"42", TypedDealNumber{42u, std::nullopt}},
                      TypedCase{"0000000042", TypedDealNumber{42u, std::nullopt}},
                      TypedCase{"4294967295", TypedDealNumber{4294967295u, std::nullopt}},
                      TypedCase{" \t3121399798  ", TypedDealNumber{3121399798u, std::nullopt}}));

// With eleven digits the first is the size and the other ten are the number: "20000000042" splits
// into 2 and 0000000042, giving Medium and 42.
INSTANTIATE_TEST_SUITE_P(
    NamingTheSize, TypedNumbers,
    ::testing::Values(TypedCase{"11110439622", TypedDealNumber{1110439622u, Small}},
                      TypedCase{"21110439622", TypedDealNumber{1110439622u, Medium}},
                      TypedCase{"31110439622", TypedDealNumber{1110439622u, Large}},
                      TypedCase{"10000000000", TypedDealNumber{0u, Small}},
                      TypedCase{"20000000042", TypedDealNumber{42u, Medium}},
                      TypedCase{"34294967295", TypedDealNumber{4294967295u, Large}},
                      TypedCase{"  13121399798\t", TypedDealNumber{3121399798u, Small}}));

// Digit count, size digit and range are each refused on their own: "94294967295" carries a number
// in range and fails by its 9 alone, while "14294967296" has a good size digit and a number one
// too high. Blanks are dropped at the ends but refused between digits, and signs are refused even
// before a small number.
INSTANTIATE_TEST_SUITE_P(
    Malformed, TypedNumbers,
    ::testing::Values(TypedCase{"", kRefused}, TypedCase{"  \t ", kRefused}, TypedCase{"abc", kRefused},
                      TypedCase{"4294967296", kRefused},   // past the earlier form's range
                      TypedCase{"9999999999", kRefused}, TypedCase{"-1", kRefused}, TypedCase{"+42", kRefused},
                      TypedCase{"12 34", kRefused}, TypedCase{"1.5", kRefused}, TypedCase{"0x10", kRefused},
                      TypedCase{"42abc", kRefused},
                      TypedCase{"01110439622", kRefused},    // eleven digits without a size
                      TypedCase{"41110439622", kRefused},    // no fourth size
                      TypedCase{"94294967295", kRefused},
                      TypedCase{"14294967296", kRefused},    // the number past its range
                      TypedCase{"111104396220", kRefused},   // twelve digits
                      TypedCase{"1 1110439622", kRefused},
                      TypedCase{"\xEF\xBC\x94\xEF\xBC\x92", kRefused}   // full-width "４２"
                      ));

// The text shown is the text that deals the board again, for every size and the ends of the range.
TEST(DealNumberText, IsTheSizesDigitThenTenDigits)
{
    // The number is padded to ten digits so that the size digit stays first: 7 at Medium gives 2
    // followed by 0000000007. Without the zeros the text would read back as a plain number with no
    // size.
    const std::pair<DealNumber, const char*> cases[] = {
        {{1110439622u, Small}, "11110439622"}, {{1110439622u, Medium}, "21110439622"},
        {{1110439622u, Large}, "31110439622"}, {{0u, Small}, "10000000000"},
        {{7u, Medium}, "20000000007"},         {{4294967295u, Large}, "34294967295"},
    };
    for (const auto& [deal, text] : cases) {
        EXPECT_EQ(dealNumberText(deal), text);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(parseDealNumber(dealNumberText(deal)), (TypedDealNumber{deal.number, deal.sizeMode})) << text;
    }
}

struct SizeCase {
    const char* name;
    // Indexed by size in the order Small, Medium, Large.
    std::array<DealSeen, 3> seen;
    // May lie outside the three sizes, as the last row of the table has it with 7.
    int selected;
    int expected;
};

class EarlierNumberSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(EarlierNumberSize, IsTheSizeTheNumberWasPlayedAt)
{
    EXPECT_EQ(earlierNumberSize(GetParam().seen, GetParam().selected), GetParam().expected);
}

// One-letter names keep each row's three states readable side by side.
constexpr DealSeen N = DealSeen::Never, R = DealSeen::Replayed, D = DealSeen::Dealt;

// Dealt outranks Replayed, which outranks Never. Among sizes of the best rank the selected one
// wins, otherwise the smallest: {N, D, D} with Small selected gives Medium, since Small is not
// among the dealt. With nothing seen the selection stands, if it is a valid size.
INSTANTIATE_TEST_SUITE_P(
    Sizes, EarlierNumberSize,
    ::testing::Values(SizeCase{"UnknownAtTheSelectedSize", {N, N, N}, Medium, Medium},
                      SizeCase{"UnknownAtTheSelectedLarge", {N, N, N}, Large, Large},
                      SizeCase{"DealtSmallWhileMediumIsSelected", {D, N, N}, Medium, Small},
                      SizeCase{"DealtLargeWhileSmallIsSelected", {N, N, D}, Small, Large},
                      SizeCase{"ReplayedOnlyElsewhere", {N, N, R}, Small, Large},
                      // A number dealt again at the wrong size still deals its own.
                      SizeCase{"DealtBeatsReplayedAtTheSelected", {D, R, N}, Medium, Small},
                      SizeCase{"SelectedFirstAmongDealt", {D, N, D}, Large, Large},
                      SizeCase{"SmallestAmongDealtOtherwise", {N, D, D}, Small, Medium},
                      SizeCase{"SelectedFirstAmongReplayed", {R, R, N}, Medium, Medium},
                      SizeCase{"SmallestAmongReplayedOtherwise", {R, N, R}, Medium, Small},
                      SizeCase{"AStoredSizeOutOfRangeReadsAsSmall", {N, N, N}, 7, Small}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tiles
