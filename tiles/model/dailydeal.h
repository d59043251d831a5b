// The deal of the day: a calendar date, its deal number for each size, and counting days.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tiles {

// A date of the player's local calendar (proleptic Gregorian), years 1..9999.
struct CivilDate {
    int year = 2000;
    int month = 1;
    int day = 1;

    bool operator==(const CivilDate&) const = default;
    auto operator<=>(const CivilDate&) const = default;
};

// The date exists (30 February does not), with a year in 1..9999.
bool validDate(const CivilDate& date);
// Days since 1 January 1970 (negative before it); consecutive dates differ by one, across the
// ends of months and years alike.
std::int64_t dayIndex(const CivilDate& date);
// The date before a valid one (31 December before 1 January).
CivilDate dayBefore(const CivilDate& date);

// The deal number of the day's board of a size (0..2), the same for every player on that date.
// Only the local calendar date counts, never the time of day or the time zone beyond it, and
// nothing comes from the network. The rule, fixed for good so that every copy of the program
// deals the same board:
//   key    = (year * 10000 + month * 100 + day) * 4 + size            (e.g. 20261214 * 4 + 1)
//   z      = key + 0x9E3779B97F4A7C15                                 (all arithmetic mod 2^64)
//   z      = (z xor (z >> 30)) * 0xBF58476D1CE4E5B9
//   z      = (z xor (z >> 27)) * 0x94D049BB133111EB
//   z      = z xor (z >> 31)
//   number = z >> 32                                                  (the high 32 bits)
// so nearby dates and sizes give unrelated boards.
std::uint32_t dailyDealNumber(const CivilDate& date, int sizeMode);

// "YYYYMMDD" as the statistics file stores a date; nothing unless it is eight digits of a
// valid date.
std::string dateKey(const CivilDate& date);
std::optional<CivilDate> parseDateKey(std::string_view text);

} // namespace tiles
