// The high-score file on disk: round trips, CP932 names, damaged files, and ranking a cleared game.
#include "clearedgame.h"
#include "highscorefile.h"
#include "ranking.h"
#include "inifile.h"
#include "tempprogdir.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

using scores::Table;

const std::string V = "2000,,Velmo";
const Table kFresh = {V, V, V, V, V};
const Table kNulls = {"Null", "Null", "Null", "Null", "Null"};

class HighScoreFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path() const { return dir.file(QStringLiteral("Mavrin.dat")); }
    HighScoreFile file() { return HighScoreFile(ini, path()); }
    Table read(bool points, int sizeMode, const char* def = "Null") { return file().readTable(points, sizeMode, def); }

    TempProgDir dir;
    DiskIniFile ini;
};

TEST_F(HighScoreFileTest, MissingFileGivesTheDefault)
{
    EXPECT_EQ(read(true, 0, "2000,,Velmo"), kFresh);
    EXPECT_EQ(read(false, 2), kNulls);
}

TEST_F(HighScoreFileTest, StoreWritesBothTablesAndReadsThemBack)
{
    scores::HighScoreLists lists;
    lists.scoreList = {"2500,,山田太郎", "2400,,ﾔﾏﾀﾞ", "2300,,a=b", "2200,,;not a comment", "2100,,[Score1]"};
    lists.timeList = {"300,,  lead", "310,,x,,y", "320,,\"q\"", V, "Null"};
    file().store(1, lists);

    EXPECT_EQ(read(true, 1), lists.scoreList);
    EXPECT_EQ(read(false, 1), lists.timeList);
    EXPECT_EQ(read(true, 0), kNulls);   // other sizes untouched

    const QByteArray bytes = dir.read(QStringLiteral("Mavrin.dat"));
    // Names go to the file in the Windows Japanese code page, lines end in CRLF, and the
    // points table comes before the time table.
    EXPECT_TRUE(bytes.contains("No1=2500,," + toCp932(QStringLiteral("山田太郎")) + "\r\n"));
    EXPECT_TRUE(bytes.contains(toCp932(QStringLiteral("ﾔﾏﾀﾞ"))));
    EXPECT_LT(bytes.indexOf("[Score2]"), bytes.indexOf("[Time2]"));
    EXPECT_EQ(bytes.count("No"), 10);
}

TEST_F(HighScoreFileTest, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    scores::HighScoreLists lists;
    lists.scoreList = {"2500,,A한B😀C", V, V, V, V};
    lists.timeList = kFresh;
    file().store(0, lists);
    EXPECT_EQ(read(true, 0)[0], "2500,,A?B?C");
}

TEST_F(HighScoreFileTest, LongValuesAreCutToTheReadCapacity)
{
    scores::HighScoreLists lists;
    lists.scoreList = {"2500,," + std::string(2000, 'n'), V, V, V, V};
    lists.timeList = kFresh;
    file().store(0, lists);
    const std::string first = read(true, 0)[0];
    EXPECT_EQ(first.size(), 998u);
    EXPECT_EQ(first.substr(0, 7), "2500,,n");
}

