// Ranking a result in the points and time tables, the rank notice and name entry.
#include "ranking.h"
#include "record.h"
#include "scorekeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using scores::Table;

const std::string V = scores::kRankDefault;   // "2000,,Velmo", a missing record when ranking
const Table kFresh = {V, V, V, V, V};

struct RankCase {
    const char* name;
    Table stored;
    long long result;
    bool higherIsBetter;
    int rank;
    Table after;
};

void PrintTo(const RankCase& c, std::ostream* os) { *os << c.name; }

class RankTableTest : public ::testing::TestWithParam<RankCase> {};

TEST_P(RankTableTest, PlacesTheResult)
{
    const RankCase& c = GetParam();
    const auto out = scores::rankTable(c.stored, c.result, c.higherIsBetter);
    EXPECT_EQ(out.rank, c.rank);
    EXPECT_EQ(out.records, c.after);
}

const Table kPoints = {"9000,,A", "7000,,B", "5000,,C", "3000,,D", "1000,,E"};
const Table kTimes = {"100,,A", "200,,B", "300,,C", "400,,D", "500,,E"};

INSTANTIATE_TEST_SUITE_P(
    Tables, RankTableTest,
    ::testing::Values(
        RankCase{"FreshPointsTop", kFresh, 2500, true, 1, {"2500,,", V, V, V, V}},
        RankCase{"FreshTimeTop", kFresh, 300, false, 1, {"300,,", V, V, V, V}},
        RankCase{"PointsTieStaysBelow", kPoints, 5000, true, 4,
                 {"9000,,A", "7000,,B", "5000,,C", "5000,,", "3000,,D"}},
        RankCase{"PointsBelowAll", kPoints, 999, true, 0, kPoints},
        RankCase{"PointsEqualLast", kPoints, 1000, true, 0, kPoints},
        RankCase{"PointsDropsRankFive", kPoints, 8000, true, 2,
                 {"9000,,A", "8000,,", "7000,,B", "5000,,C", "3000,,D"}},
        RankCase{"TimeEqualEverywhere", kFresh, 2000, false, 0, kFresh},
        RankCase{"TimeTieStaysAbove", kTimes, 300, false, 4,
                 {"100,,A", "200,,B", "300,,C", "300,,", "400,,D"}},
        RankCase{"TimeLastPlace", kTimes, 499, false, 5, {"100,,A", "200,,B", "300,,C", "400,,D", "499,,"}},
        RankCase{"TimeSlowerThanAll", kTimes, 501, false, 0, kTimes},
        // Records without a number are never beaten and keep their place until pushed down.
        RankCase{"NonNumbersSkipped", {"abc,,X", ",,Y", "   ,,Z", "Null", "100,,W"}, 500, true, 5,
                 {"abc,,X", ",,Y", "   ,,Z", "Null", "500,,"}},
        RankCase{"NonNumbersPushedDown", {"5000,,A", "abc,,X", "1000,,B", "", "   "}, 3000, true, 3,
                 {"5000,,A", "abc,,X", "3000,,", "1000,,B", ""}},
        RankCase{"LeadingIntegerCounts", {"12abc,,X", " 9,,Y", V, V, V}, 10, true, 2,
                 {"12abc,,X", "10,,", " 9,,Y", V, V}},
        RankCase{"HugeValueNeverBeaten", {"99999999999999,,Big", V, V, V, V}, 2147483647, true, 2,
                 {"99999999999999,,Big", "2147483647,,", V, V, V}},
        RankCase{"HugeTimeBeaten", {"99999999999999999999999,,Slow", V, V, V, V}, 9999, false, 1,
                 {"9999,,", "99999999999999999999999,,Slow", V, V, V}},
        RankCase{"NegativeScoreEnters", {"-50,,Low", V, V, V, V}, -10, true, 1,
                 {"-10,,", "-50,,Low", V, V, V}},
        RankCase{"RecordWithoutSeparator", {"1500", V, V, V, V}, 1800, true, 1,
                 {"1800,,", "1500", V, V, V}},
        RankCase{"NameWithDoubleCommaSplitsAtFirst", {"3000,,a,,5000", V, V, V, V}, 4000, true, 1,
                 {"4000,,", "3000,,a,,5000", V, V, V}},
        // Records are the file's bytes; the ones that move keep them, whatever they are.
        RankCase{"BytesMoveUntouched", {"900,,\x8E\x52", "500,,Ab\x81", "400,,\xA0\xFD\xFE\xFF", "300,,\x85\x40", V},
                 600, true, 2, {"900,,\x8E\x52", "600,,", "500,,Ab\x81", "400,,\xA0\xFD\xFE\xFF", "300,,\x85\x40"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RankTableTest, LongRecordTakesPartByItsValue)
{
    const std::string longRecord = "2600,," + std::string(5000, 'n');
    const Table stored = {longRecord, V, V, V, V};
    const auto out = scores::rankTable(stored, 2500, true);
    EXPECT_EQ(out.rank, 2);
    EXPECT_EQ(out.records[0], longRecord);
    const std::string longValue(5000, '7');
    EXPECT_EQ(scores::rankTable({longValue + ",,x", V, V, V, V}, 2500, true).rank, 2);
}

TEST(RankResultTest, FreshFileEntersBothTablesAtTheTop)
{
    const auto r = scores::rankResult(kFresh, kFresh, 2500, 300);
    EXPECT_TRUE(r.entered());
    EXPECT_EQ(r.score.rank, 1);
    EXPECT_EQ(r.time.rank, 1);
    EXPECT_EQ(r.score.records, (Table{"2500,,", V, V, V, V}));
    EXPECT_EQ(r.time.records, (Table{"300,,", V, V, V, V}));
}

TEST(RankResultTest, PointsOnlyKeepsTheTimeTableToRewrite)
{
    scores::HighScoreLists lists;
    const auto r = scores::rankResult(kFresh, kTimes, 2500, 900);
    EXPECT_EQ(r.score.rank, 1);
    EXPECT_EQ(r.time.rank, 0);
    scores::fillLists(lists, r);
    EXPECT_EQ(lists.timeList, kTimes);
    EXPECT_EQ(lists.scoreList[0], "2500,,");
}

TEST(RankResultTest, NothingEnteredWhenWorseEverywhere)
{
    EXPECT_FALSE(scores::rankResult(kPoints, kTimes, 10, 9999).entered());
}

TEST(RankNoticeTest, NamesTheRanksReached)
{
    struct Case {
        int s, t;
        const char* text;
    };
    const Case cases[] = {
        {2, 1, "     Score No.2     Time No.1"},
        {1, 0, "     Score No.1"},
        {0, 5, "     Time No.5"},
        {0, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scores::rankNotice(c.s, c.t), c.text) << c.s << " " << c.t;
}

TEST(AppendNameTest, NameGoesToTheEnteredRecordsOnly)
{
    scores::HighScoreLists lists;
    scores::fillLists(lists, scores::rankResult(kPoints, kTimes, 8000, 250));
    scores::appendName(lists, 2, 3, "Ann,,Lee");
    EXPECT_EQ(lists.scoreList[1], "8000,,Ann,,Lee");
    EXPECT_EQ(scores::valuePart(lists.scoreList[1]), "8000");
    EXPECT_EQ(scores::namePart(lists.scoreList[1]), "Ann,,Lee");
    EXPECT_EQ(lists.timeList[2], "250,,Ann,,Lee");
    EXPECT_EQ(lists.scoreList[0], "9000,,A");
    EXPECT_EQ(lists.timeList[1], "200,,B");

    scores::HighScoreLists only;
    scores::fillLists(only, scores::rankResult(kFresh, kFresh, 2500, 3000));
    scores::appendName(only, 1, 0, "Bo");
    scores::appendName(only, 9, -1, "out of range is ignored");
    EXPECT_EQ(only.scoreList, (Table{"2500,,Bo", V, V, V, V}));
    EXPECT_EQ(only.timeList, kFresh);
}

TEST(AppendNameTest, LineBreaksInANameCannotSplitTheRecord)
{
    scores::HighScoreLists lists;
    lists.scoreList[0] = "2500,,";
    scores::appendName(lists, 1, 0, std::string("A\r\n[Score1]\0x", 13));
    EXPECT_EQ(lists.scoreList[0], "2500,,A  [Score1] x");
}

TEST(AppendNameTest, ANameInCodePageBytesIsAppendedAsItIs)
{
    // "山田ﾀﾛｳ" in CP932: trail bytes in the ASCII range are no control characters.
    const std::string name = "\x8E\x52\x93\x63\xC0\xDB\xB3";
    scores::HighScoreLists lists;
    lists.scoreList[0] = "2500,,";
    scores::appendName(lists, 1, 0, name);
    EXPECT_EQ(lists.scoreList[0], "2500,," + name);
}

// What the window shows of a record: what a read with the record capacity gives.
TEST(ShownPartTest, CutsAsTheCapacityReadDoes)
{
    struct Case {
        const char* what;
        std::string record;
        std::string shown;
    };
    const std::string ascii998(998, 'a');
    const std::string kanji998 = "12,," + std::string(994, '\x82');   // 998 bytes, the last pair ends there
    const Case cases[] = {
        {"short", "2500,,Ann", "2500,,Ann"},
        {"empty", "", ""},
        {"lone lead byte at the end", "500,,Ab\x81", "500,,Ab"},
        {"bytes that are no character", "400,,\xA0\xFD\xFE\xFF", "400,,\xA0\xFD\xFE\xFF"},
        {"unassigned double byte", "300,,\x85\x40", "300,,\x85\x40"},
        {"exactly 998 bytes", ascii998, ascii998},
        {"longer", ascii998 + "bcd", ascii998},
        {"double byte across the end", "1,,\x82" + std::string(996, '\x82'), "1,," + std::string(994, '\x82')},
        {"double bytes up to 998", kanji998, kanji998},
        {"double bytes beyond 998", kanji998 + "\x82\x82", kanji998},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scores::shownPart(c.record), c.shown) << c.what;
}

TEST(HighScoreListsTest, StartsEmptyAndClears)
{
    scores::HighScoreLists lists;
    EXPECT_TRUE(lists.empty());
    scores::fillLists(lists, scores::rankResult(kFresh, kFresh, 2500, 300));
    EXPECT_FALSE(lists.empty());
    lists.clear();
    EXPECT_TRUE(lists.empty());
    EXPECT_EQ(lists.timeList[0], "");
}

TEST(ScoreKeysTest, SectionsFollowTheBoardSize)
{
    EXPECT_EQ(scores::scoreSection(0), "Score1");
    EXPECT_EQ(scores::timeSection(2), "Time3");
    EXPECT_EQ(scores::rankKey(5), "No5");
}

}  // namespace
