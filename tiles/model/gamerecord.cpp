// The kept history of games that ended and the bests of each day's deal, with the text forms
// the statistics file stores them in.
#include "gamerecord.h"

#include "textnum.h"

#include <limits>
#include <vector>

namespace tiles {

namespace {

// Writes finished games and daily bests as colon-separated text and reads them back. Each reader
// works in the same order: it refuses overlong text, splits it, demands the exact field count,
// checks every field's range, and only then builds the result. One bad field rejects the whole
// entry, so no half-filled record is returned. Writer and reader must agree on field order, since
// the fields carry no names.
constexpr char kFieldSeparator = ':';
// The limits are wider than int so that a value is checked against them before it is narrowed by a
// cast.
constexpr long long kIntMin = std::numeric_limits<int>::min();
constexpr long long kIntMax = std::numeric_limits<int>::max();
// Lies just below the real range of seconds, so it cannot be mistaken for a time.
constexpr long long kNoSeconds = -1;
// No entry of ours is longer, so splitting a foreign one costs little.
constexpr std::size_t kLongestRecord = std::string_view("99991231:-2147483648:2147483647:2:1:4294967295").size();
// The longest value of each field gives the bound: 8 + 1 + 11 + 1 + 10 = 31 characters. A wider
// field needs a longer sample here, or its own entries would be refused.
constexpr std::size_t kLongestDayBest = std::string_view("99991231:-2147483648:2147483647").size();

} // namespace

std::string recordText(const GameRecord& record)
{
    return dateKey(record.date) + kFieldSeparator + std::to_string(record.points) + kFieldSeparator +
           std::to_string(record.seconds) + kFieldSeparator + std::to_string(static_cast<int>(record.end)) +
           kFieldSeparator + (record.replay ? "1" : "0") + kFieldSeparator + std::to_string(record.deal);
}

std::optional<GameRecord> parseRecord(std::string_view text)
{
    if (text.size() > kLongestRecord)
        return std::nullopt;
    const std::vector<std::string_view> f = textnum::fields(text, kFieldSeparator);
    if (f.size() != 6)
        return std::nullopt;
    const auto date = parseDateKey(f[0]);
    const auto points = textnum::wholeNumber(f[1], kIntMin, kIntMax);
    const auto seconds = textnum::wholeNumber(f[2], 0, kIntMax);
    // The range matches the values of GameEnd, which makes the cast below valid; a new ending must
    // raise the upper bound.
    const auto end = textnum::wholeNumber(f[3], 0, 2);
    const auto replay = textnum::wholeNumber(f[4], 0, 1);
    const auto deal = textnum::wholeNumber(f[5], 0, std::numeric_limits<std::uint32_t>::max());
    // Tests whether each value is present, not what it is, so zero points or deal 0 pass. The
    // dereferences below rely on this.
    if (!date || !points || !seconds || !end || !replay || !deal)
        return std::nullopt;
    return GameRecord{*date, static_cast<int>(*points), static_cast<int>(*seconds), static_cast<GameEnd>(*end),
                      *replay != 0, static_cast<std::uint32_t>(*deal)};
}

std::string dayBestText(const DayBest& best)
{
    return dateKey(best.day) + kFieldSeparator + std::to_string(best.points) + kFieldSeparator +
           std::to_string(best.seconds.value_or(kNoSeconds));
}

std::optional<DayBest> parseDayBest(std::string_view text)
{
    if (text.size() > kLongestDayBest)
        return std::nullopt;
    const std::vector<std::string_view> f = textnum::fields(text, kFieldSeparator);
    if (f.size() != 3)
        return std::nullopt;
    const auto day = parseDateKey(f[0]);
    const auto points = textnum::wholeNumber(f[1], kIntMin, kIntMax);
    // The lower bound lets the -1 marker through, while -2 is refused.
    const auto seconds = textnum::wholeNumber(f[2], kNoSeconds, kIntMax);
    if (!day || !points || !seconds)
        return std::nullopt;
    DayBest best{*day, static_cast<int>(*points), std::nullopt};
    // The marker becomes an empty optional again, so a day not yet cleared survives writing and
    // reading unchanged.
    if (*seconds != kNoSeconds)
        best.seconds = static_cast<int>(*seconds);
    return best;
}

} // namespace tiles
