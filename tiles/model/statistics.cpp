// Per-size statistics of the colour-tile game: what is counted at each game event, the
// window's texts, and the key/value form the statistics file stores.
#include "statistics.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <set>
#include <string_view>

namespace tiles {

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Counters stop at the top of their range instead of wrapping.
void bump(int& counter)
{
    if (counter < kIntMax)
        ++counter;
}

bool validSize(int sizeMode) { return sizeMode >= 0 && sizeMode < Statistics::kSizes; }

// Key names of one size's figures; the stored key is the name followed by the size + 1,
// numbered as the high-score file numbers its tables.
constexpr const char* kStarted = "Games";
constexpr const char* kCleared = "Cleared";
constexpr const char* kBestPoints = "BestPoints";
constexpr const char* kBestTime = "BestTime";
constexpr const char* kStuck = "Stuck";
constexpr const char* kStuckRateSum = "StuckRateSum";
constexpr const char* kRun = "Run";
constexpr const char* kLongestRun = "LongestRun";
constexpr const char* const kPerSize[] = {kStarted, kStuck,   kStuckRateSum, kCleared,
                                          kBestPoints, kBestTime, kRun,     kLongestRun};
// 0 when no game was running, else the running game's size + 1.
constexpr const char* kPlaying = "Playing";
// The bests of each kept deal of a size, oldest first: "number:points:replay:seconds:replay",
// the entries separated by commas.
constexpr const char* kDeals = "Deals";
// The games that ended, oldest first (see gamerecord.h), comma separated.
constexpr const char* kHistory = "History";
// The bests of the days' deals, earliest first, and the days in a row up to the last.
constexpr const char* kDays = "Days";
constexpr const char* kDayRun = "DayRun";
constexpr char kEntrySeparator = ',';
constexpr char kFieldSeparator = ':';
constexpr std::int64_t kNoSeconds = -1;

std::string keyOf(const char* name, int sizeMode) { return name + std::to_string(sizeMode + 1); }

// An optional minus sign and digits, nothing else, within the 64-bit range.
std::optional<std::int64_t> plainInteger(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    const char* digits = (first != last && *first == '-') ? first + 1 : first;
    if (digits == last || !std::all_of(digits, last, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// The pieces of an entry between separators; one empty piece for an empty text.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find(separator, from);
        pieces.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return pieces;
        from = at + 1;
    }
}

std::optional<std::int64_t> fieldIn(std::string_view text, std::int64_t low, std::int64_t high)
{
    const std::optional<std::int64_t> value = plainInteger(std::string(text));
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return value;
}

std::optional<DealBest> parseDeal(std::string_view entry)
{
    // No longer than our longest entry, so splitting a foreign one costs little.
    constexpr std::string_view kLongest = "4294967295:-2147483648:1:2147483647:1";
    if (entry.size() > kLongest.size())
        return std::nullopt;
    const std::vector<std::string_view> fields = split(entry, kFieldSeparator);
    if (fields.size() != 5)
        return std::nullopt;
    const auto number = fieldIn(fields[0], 0, std::numeric_limits<std::uint32_t>::max());
    const auto points = fieldIn(fields[1], kIntMin, kIntMax);
    const auto pointsOnReplay = fieldIn(fields[2], 0, 1);
    const auto seconds = fieldIn(fields[3], kNoSeconds, kIntMax);
    const auto secondsOnReplay = fieldIn(fields[4], 0, 1);
    if (!number || !points || !pointsOnReplay || !seconds || !secondsOnReplay)
        return std::nullopt;
    // A time that does not exist was reached on nothing.
    if (*seconds == kNoSeconds && *secondsOnReplay != 0)
        return std::nullopt;
    DealBest deal{static_cast<std::uint32_t>(*number), static_cast<int>(*points), *pointsOnReplay != 0,
                  std::nullopt, *secondsOnReplay != 0};
    if (*seconds != kNoSeconds)
        deal.seconds = static_cast<int>(*seconds);
    return deal;
}

// A size's list of deals: every entry well formed, no deal twice, no more than are kept.
std::optional<std::vector<DealBest>> parseDeals(std::string_view text)
{
    std::vector<DealBest> deals;
    if (text.empty())
        return deals;
    std::set<std::uint32_t> seen;
    // Entry by entry, so a list far longer than ours costs no more than the cap to refuse.
    for (std::size_t from = 0;;) {
        const std::size_t end = std::min(text.find(kEntrySeparator, from), text.size());
        const std::optional<DealBest> deal = parseDeal(text.substr(from, end - from));
        if (!deal || !seen.insert(deal->number).second || deals.size() == Statistics::kDealsKept)
            return std::nullopt;
        deals.push_back(*deal);
        if (end == text.size())
            return deals;
        from = end + 1;
    }
}

// A comma-separated list of at most cap entries, each read by parse; nothing when an entry is
// bad or there are more. Entry by entry, so a list far longer than ours costs no more than the
// cap to refuse.
template <class Entry, class Parse>
std::optional<std::vector<Entry>> parseList(std::string_view text, std::size_t cap, Parse parse)
{
    std::vector<Entry> entries;
    if (text.empty())
        return entries;
    for (std::size_t from = 0;;) {
        const std::size_t end = std::min(text.find(kEntrySeparator, from), text.size());
        std::optional<Entry> entry = parse(text.substr(from, end - from));
        if (!entry || entries.size() == cap)
            return std::nullopt;
        entries.push_back(std::move(*entry));
        if (end == text.size())
            return entries;
        from = end + 1;
    }
}

template <class Entry, class Text>
std::string listText(const std::vector<Entry>& entries, Text text)
{
    std::string out;
    for (const Entry& e : entries) {
        if (!out.empty())
            out += kEntrySeparator;
        out += text(e);
    }
    return out;
}

// The days at the end of the list that follow each other without a gap.
int daysInARowAtEnd(const std::vector<DayBest>& days)
{
    int run = days.empty() ? 0 : 1;
    for (std::size_t i = days.size(); i > 1 && dayIndex(days[i - 1].day) - dayIndex(days[i - 2].day) == 1; --i)
        ++run;
    return run;
}

std::string dealsText(const std::vector<DealBest>& deals)
{
    std::string text;
    for (const DealBest& d : deals) {
        if (!text.empty())
            text += kEntrySeparator;
        text += std::to_string(d.number) + kFieldSeparator + std::to_string(d.points) + kFieldSeparator +
                (d.pointsOnReplay ? "1" : "0") + kFieldSeparator +
                std::to_string(d.seconds.value_or(kNoSeconds)) + kFieldSeparator + (d.secondsOnReplay ? "1" : "0");
    }
    return text;
}

// A game's result against a deal's kept best: a better one takes its place with its own
// mark; an equal one reached in a ranked game takes the replay mark away.
template <class Better>
void keepBest(int& best, bool& onReplay, int value, bool replay, Better better)
{
    if (better(value, best)) {
        best = value;
        onReplay = replay;
    } else if (value == best) {
        onReplay = onReplay && replay;
    }
}

// Reads the keys one by one; the first bad value spoils the whole read.
class ValueReader {
public:
    explicit ValueReader(const std::map<std::string, std::string>& values) : m_values(values) {}

    int get(const std::string& key, std::int64_t low, std::int64_t high)
    {
        return static_cast<int>(get64(key, low, high));
    }

    std::int64_t get64(const std::string& key, std::int64_t low, std::int64_t high)
    {
        const auto it = m_values.find(key);
        if (it == m_values.end())
            return 0;
        const std::optional<std::int64_t> value = plainInteger(it->second);
        if (!value || *value < low || *value > high) {
            m_ok = false;
            return 0;
        }
        return *value;
    }

    bool ok() const { return m_ok; }

private:
    const std::map<std::string, std::string>& m_values;
    bool m_ok = true;
};

bool consistent(const SizeStatistics& s)
{
    if (s.cleared > s.started || s.stuck > s.started)
        return false;
    if (s.stuckRateSum > std::int64_t{100} * s.stuck)
        return false;
    if (s.run > s.longestRun || s.longestRun > s.cleared)
        return false;
    // The bests only exist once a board has been cleared.
    return s.cleared > 0 || (s.bestPoints == 0 && s.bestSeconds == 0);
}

// Every game kept ended after a deal of its size, a cleared one with a clear.
bool consistentHistory(const SizeStatistics& s, const std::vector<GameRecord>& history)
{
    const auto cleared = std::count_if(history.begin(), history.end(),
                                       [](const GameRecord& g) { return g.end == GameEnd::Cleared; });
    return static_cast<std::int64_t>(history.size()) <= s.started && cleared <= s.cleared;
}

// Days strictly in order, each taking a game (a cleared one when timed), and the run of days
// the one the list ends with, longer only when every day kept is in it and days were dropped.
bool consistentDays(const SizeStatistics& s, const std::vector<DayBest>& days, int run)
{
    for (std::size_t i = 1; i < days.size(); ++i) {
        if (!(days[i - 1].day < days[i].day))
            return false;
    }
    const auto timed = std::count_if(days.begin(), days.end(), [](const DayBest& d) { return d.seconds.has_value(); });
    if (static_cast<std::int64_t>(days.size()) > s.started || timed > s.cleared)
        return false;
    const int tail = daysInARowAtEnd(days);
    return run == tail || (run > tail && tail == static_cast<int>(days.size()) && days.size() == Statistics::kDaysKept);
}

// Every deal kept took a game of its size, and a deal with a time a cleared one.
bool consistentDeals(const SizeStatistics& s, const std::vector<DealBest>& deals)
{
    const auto timed = std::count_if(deals.begin(), deals.end(), [](const DealBest& d) { return d.seconds.has_value(); });
    return static_cast<std::int64_t>(deals.size()) <= s.started && timed <= s.cleared;
}

} // namespace

void Statistics::gameStarted(int sizeMode, std::optional<DealPlayed> deal)
{
    if (!validSize(sizeMode))
        return;
    endUnfinished();
    bump(m_sizes[static_cast<size_t>(sizeMode)].started);
    m_playing = sizeMode;
    m_deal = deal;
}

void Statistics::gameContinued(int sizeMode, DealPlayed deal, bool stuck)
{
    if (!validSize(sizeMode))
        return;
    m_playing = sizeMode;
    m_deal = deal;
    m_stuckSeen = stuck;
}

void Statistics::boardStuck(int sizeMode, int clearRate)
{
    SizeStatistics* s = following(sizeMode);
    // Undo can lead back to a board that is not stuck, and the test then finds it again.
    if (!s || m_stuckSeen || s->stuck == kIntMax)
        return;
    m_stuckSeen = true;
    ++s->stuck;
    s->stuckRateSum += std::clamp(clearRate, 0, 100);
}

void Statistics::boardCleared(int sizeMode, int points, int seconds, CivilDate on)
{
    SizeStatistics* s = following(sizeMode);
    if (!s)
        return;
    seconds = std::max(seconds, 0);
    if (s->cleared == 0) {
        s->bestPoints = points;
        s->bestSeconds = seconds;
    } else {
        s->bestPoints = std::max(s->bestPoints, points);
        s->bestSeconds = std::min(s->bestSeconds, seconds);
    }
    bump(s->cleared);
    bump(s->run);
    s->longestRun = std::max(s->longestRun, s->run);
    recordDeal(points, seconds);
    recordGame(GameEnd::Cleared, points, seconds, on);
    m_playing = -1;
    m_deal.reset();
    m_stuckSeen = false;
}

void Statistics::gaveUp(int sizeMode, int points, int seconds, CivilDate on)
{
    if (!following(sizeMode))
        return;
    recordDeal(points, std::nullopt);
    recordGame(m_stuckSeen ? GameEnd::Stuck : GameEnd::GaveUp, points, std::max(seconds, 0), on);
    endUnfinished();
}

void Statistics::gameLeft(int points, int seconds, CivilDate on)
{
    if (!validSize(m_playing))
        return;
    recordGame(m_stuckSeen ? GameEnd::Stuck : GameEnd::GaveUp, points, std::max(seconds, 0), on);
    endUnfinished();
}

void Statistics::recordGame(GameEnd end, int points, int seconds, CivilDate on)
{
    if (!validSize(m_playing) || !validDate(on))
        return;
    std::vector<GameRecord>& history = m_history[static_cast<size_t>(m_playing)];
    history.push_back({on, points, seconds, end, m_deal && m_deal->replay, m_deal ? m_deal->number : 0});
    if (history.size() > kHistoryKept)
        history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(kHistoryKept));
}

