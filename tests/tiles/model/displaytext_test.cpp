// Score and time display texts, changed positions and the clock's wrap.
#include "displaytext.h"
#include "sizemode.h"

#include <gtest/gtest.h>

#include <utility>

#include <limits>

namespace tiles {
namespace {

struct ScoreCase {
    int32_t score;
    const char* text;
};

class ScoreTextTable : public ::testing::TestWithParam<ScoreCase> {};

// The text is eight characters wide with the sign counted in, so a negative score has seven digits
// left: -3900 becomes "-0003900".
TEST_P(ScoreTextTable, Pads)
{
    EXPECT_EQ(scoreText(GetParam().score), GetParam().text);
}

// Scores that do not fit are held at the nearest end, 99999999 or -9999999, rather than cut or
// widened: 100000000 shows as "99999999". The int32_t minimum has its own row because it has no
// positive counterpart in that type, so negating it before padding would overflow.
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
    // Five is a least width, not a limit: unlike a score, a longer time keeps all its digits.
    EXPECT_EQ(timeText(123456), "123456");
}

// The wrap goes to 1, not 0, so a clock that has started never shows zero again.
TEST(NextClockValue, CountsToNineThousandNineHundredNinetyNineThenOne)
{
    EXPECT_EQ(nextClockValue(0), 1);
    EXPECT_EQ(nextClockValue(41), 42);
    EXPECT_EQ(nextClockValue(9998), 9999);
    EXPECT_EQ(nextClockValue(9999), 1);
    EXPECT_EQ(timeText(nextClockValue(9999)), "00001");
}

// The notices and notes as the player reads them, to the character.
TEST(NoticeText, ReadsAsThePlayerSeesIt)
{
    // Both sides are held as std::string, so the loop compares characters, not pointers. The last
    // two dealNumberTip rows fix how its flags rank: with both set, the note for today's deal
    // replaces the one for a replay. The stuck notice separates its lines with carriage returns,
    // which belong to the expected text.
    const std::pair<std::string, std::string> cases[] = {
        {stuckNotice(66), "手詰まりです\r\rクリア率 ： 66 %"},
        {abilityRefusedNotice(4000), "特殊能力を使うには、4000点以上の得点が必要です！"},
        {hintGroupText(10), "ヒント： 10 枚"},
        {hintAbilityText("クイーン"), "ヒント： 特殊能力 クイーン"},
        {hintNoMoveText(), "ヒント： 手がありません"},
        {previewText(14, 1960), "14 枚 · 1960 点"},
        {dealNumberTip({3121399798u, Small}, false), "配置番号 13121399798（11×11）"},
        {dealNumberTip({160188849u, Medium}, true), "配置番号 20160188849（15×15・再挑戦）"},
        {dealNumberTip({660826500u, Large}, true, true), "配置番号 30660826500（19×19・今日の配置）"},
        {replayNumberTitle(), "配置番号で再挑戦"},
        {replayNumberLabel(), "配置番号 (先頭の 1・2・3 が大きさ 11×11・15×15・19×19)："},
        {replayNumberProblem(), "11 桁の配置番号か、0 から 4294967295 までの数を入れてください"},
        {replaySizeRefused(Large), "この画面では 19×19 の配置は遊べません"},
        {replayNote(Medium, "この配置の記録はまだありません"), "15×15　この配置の記録はまだありません"},
        {notRankedCaption(-120, 45), "再挑戦の記録は登録されません   Score : -120   Time : 45"},
        {giveUpQuestionText(), "Give Up"},
    };
    // A mismatch does not end the loop, so one run reports every text that differs.
    for (const auto& [got, want] : cases)
        EXPECT_EQ(got, want);
}

} // namespace
} // namespace tiles
