// The statistics file on disk (round trips, one replace per save, files it must leave alone) and
// the statistics window (the figures it shows, the reset question).
#include "countinginifile.h"
#include "dialogs.h"
#include "fakedialogs.h"
#include "inicache.h"
#include "inifile.h"
#include "statistics.h"
#include "statisticsfile.h"
#include "statsform.h"
#include "tempprogdir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Drives the statistics through a real file in a temporary folder and compares what a save leaves
// there, byte for byte or by loading it again. A test loads first, changes a Statistics value in
// memory and then saves it; the load, and each save again, decides whether the file may be
// replaced. The window tests build on the same fixture and share one Statistics value with the
// form, so a reset made in the window is seen in the test's own copy and in the file.
const QString kName = QStringLiteral("Statistics.ini");

// The flag tells a first play from a replay and ends up beside each best figure of the deal. The
// empty last field means the game is no day's deal.
tiles::DealPlayed ranked(std::uint32_t number) { return {number, false, std::nullopt}; }
tiles::DealPlayed replayed(std::uint32_t number) { return {number, true, std::nullopt}; }

// A few games of two sizes: every figure of the small board has a value, and deals keep bests.
tiles::Statistics played()
{
    // The small board gets 4 games, 2 clears and stuck rates of 50 and 47, which sum to 97. Deal
    // 11 is played twice so that its best score (53000, replay) and best time (345, first play)
    // come from different games. Deal 12 ends stuck without a score, so no best is kept for it.
    // The largest 32-bit number checks that deal numbers are not cut to a signed range.
    tiles::Statistics s;
    s.gameStarted(0, ranked(11));
    s.boardCleared(0, 52000, 345);
    s.gameStarted(0, replayed(11));
    s.boardStuck(0, 50);
    s.gaveUp(0, 53000);
    s.gameStarted(0, ranked(12));
    s.boardStuck(0, 47);
    s.gameStarted(0, ranked(4294967295u));
    s.boardCleared(0, 61000, 400);
    s.gameStarted(2, replayed(11));
    s.boardCleared(2, 81000, 1200);
    return s;
}


class StatisticsFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override
    {
        // A read-only file must not keep the folder from being removed.
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    }

    QString path() const { return dir.file(kName); }
    // What a later start of the program reads.
    tiles::Statistics readAgain() const
    {
        // A new reader and a new StatisticsFile answer from the disk alone; nothing held by the
        // test's own objects can hide a save that went wrong.
        DiskIniFile fresh;
        return StatisticsFile(fresh, path()).load();
    }

    TempProgDir dir;
    // Counts the writes that pass through it, so a test can tell a refused save from one that was
    // tried and failed.
    CountingIniFile ini;
};

TEST_F(StatisticsFileTest, MissingFileStartsAtZeroAndIsWrittenOnSave)
{
    StatisticsFile file(ini, path());
    EXPECT_EQ(file.load(), tiles::Statistics{});
    // A missing file is no damage: the program may create it, unlike a file it can't make sense
    // of.
    EXPECT_TRUE(file.usable());
    EXPECT_FALSE(QFileInfo::exists(path()));   // loading writes nothing

    ASSERT_TRUE(file.save(played()));
    const QByteArray bytes = dir.read(kName);
    EXPECT_TRUE(bytes.startsWith("[Statistics]\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nGames1=4\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nBestPoints1=61000\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nBestTime3=1200\r\n"));
    // The fields are number, best points, replay flag, best time, replay flag. Deal 11 reads 53000
    // with 1 because the replay scored more than 52000, and 345 with 0 because the time came from
    // the first play.
    EXPECT_TRUE(bytes.contains("\r\nDeals1=11:53000:1:345:0,4294967295:61000:0:400:0\r\n"));
    // A size without deals still gets its key, so the set of lines does not depend on what was
    // played.
    EXPECT_TRUE(bytes.contains("\r\nDeals2=\r\n"));
    // One line for each key and one for the section header; more would mean a key written twice or
    // a stray blank line.
    EXPECT_EQ(bytes.count("\r\n"), static_cast<qsizetype>(tiles::Statistics::keys().size() + 1));
}