void Statistics::recordDay(CivilDate day, int points, std::optional<int> seconds)
{
    if (!validDate(day))
        return;
    const size_t size = static_cast<size_t>(m_playing);
    std::vector<DayBest>& days = m_days[size];
    int& run = m_dayRuns[size];
    const auto at = std::lower_bound(days.begin(), days.end(), day, [](const DayBest& d, CivilDate on) { return d.day < on; });
    if (at != days.end() && at->day == day) {
        at->points = std::max(at->points, points);
        if (seconds)
            at->seconds = at->seconds ? std::min(*at->seconds, *seconds) : *seconds;
        return;
    }
    const bool last = at == days.end();
    const std::optional<CivilDate> before = days.empty() ? std::nullopt : std::optional(days.back().day);
    days.insert(at, DayBest{day, points, seconds});
    if (!last) {
        // A day before the last one (the clock was put back) may close a gap in the run.
        run = std::max(run, daysInARowAtEnd(days));
    } else if (before && dayIndex(day) - dayIndex(*before) == 1) {
        if (run < kIntMax)
            ++run;
    } else {
        run = 1;
    }
    if (days.size() > kDaysKept)
        days.erase(days.begin(), days.end() - static_cast<std::ptrdiff_t>(kDaysKept));
}

void Statistics::recordDeal(int points, std::optional<int> seconds)
{
    if (!m_deal || !validSize(m_playing))
        return;
    if (m_deal->day)
        recordDay(*m_deal->day, points, seconds);
    std::vector<DealBest>& deals = m_deals[static_cast<size_t>(m_playing)];
    const bool replay = m_deal->replay;
    const auto kept = std::find_if(deals.begin(), deals.end(),
                                   [&](const DealBest& d) { return d.number == m_deal->number; });
    DealBest best{m_deal->number, points, replay, seconds, seconds && replay};
    if (kept != deals.end()) {
        best = *kept;
        deals.erase(kept);
        keepBest(best.points, best.pointsOnReplay, points, replay, std::greater<>());
        if (seconds && !best.seconds) {
            best.seconds = seconds;
            best.secondsOnReplay = replay;
        } else if (seconds) {
            keepBest(*best.seconds, best.secondsOnReplay, *seconds, replay, std::less<>());
        }
    }
    // The deal played last goes to the end; the one whose game ended longest ago drops out.
    deals.push_back(best);
    if (deals.size() > kDealsKept)
        deals.erase(deals.begin(), deals.end() - static_cast<std::ptrdiff_t>(kDealsKept));
}

