// Per-size statistics of the colour-tile game: what is counted at each game event, the
// window's texts, and the key/value form the statistics file stores.
#pragma once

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

// One line of the statistics window: a label and one text per size (small, medium, large).
struct StatisticsRow {
    std::string label;
    std::array<std::string, 3> cells;
};

class Statistics {
public:
    static constexpr int kSizes = 3;

    // A deal of a new board. A game still running is over without being cleared: its run ends.
    void gameStarted(int sizeMode);
    // The stuck test found the running game stuck; only the first time in a game counts.
    void boardStuck(int sizeMode, int clearRate);
    // The running game's board is empty.
    void boardCleared(int sizeMode, int points, int seconds);
    // The running game was given up: its run ends.
    void gaveUp(int sizeMode);
    // Everything back to zero; a game running now is no longer followed.
    void reset();

    // Events for a size other than the running game's, or with no game running, change
    // nothing; neither do sizes outside 0..2.

    const SizeStatistics& of(int sizeMode) const;
    // The size of the game being followed, or -1.
    int playingSize() const { return m_playing; }

    // "小", "中", "大".
    static std::array<std::string, 3> sizeHeaders();
    // The six lines of the window: games, clears, best points, best time, the average clear
    // rate of stuck boards, the longest run. A figure that does not exist yet shows "-".
    std::vector<StatisticsRow> rows() const;
    // sum / count to one decimal, halves to even; a whole number shows no decimal ("48.5", "50").
    static std::string averageText(std::int64_t sum, int count);

    // Every key the file holds, each value a plain decimal integer. A game running when the
    // program ends is stored too, so the next start ends its run.
    std::vector<std::pair<std::string, std::string>> toKeyValues() const;
    static std::vector<std::string> keys();
    // The statistics the values stand for; a missing key reads as 0. Nothing when a value is
    // not a plain decimal integer, is out of range, or the figures contradict each other
    // (more clears than games, a run longer than the clears ...): such a file is not ours.
    // A game that was running when the values were stored is taken as not cleared.
    static std::optional<Statistics> fromKeyValues(const std::map<std::string, std::string>& values);

    bool operator==(const Statistics&) const = default;

private:
    SizeStatistics* following(int sizeMode);
    void endUnfinished();

    std::array<SizeStatistics, kSizes> m_sizes{};
    int m_playing = -1;
    bool m_stuckSeen = false;
};

} // namespace tiles