TEST_F(StatisticsFileTest, MissingFolderIsCreatedOnSave)
{
    // Two folder levels are missing here, so creating just the last one would not be enough.
    const QString deep = dir.file(QStringLiteral("Qel Tools/Mavrin/") + kName);
    StatisticsFile file(ini, deep);
    EXPECT_EQ(file.load(), tiles::Statistics{});
    ASSERT_TRUE(file.save(played()));
    DiskIniFile fresh;
    EXPECT_EQ(StatisticsFile(fresh, deep).load(), played());
}

TEST_F(StatisticsFileTest, RoundTripThroughTheDisk)
{
    StatisticsFile file(ini, path());
    file.load();
    ASSERT_TRUE(file.save(played()));
    const tiles::Statistics back = readAgain();
    EXPECT_EQ(back, played());
    EXPECT_EQ(back.of(0).stuckRateSum, 97);
    // The clear of deal 11 made a run of 1, the replay that got stuck ended it, and the last clear
    // started a new one; hence the current and the longest run are both 1.
    EXPECT_EQ(back.of(0).run, 1);
    EXPECT_EQ(back.of(0).longestRun, 1);
    EXPECT_EQ(back.bestOf(0, 11), (tiles::DealBest{11, 53000, true, 345, false}));
    // The large board's deal 11 is kept apart from the small board's, and both flags are set as
    // its one game was a replay.
    EXPECT_EQ(back.bestOf(2, 11), (tiles::DealBest{11, 81000, true, 1200, true}));

    // Saved again after more games, the file holds the new figures.
    tiles::Statistics more = back;
    more.gameStarted(1);
    more.boardCleared(1, 300, 30);
    // The same StatisticsFile saves a second time, so its own earlier write must not look to it
    // like a foreign change.
    ASSERT_TRUE(file.save(more));
    EXPECT_EQ(readAgain(), more);
}

TEST_F(StatisticsFileTest, EverySaveIsOneReplaceOfAllKeys)
{
    StatisticsFile file(ini, path());
    file.load();
    ASSERT_TRUE(file.save(played()));
    ASSERT_TRUE(file.save(tiles::Statistics{}));
    // Each entry is the number of keys in one write. Two saves must give two entries of the full
    // key count; saving key by key would give many entries and could leave a half-written mix of
    // old and new figures.
    EXPECT_EQ(ini.rawWrites, std::vector<std::size_t>(2, tiles::Statistics::keys().size()));
    EXPECT_EQ(ini.textWrites, 0);
}

TEST_F(StatisticsFileTest, OtherLinesOfTheFileStay)
{
    // The keys count sizes from 1, so Games2 belongs to size index 1. The comment and the other
    // section stand before it to show that the new value goes into the existing line and nothing
    // moves.
    dir.write(kName, "; kept\r\n[Other]\r\nA=1\r\n[Statistics]\r\nGames2=2\r\n");
    StatisticsFile file(ini, path());
    tiles::Statistics stats = file.load();
    ASSERT_TRUE(file.usable());
    EXPECT_EQ(stats.of(1).started, 2);
    stats.gameStarted(1);
    ASSERT_TRUE(file.save(stats));
    const QByteArray bytes = dir.read(kName);
    EXPECT_TRUE(bytes.startsWith("; kept\r\n[Other]\r\nA=1\r\n[Statistics]\r\nGames2=3\r\n"));
    EXPECT_EQ(readAgain().of(1).started, 3);
}

// ---- Files the program must not replace ----

struct Damage {
    // Also becomes the end of the test's name, so it may hold only letters, digits and underscores
    // and must be unique in the list.
    const char* name;
    std::function<void(const QString& path)> make;
};

// GoogleTest finds this by its name and the argument's type to print a parameter; without it, a
// failure would show the struct's raw bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// Writes past the INI classes, so the bytes land exactly as given and no write is counted.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray binaryBytes()
{
    QByteArray b;
    // 37 is odd, so each run of 256 steps gives every byte value once, NUL included: 0, 37, 74 and
    // so on, with 7 * 37 = 259 wrapping to 3.
    for (int i = 0; i < 4096; ++i)
        b.append(static_cast<char>((i * 37) & 0xFF));
    return b;
}