void Statistics::reset() { *this = Statistics{}; }

const SizeStatistics& Statistics::of(int sizeMode) const
{
    static const SizeStatistics none{};
    return validSize(sizeMode) ? m_sizes[static_cast<size_t>(sizeMode)] : none;
}

SizeStatistics* Statistics::following(int sizeMode)
{
    if (!validSize(sizeMode) || m_playing != sizeMode)
        return nullptr;
    return &m_sizes[static_cast<size_t>(sizeMode)];
}

void Statistics::endUnfinished()
{
    if (m_playing >= 0)
        m_sizes[static_cast<size_t>(m_playing)].run = 0;
    m_playing = -1;
    m_deal.reset();
    m_stuckSeen = false;
}

std::optional<DealBest> Statistics::bestOf(int sizeMode, std::uint32_t dealNumber) const
{
    const std::vector<DealBest>& kept = deals(sizeMode);
    const auto it =
        std::find_if(kept.begin(), kept.end(), [&](const DealBest& d) { return d.number == dealNumber; });
    if (it == kept.end())
        return std::nullopt;
    return *it;
}

DealSeen Statistics::dealSeen(int sizeMode, std::uint32_t dealNumber) const
{
    DealSeen seen = DealSeen::Never;
    const auto saw = [&](bool replay) { seen = std::max(seen, replay ? DealSeen::Replayed : DealSeen::Dealt); };
    if (const auto best = bestOf(sizeMode, dealNumber))
        saw(best->pointsOnReplay && (!best->seconds || best->secondsOnReplay));
    for (const GameRecord& game : history(sizeMode))
        if (game.deal == dealNumber)
            saw(game.replay);
    return seen;
}

