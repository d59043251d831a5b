// Texts of the score and time displays.
#include "displaytext.h"

#include "sizemode.h"

namespace tiles {

// Builds the strings the player reads: padded score and time displays, notices, hints and the
// dialogs for replayed and saved games. The functions share no state, and most set fixed Japanese
// wording around the numbers passed in. Only the score display is held to eight positions; the
// caption and the preview print their points in full. nextClockValue makes no text but steps the
// seconds that timeText can show.
std::string scoreText(int32_t score)
{
    // Eight positions: a score beyond them shows the largest number they can hold, the
    // score itself stays exact for the ranking.
    if (score > 99999999)
        return "99999999";
    if (score < -9999999)
        return "-9999999";
    const std::string s = std::to_string(score);
    const size_t a = s.size();
    if (a >= 8)
        return s;
    // The zeros go between the sign and the digits: -42 has three characters, so five zeros are
    // added and the result is "-0000042".
    if (score < 0)
        return "-" + std::string(8 - a, '0') + s.substr(1);
    return std::string(8 - a, '0') + s;
}

std::string timeText(int seconds)
{
    const std::string s = std::to_string(seconds);
    // Four characters or fewer are padded to five, so the count passed to the string is at least
    // one; 75 becomes "00075".
    if (s.size() <= 4)
        return std::string(5 - s.size(), '0') + s;
    return s;
}

int nextClockValue(int seconds)
{
    // Only exactly 9999 wraps, and it goes to 1, so 0 is not shown again after a wrap.
    return seconds == 9999 ? 1 : seconds + 1;
}

std::string notRankedCaption(int32_t score, int seconds)
{
    return "再挑戦の記録は登録されません   Score : " + std::to_string(score) + "   Time : " + std::to_string(seconds);
}

std::string stuckNotice(int clearRate)
{
    return "手詰まりです\r\rクリア率 ： " + std::to_string(clearRate) + " %";
}

std::string abilityRefusedNotice(int cost)
{
    return "特殊能力を使うには、" + std::to_string(cost) + "点以上の得点が必要です！";
}

std::string hintGroupText(std::size_t tiles) { return "ヒント： " + std::to_string(tiles) + " 枚"; }

std::string hintAbilityText(const std::string& pieceName) { return "ヒント： 特殊能力 " + pieceName; }

std::string hintNoMoveText() { return "ヒント： 手がありません"; }

std::string hintUndoText() { return "ヒント： 手詰まりです。Undo で戻ると続けられます"; }

std::string hintNoWayOutText() { return "ヒント： 手詰まりです。抜け出す手はありません"; }

std::string hintTargetText() { return "ヒント： この枠と入れ替え"; }

std::string hintNoTargetText() { return "ヒント： 色を入れ替えられる枠がありません"; }

std::string previewText(std::size_t tiles, int32_t points)
{
    return std::to_string(tiles) + " 枚 · " + std::to_string(points) + " 点";
}

std::string dealNumberTip(const DealNumber& deal, bool replayed, bool daily)
{
    // The daily mark is tested first and hides the replay mark when both flags are set; with
    // neither, only the size follows the number.
    return "配置番号 " + dealNumberText(deal) + "（" + sizeText(deal.sizeMode) +
           (daily ? "・今日の配置" : replayed ? "・再挑戦" : "") + "）";
}

std::string replayNumberTitle() { return "配置番号で再挑戦"; }

std::string replayNumberLabel() { return "配置番号 (先頭の 1・2・3 が大きさ 11×11・15×15・19×19)："; }

// Names the two forms parseDealNumber accepts, so its limits and this wording must change
// together.
std::string replayNumberProblem() { return "11 桁の配置番号か、0 から 4294967295 までの数を入れてください"; }

std::string replaySizeRefused(int sizeMode) { return "この画面では " + sizeText(sizeMode) + " の配置は遊べません"; }

std::string replayNote(int sizeMode, const std::string& bests) { return sizeText(sizeMode) + "　" + bests; }

std::string giveUpQuestionText() { return "Give Up"; }

std::string savedGameOffer() { return "前回のゲームが途中で残っています。\r続きから遊びますか？"; }

std::string savedGameDiscarded() { return "前回のゲームは読み取れなかったため破棄しました。"; }

std::string savedGameTooLarge() {
    return "前回のゲームはこの画面には大きすぎるため、残してあります。\r"
           "広い画面で起動すると続きから遊べます（ここで新しく配ると置き換わります）。";
}

} // namespace tiles
