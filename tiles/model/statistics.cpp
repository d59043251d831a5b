// Per-size statistics of the colour-tile game: what is counted at each game event, the
// window's texts, and the key/value form the statistics file stores.
#include "statistics.h"

#include <algorithm>
#include <charconv>
#include <limits>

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

} // namespace

void Statistics::gameStarted(int sizeMode)
{
    if (!validSize(sizeMode))
        return;
    endUnfinished();
    bump(m_sizes[static_cast<size_t>(sizeMode)].started);
    m_playing = sizeMode;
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

void Statistics::boardCleared(int sizeMode, int points, int seconds)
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
    m_playing = -1;
    m_stuckSeen = false;
}

void Statistics::gaveUp(int sizeMode)
{
    if (following(sizeMode))
        endUnfinished();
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
    m_stuckSeen = false;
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
    }
    const int playing = read.get(kPlaying, 0, kSizes);
    if (!read.ok())
        return std::nullopt;
    // The program ended during that game, so it was never cleared.
    if (playing > 0)
        stats.m_sizes[static_cast<size_t>(playing - 1)].run = 0;
    return stats;
}

} // namespace tiles