const std::vector<DealBest>& Statistics::deals(int sizeMode) const
{
    static const std::vector<DealBest> none;
    return validSize(sizeMode) ? m_deals[static_cast<size_t>(sizeMode)] : none;
}

const std::vector<GameRecord>& Statistics::history(int sizeMode) const
{
    static const std::vector<GameRecord> none;
    return validSize(sizeMode) ? m_history[static_cast<size_t>(sizeMode)] : none;
}

const std::vector<DayBest>& Statistics::days(int sizeMode) const
{
    static const std::vector<DayBest> none;
    return validSize(sizeMode) ? m_days[static_cast<size_t>(sizeMode)] : none;
}

std::optional<DayBest> Statistics::dayBest(int sizeMode, CivilDate day) const
{
    const std::vector<DayBest>& kept = days(sizeMode);
    const auto it = std::find_if(kept.begin(), kept.end(), [&](const DayBest& d) { return d.day == day; });
    if (it == kept.end())
        return std::nullopt;
    return *it;
}

int Statistics::dayRun(int sizeMode, CivilDate today) const
{
    const std::vector<DayBest>& kept = days(sizeMode);
    if (kept.empty() || !validDate(today))
        return 0;
    // A run goes on through today while yesterday's deal was played; a clock put back keeps it.
    const std::int64_t since = dayIndex(today) - dayIndex(kept.back().day);
    return since <= 1 ? m_dayRuns[static_cast<size_t>(sizeMode)] : 0;
}

