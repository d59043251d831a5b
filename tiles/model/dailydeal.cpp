// The deal of the day: a calendar date, its deal number for each size, and counting days.
#include "dailydeal.h"

#include <chrono>
#include <cstdio>
#include <string_view>

namespace tiles {

namespace {

// Turns a calendar date into a day count, an eight-digit key and a 32-bit deal number, with
// std::chrono doing the calendar work. Only parseDateKey validates its date; the other conversions
// take it as given, so validDate belongs before them.
std::chrono::year_month_day chronoOf(const CivilDate& date)
{
    return std::chrono::year{date.year} / std::chrono::month{static_cast<unsigned>(date.month)} /
           std::chrono::day{static_cast<unsigned>(date.day)};
}

} // namespace

bool validDate(const CivilDate& date)
{
    // The ranges are tested before the conversion to chrono's narrower fields, and the year limit
    // keeps dateKey at eight digits. Then ok() refuses days such as 30 February.
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31)
        return false;
    return chronoOf(date).ok();
}

std::int64_t dayIndex(const CivilDate& date)
{
    // 1 January 1970 is day 0 and the day before it is -1, so neighbouring dates differ by one
    // across month and year ends.
    return std::chrono::sys_days(chronoOf(date)).time_since_epoch().count();
}

CivilDate dayBefore(const CivilDate& date)
{
    const std::chrono::year_month_day before{std::chrono::sys_days(chronoOf(date)) - std::chrono::days{1}};
    return {static_cast<int>(before.year()), static_cast<int>(static_cast<unsigned>(before.month())),
            static_cast<int>(static_cast<unsigned>(before.day()))};
}

std::uint32_t dailyDealNumber(const CivilDate& date, int sizeMode)
{
    // In 64 bits, so a date from a clock gone wild cannot overflow.
    const std::int64_t digits = std::int64_t{date.year} * 10000 + std::int64_t{date.month} * 100 + date.day;
    // Four keys per date keep size modes 0 to 3 apart: 1 March 2024 with mode 2 gives 20240301 * 4
    // + 2 = 80961206.
    const std::uint64_t key = static_cast<std::uint64_t>(digits * 4 + sizeMode);
    std::uint64_t z = key + 0x9E3779B97F4A7C15ULL;
    // Unsigned arithmetic wraps by definition here. Changing a constant or shift would give every
    // date another deal.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<std::uint32_t>(z >> 32);
}

std::string dateKey(const CivilDate& date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
    return text;
}

std::optional<CivilDate> parseDateKey(std::string_view text)
{
    if (text.size() != 8)
        return std::nullopt;
    int digits[8];
    for (std::size_t i = 0; i < 8; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        digits[i] = text[i] - '0';
    }
    const CivilDate date{digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3], digits[4] * 10 + digits[5],
                         digits[6] * 10 + digits[7]};
    // "20230229" is all digits but is refused here, since 2023 has no 29 February.
    if (!validDate(date))
        return std::nullopt;
    return date;
}

} // namespace tiles