// The figures agree with each other (2 clears in 5 games, a longest run of 2), so a case that adds
// one defect fails for that defect alone.
const QByteArray kGoodText = "[Statistics]\r\nGames1=5\r\nCleared1=2\r\nLongestRun1=2\r\nBestPoints1=9000\r\n";

class DamagedFile : public StatisticsFileTest, public ::testing::WithParamInterface<Damage> {
protected:
    // The file's bytes, or a mark for a folder.
    QByteArray snapshot() const { return QFileInfo(path()).isDir() ? QByteArray("<folder>") : dir.read(kName); }
};

TEST_P(DamagedFile, StartsAfreshAndIsLeftAsItWas)
{
    GetParam().make(path());
    // Taken after the damage is done, as this is the state that the load and both saves must leave
    // untouched.
    const QByteArray before = snapshot();

    StatisticsFile file(ini, path());
    tiles::Statistics stats = file.load();
    EXPECT_EQ(stats, tiles::Statistics{});
    EXPECT_FALSE(file.usable());

    // The statistics go on in memory; no save reaches the file.
    stats.gameStarted(0);
    stats.boardCleared(0, 100, 10);
    EXPECT_EQ(stats.of(0).cleared, 1);
    EXPECT_FALSE(file.save(stats));
    // Zeroed statistics are refused too, so a reset can't become a way to overwrite a file that
    // was not understood.
    EXPECT_FALSE(file.save(tiles::Statistics{}));
    EXPECT_EQ(snapshot(), before);
    // The saves must give up before writing. For the read-only file, unchanged bytes alone would
    // not prove that, since the system could have blocked the write.
    EXPECT_TRUE(ini.rawWrites.empty());
}