std::string Statistics::dailyText(int sizeMode, CivilDate today) const
{
    std::string text = "今日の配置：";
    const std::optional<DayBest> best = dayBest(sizeMode, today);
    if (!best) {
        text += "まだ遊んでいません";
    } else {
        text += "最高得点 " + std::to_string(best->points) + " 点　最短時間 ";
        text += best->seconds ? std::to_string(*best->seconds) + " 秒" : "-";
    }
    return text + "　連続 " + std::to_string(dayRun(sizeMode, today)) + " 日";
}

std::string Statistics::dealBestText(const std::optional<DealBest>& best)
{
    if (!best)
        return "この配置の記録はまだありません";
    const char* replayMark = " (再挑戦)";
    std::string text = "この配置の最高得点：" + std::to_string(best->points) + " 点";
    if (best->pointsOnReplay)
        text += replayMark;
    text += "　最短時間：";
    if (!best->seconds)
        return text + "-";
    text += std::to_string(*best->seconds) + " 秒";
    if (best->secondsOnReplay)
        text += replayMark;
    return text;
}

std::array<std::string, 3> Statistics::sizeHeaders() { return {"小", "中", "大"}; }

std::string Statistics::averageText(std::int64_t sum, int count)
{
    if (count <= 0)
        return "-";
    const std::int64_t tenths10 = sum * 10;
    std::int64_t tenths = tenths10 / count;
    const std::int64_t rest = tenths10 % count;
    if (2 * rest > count || (2 * rest == count && tenths % 2 != 0))
        ++tenths;
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0)
        text += "." + std::to_string(tenths % 10);
    return text;
}

std::vector<StatisticsRow> Statistics::rows() const
{
    std::vector<StatisticsRow> rows = {
        {"ゲーム数", {}},  {"クリア数", {}},           {"最高得点", {}},
        {"最短時間", {}},  {"手詰まり平均クリア率", {}}, {"最長連続クリア", {}},
    };
    for (size_t i = 0; i < m_sizes.size(); ++i) {
        const SizeStatistics& s = m_sizes[i];
        const bool anyClear = s.cleared > 0;
        rows[0].cells[i] = std::to_string(s.started);
        rows[1].cells[i] = std::to_string(s.cleared);
        rows[2].cells[i] = anyClear ? std::to_string(s.bestPoints) + " 点" : "-";
        rows[3].cells[i] = anyClear ? std::to_string(s.bestSeconds) + " 秒" : "-";
        rows[4].cells[i] = s.stuck > 0 ? averageText(s.stuckRateSum, s.stuck) + " %" : "-";
        rows[5].cells[i] = std::to_string(s.longestRun);
    }
    return rows;
}

std::vector<std::string> Statistics::keys()
{
    std::vector<std::string> keys;
    for (int size = 0; size < kSizes; ++size) {
        for (const char* name : kPerSize)
            keys.push_back(keyOf(name, size));
        keys.push_back(keyOf(kDeals, size));
        keys.push_back(keyOf(kHistory, size));
        keys.push_back(keyOf(kDays, size));
        keys.push_back(keyOf(kDayRun, size));
    }
    keys.emplace_back(kPlaying);
    return keys;
}