// Damaged files: whatever is readable keeps being read, nothing crashes, and storing a
// new entry keeps the records of the other sizes.
struct DamagedCase {
    const char* name;
    QByteArray bytes;
    Table score2;   // what [Score2] reads as, default "Null"
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedFileTest : public HighScoreFileTest, public ::testing::WithParamInterface<DamagedCase> {};

QByteArray binaryJunk()
{
    QByteArray b;
    for (int i = 0; i < 4096; ++i)
        b.append(static_cast<char>((i * 73 + 11) % 256));
    return b;
}

const QByteArray kScore2 = "[Score2]\r\nNo1=900,,Kay\r\nNo2=800,,Lu\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamagedCase{"Empty", QByteArray(), kNulls},
        DamagedCase{"BinaryAround", binaryJunk() + "\r\n" + kScore2 + binaryJunk(),
                    {"900,,Kay", "800,,Lu", "Null", "Null", "Null"}},
        DamagedCase{"NulBytes", QByteArray("\0\0\0\r\n", 5) + kScore2, {"900,,Kay", "800,,Lu", "Null", "Null", "Null"}},
        DamagedCase{"DuplicateSection", kScore2 + "[Score2]\r\nNo1=1,,Late\r\nNo3=700,,Mo\r\n",
                    {"900,,Kay", "800,,Lu", "Null", "Null", "Null"}},
        DamagedCase{"LongLine", "[Score2]\r\nNo1=" + QByteArray(5000, '7') + ",,Big\r\nNo2=800,,Lu\r\n",
                    {std::string(998, '7'), "800,,Lu", "Null", "Null", "Null"}},
        DamagedCase{"BareLineFeeds", "[Score2]\nNo1=900,,Kay\nNo2=800,,Lu\n",
                    {"900,,Kay", "800,,Lu", "Null", "Null", "Null"}},
        DamagedCase{"NoFinalLineEnd", "[Score2]\r\nNo1=900,,Kay", {"900,,Kay", "Null", "Null", "Null", "Null"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(DamagedFileTest, KeepsTheReadableRecords)
{
    const DamagedCase& c = GetParam();
    dir.write(QStringLiteral("Mavrin.dat"), c.bytes);
    EXPECT_EQ(read(true, 1), c.score2);

    scores::HighScoreLists lists;
    const ClearedGameRank r = rankClearedGame(ini, path(), 0, 2500, 300, lists);
    ASSERT_TRUE(r.entered());
    scores::appendName(lists, r.scoreRank, r.timeRank, "Ann");
    file().store(0, lists);

    EXPECT_EQ(read(true, 0)[0], "2500,,Ann");
    EXPECT_EQ(read(false, 0)[0], "300,,Ann");
    EXPECT_EQ(read(true, 1), c.score2);
}

TEST_F(HighScoreFileTest, OversizedFileIsNeitherReadNorOverwritten)
{
    // Far beyond any score file: the program leaves it alone instead of rewriting it.
    QByteArray big = kScore2;
    big.append(QByteArray(17 * 1024 * 1024, 'x'));
    dir.write(QStringLiteral("Mavrin.dat"), big);

    scores::HighScoreLists lists;
    const ClearedGameRank r = rankClearedGame(ini, path(), 1, 2500, 300, lists);
    EXPECT_EQ(r.scoreRank, 1);
    scores::appendName(lists, r.scoreRank, r.timeRank, "Ann");
    file().store(1, lists);
    EXPECT_EQ(dir.read(QStringLiteral("Mavrin.dat")).size(), big.size());
}

TEST_F(HighScoreFileTest, ClearedGameOnAFreshFileEntersBothTables)
{
    scores::HighScoreLists lists;
    const ClearedGameRank r = rankClearedGame(ini, path(), 0, 2500, 300, lists);
    EXPECT_EQ(r.scoreRank, 1);
    EXPECT_EQ(r.timeRank, 1);
    EXPECT_EQ(lists.scoreList, (Table{"2500,,", V, V, V, V}));
    EXPECT_EQ(lists.timeList, (Table{"300,,", V, V, V, V}));
    EXPECT_FALSE(QFile::exists(path()));   // ranking alone writes nothing

    scores::appendName(lists, r.scoreRank, r.timeRank, "A");
    file().store(0, lists);
    EXPECT_EQ(read(true, 0), (Table{"2500,,A", V, V, V, V}));
    EXPECT_EQ(read(false, 0), (Table{"300,,A", V, V, V, V}));
}

TEST_F(HighScoreFileTest, ClearedGameReadsTheTablesOfItsSize)
{
    dir.write(QStringLiteral("Mavrin.dat"),
              "[Score3]\r\nNo1=9000,,A\r\nNo2=8000,,B\r\nNo3=7000,,C\r\nNo4=6000,,D\r\nNo5=5000,,E\r\n"
              "[Time3]\r\nNo1=100,,A\r\nNo2=200,,B\r\nNo3=300,,C\r\nNo4=400,,D\r\nNo5=500,,E\r\n");
    scores::HighScoreLists lists;
    const ClearedGameRank r = rankClearedGame(ini, path(), 2, 7000, 250, lists);
    EXPECT_EQ(r.scoreRank, 4);
    EXPECT_EQ(r.timeRank, 3);
    EXPECT_EQ(lists.scoreList, (Table{"9000,,A", "8000,,B", "7000,,C", "7000,,", "6000,,D"}));
}

TEST_F(HighScoreFileTest, ResultOutsideBothTablesKeepsTheLists)
{
    dir.write(QStringLiteral("Mavrin.dat"),
              "[Score1]\r\nNo1=9000,,A\r\nNo2=8000,,B\r\nNo3=7000,,C\r\nNo4=6000,,D\r\nNo5=5000,,E\r\n"
              "[Time1]\r\nNo1=100,,A\r\nNo2=200,,B\r\nNo3=300,,C\r\nNo4=400,,D\r\nNo5=500,,E\r\n");
    scores::HighScoreLists lists;
    lists.scoreList[0] = "earlier,,entry";
    const ClearedGameRank r = rankClearedGame(ini, path(), 0, 520, 3450, lists);
    EXPECT_FALSE(r.entered());
    EXPECT_EQ(r.scoreRank, 0);
    EXPECT_EQ(r.timeRank, 0);
    EXPECT_EQ(lists.scoreList[0], "earlier,,entry");
}

}  // namespace
