// The kept history of games that ended and the bests of each day's deal, with the text forms
// the statistics file stores them in.
#pragma once

#include "dailydeal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tiles {

// How a game ended: its board cleared, given up (or left for another deal), or given up after
// it was found stuck.
enum class GameEnd : int { Cleared = 0, GaveUp = 1, Stuck = 2 };

// One game that ended: the local date it ended on, its score and seconds, how it ended, and
// which deal it played, dealt again by the player (a replay) or ranked.
struct GameRecord {
    CivilDate date;
    int points = 0;
    int seconds = 0;
    GameEnd end = GameEnd::GaveUp;
    bool replay = false;
    std::uint32_t deal = 0;

    bool operator==(const GameRecord&) const = default;
};

// The bests of one day's deal of a size: the highest score a cleared or given-up game ended
// with, and the fewest seconds of a cleared one (nothing until one is).
struct DayBest {
    CivilDate day;
    int points = 0;
    std::optional<int> seconds;

    bool operator==(const DayBest&) const = default;
};

// "YYYYMMDD:points:seconds:end:replay:deal", each a plain decimal integer, end 0..2.
std::string recordText(const GameRecord& record);
// Nothing unless the text is exactly that form with every field in range (a valid date,
// seconds not below 0).
std::optional<GameRecord> parseRecord(std::string_view text);

// "YYYYMMDD:points:seconds", seconds -1 for a day's deal not cleared yet.
std::string dayBestText(const DayBest& best);
std::optional<DayBest> parseDayBest(std::string_view text);

} // namespace tiles