// Each case spoils one thing: a value that is no number or only starts as one, a letter O among a
// deal's digits, semicolons in place of colons, 4 clears in 1 game. The NUL case passes the length
// because a QByteArray made from a plain C string stops at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFile,
    ::testing::Values(
        Damage{"NotANumber", [](const QString& p) { writeFile(p, "[Statistics]\r\nGames1=five\r\n"); }},
        Damage{"HalfANumber", [](const QString& p) { writeFile(p, "[Statistics]\r\nGames1=12abc\r\n"); }},
        Damage{"DealNotANumber",
               [](const QString& p) { writeFile(p, kGoodText + "Deals1=7:9000:0:1O0:0\r\n"); }},
        Damage{"DealOfTheWrongShape", [](const QString& p) { writeFile(p, kGoodText + "Deals1=7;9000;0;100;0\r\n"); }},
        Damage{"Contradicting", [](const QString& p) { writeFile(p, "[Statistics]\r\nGames1=1\r\nCleared1=4\r\n"); }},
        Damage{"Binary", [](const QString& p) { writeFile(p, binaryBytes()); }},
        // The values read well; the NUL sits in a comment line.
        Damage{"NulInText", [](const QString& p) { writeFile(p, kGoodText + QByteArray("; note\0\r\n", 10)); }},
        // Good values, but more than a statistics file can ever be.
        Damage{"Oversized",
               [](const QString& p) { writeFile(p, kGoodText + ";" + QByteArray(IniCache::kMaxBytes, 'x') + "\r\n"); }},
        Damage{"ReadOnly",
               [](const QString& p) {
                   writeFile(p, kGoodText);
                   // Has to follow the write, which would fail on a file that is already
                   // read-only.
                   QFile::setPermissions(p, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
               }},
        Damage{"Folder", [](const QString& p) { QDir().mkpath(p); }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(StatisticsFileTest, GoodTextReadsWhenNothingIsWrongWithIt)
{
    // The same text the damaged cases start from: what spoils them is the damage alone. It
    // holds no deals, as files written before deals were kept.
    writeFile(path(), kGoodText);
    StatisticsFile file(ini, path());
    tiles::Statistics stats = file.load();
    EXPECT_TRUE(file.usable());
    EXPECT_EQ(stats.of(0).started, 5);
    EXPECT_EQ(stats.of(0).bestPoints, 9000);
    EXPECT_TRUE(stats.deals(0).empty());

    // The deals start from there.
    stats.gameStarted(0, ranked(7));
    stats.gaveUp(0, 120);
    ASSERT_TRUE(file.save(stats));
    // A game given up sets a best score but no best time, so the time stays empty.
    EXPECT_EQ(readAgain().bestOf(0, 7), (tiles::DealBest{7, 120, false, std::nullopt, false}));
}

TEST_F(StatisticsFileTest, EveryDealKeptFitsTheFileWithRoomToSpare)
{
    // Every size full, each deal, game kept and day's deal with the longest figures there are.
    tiles::Statistics stats;
    for (int size = 0; size < tiles::Statistics::kSizes; ++size) {
        tiles::CivilDate day{9999, 12, 31};
        for (std::size_t i = 0; i < tiles::Statistics::kDealsKept; ++i, day = tiles::dayBefore(day)) {
            // The numbers count down from the largest one, so the deals differ and none replaces
            // another, while each still takes ten digits.
            tiles::DealPlayed deal = replayed(4294967295u - static_cast<std::uint32_t>(i));
            if (i < tiles::Statistics::kDaysKept)
                deal.day = day;
            stats.gameStarted(size, deal);
            // The lowest int is the longest score as text, with 11 characters. It is written as a
            // subtraction because 2147483648 itself does not fit an int.
            stats.boardCleared(size, -2147483647 - 1, 2147483647, day);
        }
        ASSERT_EQ(stats.history(size).size(), tiles::Statistics::kHistoryKept);
        ASSERT_EQ(stats.days(size).size(), tiles::Statistics::kDaysKept);
    }
    StatisticsFile file(ini, path());
    file.load();
    ASSERT_TRUE(file.save(stats));
    // A file above kMaxBytes is refused on load, so a full store near that limit could lock the
    // program out of its own statistics.
    EXPECT_LT(QFileInfo(path()).size(), IniCache::kMaxBytes / 4);
    EXPECT_EQ(readAgain(), stats);
}

TEST_F(StatisticsFileTest, FileThatTurnsBadAfterLoadingIsLeftAlone)
{
    StatisticsFile file(ini, path());
    file.load();
    ASSERT_TRUE(file.save(played()));
    const QByteArray foreign = "[Statistics]\r\nGames1=lots\r\n";
    writeFile(path(), foreign);

    // The load went well, so this refusal shows that a save looks at the file again instead of
    // relying on the earlier answer.
    EXPECT_FALSE(file.save(played()));
    EXPECT_FALSE(file.usable());
    EXPECT_EQ(dir.read(kName), foreign);
}

// ---- The statistics window ----

class StatsFormTest : public StatisticsFileTest {
protected:
    void SetUp() override
    {
        StatisticsFileTest::SetUp();
        // Loading first settles that the file may be written; the save then gives the tests a file
        // that matches the figures in memory.
        file.load();
        stats = played();
        ASSERT_TRUE(file.save(stats));
    }

    // path() needs the temporary folder, which is ready here because the base class's members are
    // built first.
    StatisticsFile file{ini, path()};
    tiles::Statistics stats;
    FakeDialogs dialogs;
};

TEST_F(StatsFormTest, ShowsTheFiguresOfEachSize)
{
    StatsForm form(stats, file, dialogs);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("統計"));
    EXPECT_EQ(form.font().families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(form.resetButton()->text(), QStringLiteral("リセット"));
    EXPECT_EQ(form.closeButton()->text(), QStringLiteral("Close"));
    EXPECT_EQ(form.headerText(0), QStringLiteral("小"));
    EXPECT_EQ(form.headerText(1), QStringLiteral("中"));
    EXPECT_EQ(form.headerText(2), QStringLiteral("大"));

    struct Line {
        const char* label;
        const char* small;
        const char* medium;
        const char* large;
    };
    // Counts without games read 0, while a best or an average without a value reads as a dash. The
    // stuck average is (50 + 47) / 2 = 48.5.
    const Line lines[] = {
        {"ゲーム数", "4", "0", "1"},
        {"クリア数", "2", "0", "1"},
        {"最高得点", "61000 点", "-", "81000 点"},
        {"最短時間", "345 秒", "-", "1200 秒"},
        {"手詰まり平均クリア率", "48.5 %", "-", "-"},
        {"最長連続クリア", "1", "0", "1"},
    };
    for (int r = 0; r < 6; ++r) {
        const Line& l = lines[r];
        EXPECT_EQ(form.rowLabel(r), QString::fromUtf8(l.label));
        EXPECT_EQ(form.cellText(r, 0), QString::fromUtf8(l.small)) << l.label;
        EXPECT_EQ(form.cellText(r, 1), QString::fromUtf8(l.medium)) << l.label;
        EXPECT_EQ(form.cellText(r, 2), QString::fromUtf8(l.large)) << l.label;
    }
}

TEST_F(StatsFormTest, LongestScoreFitsItsCell)
{
    stats.gameStarted(1);
    stats.boardCleared(1, 2147483647, 9999);
    StatsForm form(stats, file, dialogs);
    // The layout gives the labels their final widths when the window is shown; before that the
    // comparison below would mean nothing.
    form.show();
    const auto cells = form.findChildren<QLabel*>();
    const auto it = std::find_if(cells.begin(), cells.end(), [](QLabel* l) {
        return l->text() == QStringLiteral("2147483647 点");
    });
    ASSERT_NE(it, cells.end());
    EXPECT_GE((*it)->width(), (*it)->fontMetrics().horizontalAdvance((*it)->text()));
}

TEST_F(StatsFormTest, ResetAsksThenZeroesAndSaves)
{
    StatsForm form(stats, file, dialogs);
    // The answer must be queued before the click, since the question is asked and answered inside
    // it.
    dialogs.answerBox(mb::Yes);
    form.resetButton()->click();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("統計をリセットしますか？"));
    // The second button, No, is the default, so a hasty Enter keeps the statistics.
    EXPECT_EQ(dialogs.messages[0].style, mb::YesNo | mb::Question | mb::DefaultButton2);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Mavrin"));

    EXPECT_EQ(stats, tiles::Statistics{});
    EXPECT_EQ(readAgain(), tiles::Statistics{});
    EXPECT_TRUE(dir.read(kName).contains("\r\nGames1=0\r\n"));
    EXPECT_EQ(form.cellText(0, 0), QStringLiteral("0"));
    EXPECT_EQ(form.cellText(2, 0), QStringLiteral("-"));
    EXPECT_EQ(form.cellText(0, 2), QStringLiteral("0"));
}

TEST_F(StatsFormTest, ResetAnsweredNoChangesNothing)
{
    const QByteArray before = dir.read(kName);
    const tiles::Statistics kept = stats;
    StatsForm form(stats, file, dialogs);
    form.resetButton()->click();   // the fake answers a Yes/No box with No

    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(stats, kept);
    EXPECT_EQ(dir.read(kName), before);
    EXPECT_EQ(form.cellText(0, 0), QStringLiteral("4"));
}

TEST_F(StatsFormTest, ResetOverADamagedFileZeroesOnlyTheFiguresInMemory)
{
    const QByteArray foreign = "[Statistics]\r\nGames1=lots\r\n";
    writeFile(path(), foreign);
    // The result is compared but not stored, so stats keeps the played figures and the reset has
    // something to zero.
    EXPECT_EQ(file.load(), tiles::Statistics{});
    StatsForm form(stats, file, dialogs);
    dialogs.answerBox(mb::Yes);
    form.resetButton()->click();

    EXPECT_EQ(stats, tiles::Statistics{});
    EXPECT_EQ(dir.read(kName), foreign);
    EXPECT_EQ(form.cellText(0, 0), QStringLiteral("0"));
}

TEST_F(StatsFormTest, CloseButtonClosesTheWindow)
{
    StatsForm form(stats, file, dialogs);
    form.show();
    ASSERT_TRUE(form.isVisible());
    form.closeButton()->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs.messages.empty());
}

} // namespace
