// The high-score file on disk: round trips, CP932 bytes kept, one replace per store, files that
// cannot be written, damaged files, and ranking a cleared game.
#include "countinginifile.h"
#include "clearedgame.h"
#include "highscorefile.h"
#include "ranking.h"
#include "inifile.h"
#include "scorefiles.h"
#include "tempprogdir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <vector>

namespace {

using scores::Table;

const std::string V = "2000,,Velmo";
const Table kFresh = {V, V, V, V, V};
const Table kNulls = {"Null", "Null", "Null", "Null", "Null"};

using scorefiles::cp;
using scorefiles::kLong;
using scorefiles::kLoneLead;
using scorefiles::kNoCharBytes;
using scorefiles::kUnassigned;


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
    lists.scoreList = {"2500,," + cp("山田太郎"), "2400,," + cp("ﾔﾏﾀﾞ"), "2300,,a=b", "2200,,;not a comment",
                       "2100,,[Score1]"};
    lists.timeList = {"300,,  lead", "310,,x,,y", "320,,\"q\"", V, "Null"};
    EXPECT_TRUE(file().store(1, lists));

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

TEST_F(HighScoreFileTest, RecordsGoToTheFileAsTheirBytes)
{
    // Nothing is decoded on the way: bytes no character stands for are neither turned into
    // "?" nor into 0x7F, and a lead byte at the end is not dropped.
    scores::HighScoreLists lists;
    lists.scoreList = {"2500,," + cp("山田ﾀﾛｳ"), kLoneLead, kNoCharBytes, kUnassigned, V};
    lists.timeList = {"300,," + cp("José"), kUnassigned, kLoneLead, kNoCharBytes, V};
    ASSERT_TRUE(file().store(0, lists));
    EXPECT_EQ(read(true, 0), lists.scoreList);
    EXPECT_EQ(read(false, 0), lists.timeList);
    const QByteArray bytes = dir.read(QStringLiteral("Mavrin.dat"));
    EXPECT_TRUE(bytes.contains("\r\nNo2=500,,Ab\x81\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nNo3=400,,\xA0\xFD\xFE\xFF\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nNo4=300,,\x85\x40\r\n"));
}

TEST_F(HighScoreFileTest, LongRecordsAreReadWholeAndShownCut)
{
    const std::string longName(2000, 'n');
    dir.write(QStringLiteral("Mavrin.dat"), QByteArray::fromStdString("[Score1]\r\nNo1=2500,," + longName + "\r\n"));
    const Table points = read(true, 0);
    EXPECT_EQ(points[0], "2500,," + longName);

    // The window shows what a read with the record capacity gives: 998 bytes.
    const Table shown = shownTable(points);
    EXPECT_EQ(shown[0], ("2500,," + longName).substr(0, 998));
    EXPECT_EQ(shown[1], "Null");
}

// A record is shown decoded from CP932, cut as a read with the record capacity cuts it.
TEST_F(HighScoreFileTest, RecordsAreShownDecoded)
{
    const Table records = {"3000,," + cp("山田ﾀﾛｳ"), kLoneLead, kNoCharBytes, kUnassigned, kLong};
    dir.write(QStringLiteral("Mavrin.dat"), QByteArray::fromStdString("[Score1]\r\nNo1=" + records[0] + "\r\nNo2=" +
                                                                      records[1] + "\r\nNo3=" + records[2] +
                                                                      "\r\nNo4=" + records[3] + "\r\nNo5=" +
                                                                      records[4] + "\r\n"));
    ASSERT_EQ(read(true, 0), records);
    const Table shown = shownTable(records);
    EXPECT_EQ(shown[0], "3000,,山田ﾀﾛｳ");
    for (int r = 1; r <= 5; ++r) {
        // The same text a read of the record through the capacity-limited text call gives.
        const QString viaText = ReadIniText(ini, QStringLiteral("Score1"), QStringLiteral("No%1").arg(r), QString(),
                                            999, path());
        EXPECT_EQ(QString::fromStdString(shown[r - 1]), viaText) << "rank " << r;
    }
    EXPECT_EQ(shown[1], "500,,Ab");   // the lone lead byte is not shown
}

TEST_F(HighScoreFileTest, StoreReplacesTheFileOnceForBothTables)
{
    // Ten keys written one by one would leave a half-updated table behind a crash between them.
    CountingIniFile counting;
    dir.write(QStringLiteral("Mavrin.dat"), "[Score1]\r\nNo1=900,,Kay\r\n");
    scores::HighScoreLists lists;
    const ClearedGameRank r = rankClearedGame(counting, path(), 0, 2500, 300, lists);
    scores::appendName(lists, r.scoreRank, r.timeRank, "Ann");
    EXPECT_TRUE(HighScoreFile(counting, path()).store(0, lists));
    EXPECT_EQ(counting.textWrites, 0);
    EXPECT_EQ(counting.rawWrites, std::vector<std::size_t>{10});
    EXPECT_EQ(read(true, 0), (Table{"2500,,Ann", "900,,Kay", V, V, V}));
    EXPECT_EQ(read(false, 0), (Table{"300,,Ann", V, V, V, V}));
}

// Records that only move down a rank are stored again exactly as they were read; the one new
// record is the result, ",," and the bytes of the name.
TEST_F(HighScoreFileTest, MovedRecordsKeepTheirBytes)
{
    const QByteArray score2 = "[Score2]\r\nNo1=7,,\x81\r\n";
    dir.write(QStringLiteral("Mavrin.dat"),
              QByteArray::fromStdString("[Score1]\r\nNo1=900,,Top\r\nNo2=" + kLoneLead + "\r\nNo3=" + kNoCharBytes +
                                        "\r\nNo4=" + kUnassigned + "\r\nNo5=200,,Low\r\n"
                                        "[Time1]\r\nNo1=100,," + kUnassigned.substr(5) + "\r\nNo2=200,,Ab\x81\r\nNo3=" +
                                        kLong + "\r\nNo4=400,,\xA0\xFD\xFE\xFF\r\nNo5=500,,Last\r\n") +
                  score2);
    scores::HighScoreLists lists;
    const ClearedGameRank r = rankClearedGame(ini, path(), 0, 600, 250, lists);
    ASSERT_EQ(r.scoreRank, 2);
    ASSERT_EQ(r.timeRank, 3);
    scores::appendName(lists, r.scoreRank, r.timeRank, cp("山田"));
    ASSERT_TRUE(file().store(0, lists));

    EXPECT_EQ(read(true, 0), (Table{"900,,Top", "600,," + cp("山田"), kLoneLead, kNoCharBytes, kUnassigned}));
    EXPECT_EQ(read(false, 0), (Table{"100,,\x85\x40", "200,,Ab\x81", "250,," + cp("山田"), kLong,
                                     "400,,\xA0\xFD\xFE\xFF"}));
    const QByteArray bytes = dir.read(QStringLiteral("Mavrin.dat"));
    EXPECT_TRUE(bytes.contains(QByteArray::fromStdString("\r\nNo3=" + kLoneLead + "\r\n")));
    EXPECT_TRUE(bytes.contains(QByteArray::fromStdString("\r\nNo4=" + kLong + "\r\n")));
    EXPECT_FALSE(bytes.contains("Low"));
    EXPECT_TRUE(bytes.endsWith(score2));   // the other sizes keep their lines
}

// Files the program cannot write: store says so and leaves them as they were.
class UnwritableFileTest : public HighScoreFileTest, public ::testing::WithParamInterface<scorefiles::Unwritable> {};

INSTANTIATE_TEST_SUITE_P(Files, UnwritableFileTest,
                         ::testing::Values(scorefiles::kReadOnly, scorefiles::kFolder, scorefiles::kOversized),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(UnwritableFileTest, StoreReportsThatNothingWasStored)
{
    GetParam().make(path(), "[Score1]\r\nNo1=900,,Kay\r\n[Time1]\r\nNo1=100,,Kay\r\n");
    const QByteArray before = dir.read(QStringLiteral("Mavrin.dat"));
    scores::HighScoreLists lists;
    const ClearedGameRank r = rankClearedGame(ini, path(), 0, 2500, 50, lists);
    ASSERT_TRUE(r.entered());
    scores::appendName(lists, r.scoreRank, r.timeRank, "Ann");
    EXPECT_FALSE(file().store(0, lists));
    EXPECT_EQ(dir.read(QStringLiteral("Mavrin.dat")), before);
    EXPECT_NE(read(true, 0)[0], "2500,,Ann");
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
                    {std::string(5000, '7') + ",,Big", "800,,Lu", "Null", "Null", "Null"}},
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
    EXPECT_TRUE(file().store(0, lists));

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
    EXPECT_FALSE(file().store(1, lists));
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
    EXPECT_TRUE(file().store(0, lists));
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
