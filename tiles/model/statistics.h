// Per-size statistics of the colour-tile game: what is counted at each game event, the
// window's texts, and the key/value form the statistics file stores.
#pragma once

#include "dealnumber.h"
#include "gamerecord.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tiles {

// The figures of one board size.
struct SizeStatistics {
    int started = 0;               // deals
    int cleared = 0;               // boards cleared
    int bestPoints = 0;            // highest score of a cleared board (0 while none is cleared)
    int bestSeconds = 0;           // fewest seconds of a cleared board (0 while none is cleared)
    int stuck = 0;                 // games found stuck, each counted once
    std::int64_t stuckRateSum = 0; // the clear rates (0..100) those games were first found stuck at
    int run = 0;                   // clears in a row up to now
    int longestRun = 0;

    bool operator==(const SizeStatistics&) const = default;
};

// Which deal a game plays: its number, whether it was dealt again by the player (a replay, not
// ranked), and for the deal of a day that day.
struct DealPlayed {
    std::uint32_t number = 0;
    bool replay = false;
    std::optional<CivilDate> day;

    bool operator==(const DealPlayed&) const = default;
};

// The bests of one deal of one size. A deal is kept once a game on it has ended.
struct DealBest {
    std::uint32_t number = 0;
    int points = 0;                  // the highest score a cleared or given-up game ended with
    bool pointsOnReplay = false;     // only replays have reached it
    std::optional<int> seconds;      // the fewest seconds of a cleared board; nothing until one is
    bool secondsOnReplay = false;

    bool operator==(const DealBest&) const = default;
};

// One line of the statistics window: a label and one text per size (small, medium, large).
struct StatisticsRow {
    std::string label;
    std::array<std::string, 3> cells;
};

class Statistics {
public:
    static constexpr int kSizes = 3;
    // Deals kept per size: the ones whose last game ended most recently.
    static constexpr std::size_t kDealsKept = 1000;
    // Games kept per size in the history: the ones that ended most recently.
    static constexpr std::size_t kHistoryKept = 500;
    // Days' deals kept per size: the latest days, more than a year of them.
    static constexpr std::size_t kDaysKept = 400;

    // A deal of a new board. A game still running is over without being cleared: its run ends,
    // and its score counts for no best. With the deal named, the bests of that deal follow
    // the game.
    void gameStarted(int sizeMode, std::optional<DealPlayed> deal = std::nullopt);
    // A game kept from the last run is played on: it is followed again (its end, the bests of
    // its deal) without counting as a new game; stuck: it was found stuck already.
    void gameContinued(int sizeMode, DealPlayed deal, bool stuck);
    // The stuck test found the running game stuck; only the first time in a game counts.
    void boardStuck(int sizeMode, int clearRate);
    // The running game's board is empty, on that local date.
    void boardCleared(int sizeMode, int points, int seconds, CivilDate on = {});
    // The running game was given up with the points and seconds it had: its run ends.
    void gaveUp(int sizeMode, int points = 0, int seconds = 0, CivilDate on = {});
    // The running game is left for another deal (a replay, another size): its run ends, and it
    // goes into the history as given up, but its score counts for no best.
    void gameLeft(int points, int seconds, CivilDate on);
    // Everything back to zero; a game running now is no longer followed.
    void reset();

    // Events for a size other than the running game's, or with no game running, change
    // nothing; neither do sizes outside 0..2.

    const SizeStatistics& of(int sizeMode) const;
    // The bests of a deal of a size, or nothing when none of its games has ended (or it was
    // dropped to keep the number of deals bounded).
    std::optional<DealBest> bestOf(int sizeMode, std::uint32_t dealNumber) const;
    // What the kept deals and history of a size show of games on a deal number: none, only
    // games dealt again by the number, or a game it was dealt for by the program (the deal's
    // best reached by such a game, or such a game in the history).
    DealSeen dealSeen(int sizeMode, std::uint32_t dealNumber) const;
    // The deals of a size that are kept, the one whose game ended longest ago first.
    const std::vector<DealBest>& deals(int sizeMode) const;
    // The games of a size that ended, the one longest ago first; at most kHistoryKept.
    const std::vector<GameRecord>& history(int sizeMode) const;
    // The bests of the days' deals of a size that games ended on, the earliest day first.
    const std::vector<DayBest>& days(int sizeMode) const;
    std::optional<DayBest> dayBest(int sizeMode, CivilDate day) const;
    // How many days in a row, up to today, a game of the day's deal of this size ended: the run
    // up to the last day played while that is today or yesterday, else 0.
    int dayRun(int sizeMode, CivilDate today) const;
    // The window's line on today's deal of a size: its bests so far and the days in a row.
    std::string dailyText(int sizeMode, CivilDate today) const;
    // The line the replay dialog shows for a deal's bests, or that the deal has none.
    static std::string dealBestText(const std::optional<DealBest>& best);
    // The size of the game being followed, or -1.
    int playingSize() const { return m_playing; }

    // "小", "中", "大".
    static std::array<std::string, 3> sizeHeaders();
    // The six lines of the window: games, clears, best points, best time, the average clear
    // rate of stuck boards, the longest run. A figure that does not exist yet shows "-".
    std::vector<StatisticsRow> rows() const;
    // sum / count to one decimal, halves to even; a whole number shows no decimal ("48.5", "50").
    static std::string averageText(std::int64_t sum, int count);

    // Every key the file holds, each value a plain decimal integer, except the deals of a size:
    // a list "number:points:replay:seconds:replay,..." of plain decimal integers, oldest
    // first, seconds -1 for a deal not cleared yet; the history of a size, a list of
    // "YYYYMMDD:points:seconds:end:replay:deal" (see gamerecord.h), oldest first; and the days'
    // bests of a size, "YYYYMMDD:points:seconds,...", earliest first. A game running when the program ends is
    // stored too, so the next start ends its run.
    std::vector<std::pair<std::string, std::string>> toKeyValues() const;
    static std::vector<std::string> keys();
    // The statistics the values stand for; a missing key reads as 0. Nothing when a value is
    // not a plain decimal integer, is out of range, or the figures contradict each other
    // (more clears than games, a run longer than the clears, a deal listed twice or more deals
    // than the cap, more cleared games in the history than clears, days out of order, a run
    // of days that the days kept do not show ...): such a file is not ours. Files written
    // before the history and the days were kept have neither, and read with both empty.
    // A game that was running when the values were stored is taken as not cleared.
    static std::optional<Statistics> fromKeyValues(const std::map<std::string, std::string>& values);

    bool operator==(const Statistics&) const = default;

private:
    SizeStatistics* following(int sizeMode);
    void endUnfinished();
    // The followed game's deal ended with these points (and seconds when cleared).
    void recordDeal(int points, std::optional<int> seconds);
    void recordGame(GameEnd end, int points, int seconds, CivilDate on);
    void recordDay(CivilDate day, int points, std::optional<int> seconds);

    std::array<SizeStatistics, kSizes> m_sizes{};
    std::array<std::vector<DealBest>, kSizes> m_deals{};
    std::array<std::vector<GameRecord>, kSizes> m_history{};
    std::array<std::vector<DayBest>, kSizes> m_days{};
    // Days in a row up to the last one kept; may run on past the oldest day kept.
    std::array<int, kSizes> m_dayRuns{};
    int m_playing = -1;
    std::optional<DealPlayed> m_deal;
    bool m_stuckSeen = false;
};

} // namespace tiles
