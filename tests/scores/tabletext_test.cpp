// The table texts and captions of the High Score window.
#include "tabletext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using scores::Table;

// One record placed at rank 3 and the row it must give. The expected line holds the five leading
// spaces and the five between value and name, but not the CR on either side.
struct LineCase {
    const char* name;
    bool points;
    std::string record;
    std::string line;   // what follows the CR for this rank
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineCase; without it a failing case is printed as raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class TableLineTest : public ::testing::TestWithParam<LineCase> {};

// Every rank shows the same way, so put the case at rank 3 between plain records.
TEST_P(TableLineTest, ShowsTheRecord)
{
    const LineCase& c = GetParam();
    const Table records = {"1,,a", "2,,b", c.record, "4,,d", "5,,e"};
    const std::string text = scores::tableText(c.points, 2, records);
    const std::string head = c.points ? "  Score  < Lebel 2 >" : "  Time  < Lebel 2 >";
    // Points are padded to five digits and times to four, so record 1 gives 00001 or 0001.
    const std::string pad = c.points ? "00001" : "0001";
    const std::string pad2 = c.points ? "00002" : "0002";
    const std::string pad4 = c.points ? "00004" : "0004";
    const std::string pad5 = c.points ? "00005" : "0005";
    EXPECT_EQ(text, head + "\r     " + pad + "     a\r     " + pad2 + "     b\r" + c.line + "\r     " + pad4 +
                        "     d\r     " + pad5 + "     e\r");
}

// Padding is a minimum width and does not cut: 1234567 stays whole. Points are trimmed first,
// times are not, so the three characters of " 95" get one zero and become "0 95". The name starts
// after the first double comma, which leaves x,,y intact.
INSTANTIATE_TEST_SUITE_P(
    Records, TableLineTest,
    ::testing::Values(
        LineCase{"PointsPadded", true, "800,,Ann", "     00800     Ann"},
        LineCase{"FiveDigitsUnchanged", true, "52000,,Bo", "     52000     Bo"},
        LineCase{"LongerShownWhole", true, "1234567,,Cy", "     1234567     Cy"},
        LineCase{"PointsTrimmed", true, "  800  ,,Di", "     00800     Di"},
        LineCase{"TimePadded", false, "95,,Ed", "     0095     Ed"},
        LineCase{"TimeUntrimmed", false, " 95,,Ed", "     0 95     Ed"},
        LineCase{"TimeFourDigits", false, "9999,,Fy", "     9999     Fy"},
        LineCase{"EmptyNameEndsWithFiveSpaces", true, "2500,,", "     02500     "},
        LineCase{"NullShownAsIs", true, "Null", "     Null     "},
        LineCase{"NullTimeShownAsIs", false, "Null", "     Null     "},
        LineCase{"NotANumberShownAsIs", true, "abc,,Gi", "     abc     Gi"},
        LineCase{"NameWithDoubleComma", false, "300,,x,,y", "     0300     x,,y"},
        LineCase{"JapaneseName", true, "3000,,山田ﾀﾛｳ", "     03000     山田ﾀﾛｳ"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableTextTest, HeadingsNameTheSize)
{
    const Table nulls = {"Null", "Null", "Null", "Null", "Null"};
    // 21 characters: 9 up to the bracket, 11 for the bracketed size, then the CR. Time is one
    // letter shorter.
    EXPECT_EQ(scores::tableText(true, 1, nulls).substr(0, 21), "  Score  < Lebel 1 >\r");
    EXPECT_EQ(scores::tableText(false, 3, nulls).substr(0, 20), "  Time  < Lebel 3 >\r");
}

TEST(TableTextTest, NoSixCaption)
{
    EXPECT_EQ(scores::noSixCaption(52000, 345), "Score No.6 : 52000   Time No.6 : 345");
}

}  // namespace