std::vector<std::pair<std::string, std::string>> Statistics::toKeyValues() const
{
    std::vector<std::pair<std::string, std::string>> values;
    for (int size = 0; size < kSizes; ++size) {
        const SizeStatistics& s = m_sizes[static_cast<size_t>(size)];
        values.emplace_back(keyOf(kStarted, size), std::to_string(s.started));
        values.emplace_back(keyOf(kStuck, size), std::to_string(s.stuck));
        values.emplace_back(keyOf(kStuckRateSum, size), std::to_string(s.stuckRateSum));
        values.emplace_back(keyOf(kCleared, size), std::to_string(s.cleared));
        values.emplace_back(keyOf(kBestPoints, size), std::to_string(s.bestPoints));
        values.emplace_back(keyOf(kBestTime, size), std::to_string(s.bestSeconds));
        values.emplace_back(keyOf(kRun, size), std::to_string(s.run));
        values.emplace_back(keyOf(kLongestRun, size), std::to_string(s.longestRun));
        values.emplace_back(keyOf(kDeals, size), dealsText(m_deals[static_cast<size_t>(size)]));
        values.emplace_back(keyOf(kHistory, size), listText(m_history[static_cast<size_t>(size)], recordText));
        values.emplace_back(keyOf(kDays, size), listText(m_days[static_cast<size_t>(size)], dayBestText));
        values.emplace_back(keyOf(kDayRun, size), std::to_string(m_dayRuns[static_cast<size_t>(size)]));
    }
    values.emplace_back(kPlaying, std::to_string(m_playing + 1));
    return values;
}

std::optional<Statistics> Statistics::fromKeyValues(const std::map<std::string, std::string>& values)
{
    ValueReader read(values);
    Statistics stats;
    for (int size = 0; size < kSizes; ++size) {
        SizeStatistics& s = stats.m_sizes[static_cast<size_t>(size)];
        s.started = read.get(keyOf(kStarted, size), 0, kIntMax);
        s.stuck = read.get(keyOf(kStuck, size), 0, kIntMax);
        s.stuckRateSum = read.get64(keyOf(kStuckRateSum, size), 0, std::int64_t{100} * kIntMax);
        s.cleared = read.get(keyOf(kCleared, size), 0, kIntMax);
        s.bestPoints = read.get(keyOf(kBestPoints, size), kIntMin, kIntMax);
        s.bestSeconds = read.get(keyOf(kBestTime, size), 0, kIntMax);
        s.run = read.get(keyOf(kRun, size), 0, kIntMax);
        s.longestRun = read.get(keyOf(kLongestRun, size), 0, kIntMax);
        if (!consistent(s))
            return std::nullopt;
        // Files written before deals were kept have no list.
        if (const auto listed = values.find(keyOf(kDeals, size)); listed != values.end()) {
            std::optional<std::vector<DealBest>> deals = parseDeals(listed->second);
            if (!deals || !consistentDeals(s, *deals))
                return std::nullopt;
            stats.m_deals[static_cast<size_t>(size)] = std::move(*deals);
        }
        // Files written before the history and the days' deals were kept have neither.
        if (const auto listed = values.find(keyOf(kHistory, size)); listed != values.end()) {
            auto history = parseList<GameRecord>(listed->second, kHistoryKept, parseRecord);
            if (!history || !consistentHistory(s, *history))
                return std::nullopt;
            stats.m_history[static_cast<size_t>(size)] = std::move(*history);
        }
        const int dayRun = read.get(keyOf(kDayRun, size), 0, kIntMax);
        std::vector<DayBest> days;
        if (const auto listed = values.find(keyOf(kDays, size)); listed != values.end()) {
            auto listedDays = parseList<DayBest>(listed->second, kDaysKept, parseDayBest);
            if (!listedDays)
                return std::nullopt;
            days = std::move(*listedDays);
        }
        if (!consistentDays(s, days, dayRun))
            return std::nullopt;
        stats.m_days[static_cast<size_t>(size)] = std::move(days);
        stats.m_dayRuns[static_cast<size_t>(size)] = dayRun;
    }
    const int playing = read.get(kPlaying, 0, kSizes);
    if (!read.ok())
        return std::nullopt;
    // The program ended during that game. It is followed still: continued from its kept file
    // it goes on as it was, run and all; left for a new game, it ends its run as any game left
    // unfinished does.
    stats.m_playing = playing - 1;
    return stats;
}

} // namespace tiles
