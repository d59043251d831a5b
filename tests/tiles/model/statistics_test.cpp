// Statistics: what each sequence of game events counts, the window's texts, and the stored
// key/value form with the values it refuses.
#include "statistics.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tiles {

// GoogleTest looks this overload up by argument-dependent lookup when a comparison of two
// SizeStatistics fails. It has to stay in tiles itself: a version moved into the unnamed namespace
// below would not be found that way, and failures would fall back to the library's generic
// printing.
void PrintTo(const SizeStatistics& s, std::ostream* os)
{
    *os << "{started " << s.started << ", cleared " << s.cleared << ", bestPoints " << s.bestPoints
        << ", bestSeconds " << s.bestSeconds << ", stuck " << s.stuck << ", stuckRateSum " << s.stuckRateSum
        << ", run " << s.run << ", longestRun " << s.longestRun << "}";
}

// A failed bestOf or deals comparison prints through this. The two replay marks are shown
// separately, because points and time may come from different games and a mismatch is often in one
// mark alone.
void PrintTo(const DealBest& d, std::ostream* os)
{
    *os << "{deal " << d.number << ", points " << d.points << (d.pointsOnReplay ? " (replay)" : "") << ", seconds ";
    // The time is optional, so it must be tested before it is dereferenced. Its replay mark is
    // printed only beside a time; a mark that differs while there is no time does not show in the
    // text.
    if (d.seconds)
        *os << *d.seconds << (d.secondsOnReplay ? " (replay)" : "");
    else
        *os << "none";
    *os << "}";
}

namespace {

using Values = std::map<std::string, std::string>;

// One step of a scripted game. The kind decides which fields count: Start reads deal, Stuck takes
// a as the clear rate, Clear takes a as points and b as seconds, GiveUp takes a as points, and
// Reset reads nothing, not even size. The defaults let the short helpers below leave out what
// their kind does not use.
struct Event {
    enum Kind { Start, Stuck, Clear, GiveUp, Reset } kind;
    int size = 0;
    int a = 0;   // clear rate, or points
    int b = 0;   // seconds
    // Empty means the start does not say which deal it is. Such a game still counts in the size's
    // figures but leaves no best for any deal number.
    std::optional<DealPlayed> deal = std::nullopt;
};

// The deal stays empty here, so sequences made with S exercise the counters of a size only. Use D
// or DR where bests per deal or the seen state are to be checked.
Event S(int size) { return {Event::Start, size}; }
// A start that names its deal, ranked or replayed.
Event D(int size, std::uint32_t number) { return {Event::Start, size, 0, 0, DealPlayed{number, false, std::nullopt}}; }
// The flag in the middle is the only difference from D and marks the game as a replay. The last
// member stays empty in both, so neither counts as the deal of a day; playDays below fills that
// one in.
Event DR(int size, std::uint32_t number) { return {Event::Start, size, 0, 0, DealPlayed{number, true, std::nullopt}}; }
Event K(int size, int rate) { return {Event::Stuck, size, rate}; }
Event C(int size, int points, int seconds) { return {Event::Clear, size, points, seconds}; }
// The points default to 0 because the sequence cases check the counters, which a give-up's score
// does not enter. The deal cases pass a score, since a given-up game can hold a deal's best.
Event G(int size, int points = 0) { return {Event::GiveUp, size, points}; }
Event R() { return {Event::Reset}; }

// Plays the events in order on the object it is given and does not clear it first, so a test can
// go on from figures read from storage. StopAtTheTopAndStayConsistent relies on this. The ends are
// passed without a date; tests that care about the date call Statistics directly.
void apply(Statistics& stats, const std::vector<Event>& events)
{
    for (const Event& e : events) {
        switch (e.kind) {
        case Event::Start: stats.gameStarted(e.size, e.deal); break;
        case Event::Stuck: stats.boardStuck(e.size, e.a); break;
        case Event::Clear: stats.boardCleared(e.size, e.a, e.b); break;
        case Event::GiveUp: stats.gaveUp(e.size, e.a); break;
        case Event::Reset: stats.reset(); break;
        }
    }
}

// The usual entry for the table tests: new statistics, one script, and the result by value, so no
// case can see figures left by another.
Statistics after(const std::vector<Event>& events)
{
    Statistics stats;
    apply(stats, events);
    return stats;
}

// Figures in the order started, cleared, bestPoints, bestSeconds, stuck, stuckRateSum, run, longestRun.
SizeStatistics F(int started, int cleared, int bestPoints, int bestSeconds, int stuck, int rateSum, int run,
                 int longestRun)
{
    // The values are matched to the members by position. Reordering SizeStatistics would still
    // compile, as neighbouring members are all plain counts, but would move the expected figures
    // to the wrong members in every case.
    return {started, cleared, bestPoints, bestSeconds, stuck, rateSum, run, longestRun};
}
// All members are zero, which is the expected state of a size that no event of the script touched.
// Cases name it for the other sizes to show that figures do not leak across.
const SizeStatistics kNone{};

// One script with the full figures of all three sizes after it. Each expected entry is indexed by
// size, 0 for small to 2 for large, so a case also states what must not have changed.
struct SequenceCase {
    // The name becomes part of the test's name through the lambda at the end of the table, so it
    // has to be unique in its table and made of letters, digits and underscores only.
    const char* name;
    std::vector<Event> events;
    std::array<SizeStatistics, 3> expected;
    int playing;   // the size of the game still followed, or -1
};

class EventSequence : public ::testing::TestWithParam<SequenceCase> {};

// Only the state after the last event is compared. To pin down a state in the middle of a script,
// add a case with a shorter script.
TEST_P(EventSequence, CountsWhatHappened)
{
    const Statistics stats = after(GetParam().events);
    for (int size = 0; size < 3; ++size)
        EXPECT_EQ(stats.of(size), GetParam().expected[static_cast<size_t>(size)]) << "size " << size;
    // The figures alone cannot tell a finished game from one still followed: a lone start leaves
    // started at 1 either way. This second check makes that difference visible.
    EXPECT_EQ(stats.playingSize(), GetParam().playing);
}

// Take NewDealOverARunningGameBreaksTheRun: two clears bring the run to 2, the third start is
// dealt over by the fourth, which ends the run, and the last clear starts it again, giving 4
// started, 3 cleared, run 1 and longest 2. In StuckCountsOncePerGameAtItsFirstRate only 40 and 61
// are added, so stuck is 2 and the sum 101; its second game never ends, hence playing 2. Rates are
// brought into range before they are summed: 150 counts as 100 and -20 as 0.
INSTANTIATE_TEST_SUITE_P(
    Games, EventSequence,
    ::testing::Values(
        SequenceCase{"NothingYet", {}, {kNone, kNone, kNone}, -1},
        SequenceCase{"ARunningGameIsCountedAtItsDeal", {S(1)}, {kNone, F(1, 0, 0, 0, 0, 0, 0, 0), kNone}, 1},
        SequenceCase{"ClearsInARowMakeARun",
                     {S(0), C(0, 1000, 300), S(0), C(0, 5000, 120), S(0), C(0, 3000, 90)},
                     {F(3, 3, 5000, 90, 0, 0, 3, 3), kNone, kNone},
                     -1},
        // Best points and best time may come from different games.
        SequenceCase{"BestsAreTakenSeparately",
                     {S(2), C(2, 9000, 800), S(2), C(2, 400, 95)},
                     {kNone, kNone, F(2, 2, 9000, 95, 0, 0, 2, 2)},
                     -1},
        // Borrowing can leave a cleared board below zero points.
        SequenceCase{"NegativePointsCountAsABest",
                     {S(0), C(0, -500, 30), S(0), C(0, -100, 90)},
                     {F(2, 2, -100, 30, 0, 0, 2, 2), kNone, kNone},
                     -1},
        SequenceCase{"GiveUpBreaksTheRun",
                     {S(0), C(0, 10, 5), S(0), C(0, 10, 5), S(0), G(0), S(0), C(0, 10, 5)},
                     {F(4, 3, 10, 5, 0, 0, 1, 2), kNone, kNone},
                     -1},
        SequenceCase{"NewDealOverARunningGameBreaksTheRun",
                     {S(0), C(0, 10, 5), S(0), C(0, 10, 5), S(0), S(0), C(0, 10, 5)},
                     {F(4, 3, 10, 5, 0, 0, 1, 2), kNone, kNone},
                     -1},
        SequenceCase{"StuckThenGivenUpBreaksTheRun",
                     {S(1), C(1, 10, 5), S(1), K(1, 40), G(1), S(1), C(1, 20, 4)},
                     {kNone, F(3, 2, 20, 4, 1, 40, 1, 1), kNone},
                     -1},
        SequenceCase{"StuckThenDealtOverBreaksTheRun",
                     {S(1), C(1, 10, 5), S(1), K(1, 40), S(1), C(1, 20, 4)},
                     {kNone, F(3, 2, 20, 4, 1, 40, 1, 1), kNone},
                     -1},
        // Only the end of a game decides the run: a stuck board undone and then cleared keeps it.
        SequenceCase{"StuckThenClearedKeepsTheRun",
                     {S(0), C(0, 10, 5), S(0), K(0, 30), C(0, 50, 6)},
                     {F(2, 2, 50, 5, 1, 30, 2, 2), kNone, kNone},
                     -1},
        SequenceCase{"StuckCountsOncePerGameAtItsFirstRate",
                     {S(2), K(2, 40), K(2, 45), K(2, 50), G(2), S(2), K(2, 61), K(2, 70)},
                     {kNone, kNone, F(2, 0, 0, 0, 2, 101, 0, 0)},
                     2},
        SequenceCase{"ClearRatesStayWithinZeroToHundred",
                     {S(0), K(0, 150), G(0), S(0), K(0, -20), G(0)},
                     {F(2, 0, 0, 0, 2, 100, 0, 0), kNone, kNone},
                     -1},
        SequenceCase{"SizesKeepTheirOwnFigures",
                     {S(0), C(0, 700, 60), S(1), K(1, 55), G(1), S(0), C(0, 800, 70), S(2), C(2, 20000, 400)},
                     {F(2, 2, 800, 60, 0, 0, 2, 2), F(1, 0, 0, 0, 1, 55, 0, 0), F(1, 1, 20000, 400, 0, 0, 1, 1)},
                     -1},
        // A size's run survives games of other sizes: the run of the small board goes on.
        SequenceCase{"AnotherSizesGiveUpLeavesTheRun",
                     {S(0), C(0, 1, 1), S(2), G(2), S(0), C(0, 1, 1)},
                     {F(2, 2, 1, 1, 0, 0, 2, 2), kNone, F(1, 0, 0, 0, 0, 0, 0, 0)},
                     -1},
        SequenceCase{"EventsWithoutARunningGameAreIgnored",
                     {C(0, 99, 9), K(0, 50), G(0), S(0), C(0, 10, 5), C(0, 99, 1), K(0, 50), G(0)},
                     {F(1, 1, 10, 5, 0, 0, 1, 1), kNone, kNone},
                     -1},
        SequenceCase{"EventsForAnotherSizeAreIgnored",
                     {S(1), C(0, 99, 9), K(2, 50), G(0)},
                     {kNone, F(1, 0, 0, 0, 0, 0, 0, 0), kNone},
                     1},
        SequenceCase{"SizesOutsideTheThreeAreIgnored",
                     {S(3), S(-1), C(3, 1, 1)},
                     {kNone, kNone, kNone},
                     -1},
        // The game running at a reset is forgotten: its clear cannot count without its deal.
        SequenceCase{"ResetZeroesAndForgetsTheRunningGame",
                     {S(0), C(0, 10, 5), S(1), K(1, 30), S(0), R(), C(0, 10, 5), S(2)},
                     {kNone, kNone, F(1, 0, 0, 0, 0, 0, 0, 0)},
                     2}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

TEST(StatisticsCounters, StopAtTheTopAndStayConsistent)
{
    // The counters cannot be played up to this value in a test, so they are loaded from the stored
    // form instead. Keys end in the size plus one, so the suffix 1 is size 0.
    const std::string max = std::to_string(std::numeric_limits<int>::max());
    // The loaded values must satisfy the reader's own rules or there is nothing to test: clears no
    // more than games, longest run no more than clears, run no more than the longest. The rate sum
    // of 0 is allowed with any stuck count and leaves room, so a wrongly added rate would show.
    std::optional<Statistics> stats = Statistics::fromKeyValues(
        {{"Games1", max}, {"Cleared1", max}, {"Stuck1", max}, {"StuckRateSum1", "0"}, {"Run1", max},
         {"LongestRun1", max}, {"BestPoints1", "1"}, {"BestTime1", "1"}});
    // ASSERT ends the test here when the values were refused; the lines below dereference the
    // optional, which is undefined when it is empty.
    ASSERT_TRUE(stats);
    // One game that touches each full counter: the start, the stuck board and the clear each try
    // to add one. Increments past the top of int would overflow, which is undefined for signed
    // numbers.
    apply(*stats, {S(0), K(0, 80), C(0, 5, 9)});
    const SizeStatistics& s = stats->of(0);
    EXPECT_EQ(s.started, std::numeric_limits<int>::max());
    EXPECT_EQ(s.cleared, std::numeric_limits<int>::max());
    EXPECT_EQ(s.longestRun, std::numeric_limits<int>::max());
    EXPECT_EQ(s.stuckRateSum, 0);   // a stuck count that cannot grow takes no rate either
    // Bests are not counters and still move when the counters are full: 5 points beat the stored
    // 1.
    EXPECT_EQ(s.bestPoints, 5);

    // What the program stores from here still reads back.
    Values stored;
    for (const auto& [key, value] : stats->toKeyValues())
        stored[key] = value;
    // Stopping each counter alone is not enough, they must also still agree. Had cleared gone on
    // while started stood still, there would be more clears than games, and the reader would
    // refuse the program's own file.
    EXPECT_TRUE(Statistics::fromKeyValues(stored));
}

// ---- Bests of each deal ----

// A deal's bests: number, points, on a replay, seconds (nothing before a clear), on a replay.
DealBest B(std::uint32_t number, int points, bool pointsOnReplay, std::optional<int> seconds, bool secondsOnReplay)
{
    // Filled by position like F, with two flags that are easy to swap: the first belongs to the
    // points, the second to the seconds.
    return {number, points, pointsOnReplay, seconds, secondsOnReplay};
}

// One question put to bestOf and its answer. An empty expected means that nothing is kept for that
// number at that size, which differs from a kept deal with zero points.
struct DealLook {
    int size;
    std::uint32_t number;
    std::optional<DealBest> expected;
};

// Several looks per script let one case check the deal that was played and also a neighbouring
// number or size that must have stayed empty.
struct DealCase {
    const char* name;
    std::vector<Event> events;
    std::vector<DealLook> looks;
};

class DealBests : public ::testing::TestWithParam<DealCase> {};

TEST_P(DealBests, KeepTheBestScoreAndTimeOfEachDeal)
{
    const Statistics stats = after(GetParam().events);
    for (const DealLook& look : GetParam().looks)
        EXPECT_EQ(stats.bestOf(look.size, look.number), look.expected) << "size " << look.size << " deal " << look.number;
}

// In BetterReplaysTakeTheirMarkEachBestOnItsOwn the replay's 800 points beat 500 and take the
// mark, while its 120 seconds lose to 90, so the time stays unmarked. Ties favour the game that is
// not a replay: an equal replay adds no mark, an equal ranked game removes one. A first score is
// taken as it is and not compared with zero, so -300 is kept and -500 does not replace it. In
// HighestNumber the 0 seconds are a real time, not a missing one.
INSTANTIATE_TEST_SUITE_P(
    Deals, DealBests,
    ::testing::Values(
        DealCase{"ClearKeepsScoreAndTime", {D(0, 7), C(0, 500, 90)}, {{0, 7, B(7, 500, false, 90, false)}, {0, 8, {}}}},
        DealCase{"GiveUpKeepsTheScoreOnly", {D(0, 7), G(0, 300)}, {{0, 7, B(7, 300, false, {}, false)}}},
        DealCase{"StuckThenGivenUpKeepsTheScore",
                 {D(1, 7), K(1, 40), G(1, 1200)},
                 {{1, 7, B(7, 1200, false, {}, false)}}},
        DealCase{"BetterReplaysTakeTheirMarkEachBestOnItsOwn",
                 {D(0, 7), C(0, 500, 90), DR(0, 7), C(0, 800, 120)},
                 {{0, 7, B(7, 800, true, 90, false)}}},
        DealCase{"ReplayWithABetterTime",
                 {D(0, 7), C(0, 500, 90), DR(0, 7), C(0, 100, 60)},
                 {{0, 7, B(7, 500, false, 60, true)}}},
        DealCase{"WorseGamesChangeNothing",
                 {D(0, 7), C(0, 500, 90), DR(0, 7), C(0, 400, 100), DR(0, 7), G(0, 499)},
                 {{0, 7, B(7, 500, false, 90, false)}}},
        DealCase{"AnEqualReplayLeavesTheRankedBest",
                 {D(0, 7), C(0, 500, 90), DR(0, 7), C(0, 500, 90)},
                 {{0, 7, B(7, 500, false, 90, false)}}},
        DealCase{"AnEqualRankedGameTakesTheReplayMarkAway",
                 {DR(0, 7), C(0, 500, 90), D(0, 7), C(0, 500, 90)},
                 {{0, 7, B(7, 500, false, 90, false)}}},
        DealCase{"AGivenUpGameMayHoldTheBestScore",
                 {D(0, 7), C(0, 500, 90), DR(0, 7), G(0, 900)},
                 {{0, 7, B(7, 900, true, 90, false)}}},
        DealCase{"TheFirstClearBringsTheTime",
                 {D(0, 7), G(0, 900), DR(0, 7), C(0, 200, 50)},
                 {{0, 7, B(7, 900, false, 50, true)}}},
        DealCase{"NegativeScores", {D(0, 7), G(0, -300), DR(0, 7), G(0, -500)}, {{0, 7, B(7, -300, false, {}, false)}}},
        DealCase{"SizesKeepTheirOwnDeals",
                 {D(0, 7), C(0, 500, 90), D(2, 7), C(2, 800, 40), D(1, 9), G(1, 5)},
                 {{0, 7, B(7, 500, false, 90, false)},
                  {2, 7, B(7, 800, false, 40, false)},
                  {1, 7, {}},
                  {1, 9, B(9, 5, false, {}, false)},
                  {0, 9, {}}}},
        // A game dealt over, or one ending for another size, ended with no known result.
        DealCase{"ADealtOverGameCountsForNoBest",
                 {D(0, 7), D(0, 8), C(0, 500, 90)},
                 {{0, 7, {}}, {0, 8, B(8, 500, false, 90, false)}}},
        DealCase{"EventsForAnotherSizeKeepNothing", {D(0, 7), G(1, 500), C(2, 5, 5)}, {{0, 7, {}}, {1, 7, {}}, {2, 7, {}}}},
        DealCase{"AStartWithoutItsDealKeepsNothing", {S(0), C(0, 500, 90)}, {{0, 0, {}}}},
        DealCase{"ResetForgetsTheDeals", {D(0, 7), C(0, 500, 90), D(0, 8), R(), C(0, 1, 1)}, {{0, 7, {}}, {0, 8, {}}}},
        DealCase{"HighestNumber",
                 {D(2, 4294967295u), C(2, 2147483647, 0)},
                 {{2, 4294967295u, B(4294967295u, 2147483647, false, 0, false)}}}),
    [](const ::testing::TestParamInfo<DealCase>& info) { return std::string(info.param.name); });

// Plays one game on each of the deals, given up with the deal's number as its score.
void giveUpEach(Statistics& stats, int size, std::uint32_t from, std::uint32_t to)
{
    // The range is half open, so calls can follow one another with the end of one as the start of
    // the next. As the number is also the score, each kept entry can be recognised by its points;
    // numbers must fit in an int for the cast.
    for (std::uint32_t n = from; n < to; ++n) {
        stats.gameStarted(size, DealPlayed{n, false, std::nullopt});
        stats.gaveUp(size, static_cast<int>(n));
    }
}

// With cap deals kept, numbers 0 to cap-1 fill the list. Replaying 0 moves it to the end, then cap
// and cap+1 push out the two oldest, 1 and 2. What remains is 3 to cap-1, then 0, cap and cap+1.
// Order therefore follows the last play, not the first play or the number.
TEST(DealBestsKept, TheMostRecentlyPlayedDealsOfEachSize)
{
    const std::size_t cap = Statistics::kDealsKept;
    Statistics stats;
    // A deal of another size is put in before size 0 is filled. If the limit were shared by the
    // sizes, this oldest entry would be the first to go, and the last check would fail.
    stats.gameStarted(1, DealPlayed{0, false, std::nullopt});
    stats.boardCleared(1, 10, 10);
    giveUpEach(stats, 0, 0, cap);
    EXPECT_EQ(stats.deals(0).size(), cap);
    // Deal 0 is played again: it becomes the most recent, and deal 1 is now the oldest.
    stats.gameStarted(0, DealPlayed{0, true, std::nullopt});
    // One point and 5 seconds are enough to improve deal 0, which had been given up with a score
    // of 0 and no time. Both bests therefore carry the replay mark, which the check of its entry
    // below expects.
    stats.boardCleared(0, 1, 5);
    giveUpEach(stats, 0, cap, cap + 2);

    const std::vector<DealBest>& kept = stats.deals(0);
    ASSERT_EQ(kept.size(), cap);
    EXPECT_EQ(stats.bestOf(0, 1), std::nullopt);
    EXPECT_EQ(stats.bestOf(0, 2), std::nullopt);
    EXPECT_EQ(kept.front().number, 3u);
    // The deals 3 to cap-1 are cap-3 entries and take the indexes 0 to cap-4, so the replayed deal
    // 0 comes right after them. Its bests moved along with it and were merged, not started anew.
    EXPECT_EQ(kept[cap - 3], B(0, 1, true, 5, true));
    EXPECT_EQ(kept.back(), B(static_cast<std::uint32_t>(cap + 1), static_cast<int>(cap + 1), false, {}, false));
    // Another size's deals are not pushed out.
    EXPECT_EQ(stats.bestOf(1, 0), B(0, 10, false, 10, false));
}

// What the records show of a deal number at each size: the games the program dealt it for
// stand above games dealt again by the number, and only ended games count.
struct SeenCase {
    const char* name;
    std::vector<Event> events;
    // Each script is judged for one fixed number, 7, so AnotherNumber can play deal 8 and still
    // expect Never everywhere.
    std::array<DealSeen, 3> seen;   // of deal 7, small to large
};

class DealSeenAt : public ::testing::TestWithParam<SeenCase> {};

// All sizes are asked about the same number, since a number played at one size says nothing about
// the others.
TEST_P(DealSeenAt, EachSize)
{
    const Statistics stats = after(GetParam().events);
    for (int size = 0; size < 3; ++size)
        EXPECT_EQ(stats.dealSeen(size, 7), GetParam().seen[static_cast<std::size_t>(size)]) << "size " << size;
}

constexpr DealSeen kNever = DealSeen::Never, kReplayed = DealSeen::Replayed, kDealt = DealSeen::Dealt;

// A game counts once it has ended, so StillRunning gives Never at each size. A game started with D
// gives Dealt however it ended; one started with DR gives Replayed unless a D game of the same
// size is known too. The last case shows why the bests are not enough: after the replay both the
// 900 points and the 50 seconds are marked as replayed, and only the history knows of the first
// game.
INSTANTIATE_TEST_SUITE_P(
    Deals, DealSeenAt,
    ::testing::Values(SeenCase{"NoGame", {}, {kNever, kNever, kNever}},
                      SeenCase{"AnotherNumber", {D(0, 8), G(0, 10)}, {kNever, kNever, kNever}},
                      SeenCase{"StillRunning", {D(2, 7)}, {kNever, kNever, kNever}},
                      SeenCase{"DealtAndGivenUp", {D(0, 7), G(0, 10)}, {kDealt, kNever, kNever}},
                      SeenCase{"DealtAndCleared", {D(2, 7), C(2, 500, 90)}, {kNever, kNever, kDealt}},
                      SeenCase{"OnlyDealtAgain", {DR(1, 7), C(1, 500, 90)}, {kNever, kReplayed, kNever}},
                      SeenCase{"DealtAgainAtAnotherSize",
                               {D(0, 7), G(0, 10), DR(1, 7), G(1, 900)},
                               {kDealt, kReplayed, kNever}},
                      // The bests all reached on replays: the history still holds the first game.
                      SeenCase{"BetterReplaysLeaveTheFirstGameSeen",
                               {D(0, 7), G(0, 10), DR(0, 7), C(0, 900, 50)},
                               {kDealt, kNever, kNever}}),
    [](const ::testing::TestParamInfo<SeenCase>& info) { return std::string(info.param.name); });

// A file from before the history was kept has the deals' bests only: their replay marks tell.
TEST(DealSeenAt, AFileWithoutHistoryTellsByTheBestsReplayMarks)
{
    // The counts must allow the list: three deals need at least three games, and two deals with a
    // time need at least two clears. Without them the reader would refuse the file before dealSeen
    // could be asked.
    const std::optional<Statistics> stats = Statistics::fromKeyValues(
        {{"Games1", "3"}, {"Cleared1", "2"}, {"BestPoints1", "500"}, {"BestSeconds1", "90"},
         {"Deals1", "7:300:0:-1:0,8:500:1:90:1,9:500:1:90:0"}});
    ASSERT_TRUE(stats);
    // Deal 7 has unmarked points and no time (-1), so a game that was not a replay set the score.
    // Deal 8 has both marks set and nothing else to show an earlier game. One unmarked best is
    // enough for Dealt.
    EXPECT_EQ(stats->dealSeen(0, 7), kDealt);
    EXPECT_EQ(stats->dealSeen(0, 8), kReplayed);
    EXPECT_EQ(stats->dealSeen(0, 9), kDealt);   // the time was reached by a game not replayed
    EXPECT_EQ(stats->dealSeen(1, 7), kNever);
}

// Each best carries its own mark in the text, so all combinations are tried: none, both, the time
// only, and the points only. A missing time is shown as a dash, and no mark follows it.
TEST(DealBestsText, TheReplayDialogsLine)
{
    EXPECT_EQ(Statistics::dealBestText(std::nullopt), "この配置の記録はまだありません");
    EXPECT_EQ(Statistics::dealBestText(B(7, 12345, false, 321, false)), "この配置の最高得点：12345 点　最短時間：321 秒");
    EXPECT_EQ(Statistics::dealBestText(B(7, 12345, true, 321, true)),
              "この配置の最高得点：12345 点 (再挑戦)　最短時間：321 秒 (再挑戦)");
    EXPECT_EQ(Statistics::dealBestText(B(7, -40, false, 9, true)), "この配置の最高得点：-40 点　最短時間：9 秒 (再挑戦)");
    EXPECT_EQ(Statistics::dealBestText(B(7, 300, true, {}, false)), "この配置の最高得点：300 点 (再挑戦)　最短時間：-");
}

// ---- Texts of the window ----

TEST(StatisticsTexts, RowsShowEachSizesFigures)
{
    // Size 1 is never played, so its column shows the empty forms: counts as 0, but bests and the
    // average as a dash. The two stuck games of size 0 give (50 + 47) / 2 = 48.5, while the large
    // board has a clear but no stuck game and so no average.
    const Statistics stats =
        after({S(0), C(0, 52000, 345), S(0), K(0, 50), G(0), S(0), K(0, 47), G(0), S(2), C(2, 81000, 1200)});
    EXPECT_EQ(Statistics::sizeHeaders(), (std::array<std::string, 3>{"小", "中", "大"}));

    const std::vector<StatisticsRow> rows = stats.rows();
    // The row count is asserted because the loop below uses the same index for the expected rows,
    // and a longer result would read past their end.
    ASSERT_EQ(rows.size(), 6u);
    // The order of these rows is part of the check, as label and cells are compared index by
    // index. The units belong to the cells with a value, not to the labels.
    const std::vector<std::pair<std::string, std::array<std::string, 3>>> expected = {
        {"ゲーム数", {"3", "0", "1"}},
        {"クリア数", {"1", "0", "1"}},
        {"最高得点", {"52000 点", "-", "81000 点"}},
        {"最短時間", {"345 秒", "-", "1200 秒"}},
        {"手詰まり平均クリア率", {"48.5 %", "-", "-"}},
        {"最長連続クリア", {"1", "0", "1"}},
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].label, expected[r].first);
        EXPECT_EQ(rows[r].cells, expected[r].second) << rows[r].label;
    }
}

// A sum and a count instead of a finished average: the rounding has to be decided from the exact
// fraction, and a count of zero has to be tested as well.
struct AverageCase {
    std::int64_t sum;
    int count;
    const char* text;
};

class AverageText : public ::testing::TestWithParam<AverageCase> {};

TEST_P(AverageText, OneDecimalOrWhole)
{
    EXPECT_EQ(Statistics::averageText(GetParam().sum, GetParam().count), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Averages, AverageText,
                         ::testing::Values(AverageCase{101, 2, "50.5"}, AverageCase{100, 2, "50"},
                                           AverageCase{0, 1, "0"}, AverageCase{100, 1, "100"},
                                           AverageCase{1, 3, "0.3"}, AverageCase{2, 3, "0.7"},
                                           AverageCase{199, 2, "99.5"}, AverageCase{299, 3, "99.7"},
                                           // halves of a tenth go to the even neighbour
                                           AverageCase{1, 4, "0.2"}, AverageCase{3, 4, "0.8"},
                                           AverageCase{399, 4, "99.8"}, AverageCase{0, 0, "-"}));

// ---- Stored form ----

Values stored(const Statistics& stats)
{
    // The map is what fromKeyValues takes and allows a lookup by key, but it sorts the keys. A
    // test of the order in which they are written has to use the pairs of toKeyValues itself.
    Values values;
    for (const auto& [key, value] : stats.toKeyValues())
        values[key] = value;
    return values;
}

TEST(StatisticsStore, EveryKeyIsWrittenAsDecimalIntegers)
{
    // The script reaches the unusual forms in one go: the highest deal number, a negative best, a
    // deal that was only given up, and a last game still running. All of it is at size 1, so the
    // keys end in 2 and those ending in 1 stay at their defaults.
    const Statistics stats = after({D(1, 4294967295u), C(1, -40, 12), DR(1, 5), G(1, 300), S(1)});
    const auto pairs = stats.toKeyValues();
    std::vector<std::string> keys;
    for (const auto& [key, value] : pairs) {
        keys.push_back(key);
        // These keys hold lists with colons and commas, and are empty when there is nothing to
        // list, so the digit test does not fit them. Their names are still collected for the
        // comparison with keys().
        if (key.starts_with("Deals") || key.starts_with("History") || key.starts_with("Days"))
            continue;
        EXPECT_FALSE(value.empty()) << key;
        EXPECT_EQ(value.find_first_not_of("-0123456789"), std::string::npos) << key << "=" << value;
    }
    // Compares order as well as content: a key that is written but not listed, listed but not
    // written, or in another place fails here.
    EXPECT_EQ(keys, Statistics::keys());
    EXPECT_EQ(stored(stats).at("BestPoints2"), "-40");
    // The running size is stored plus one, so size 1 gives 2. That leaves 0 free for no game,
    // which is also what a missing key reads as.
    EXPECT_EQ(stored(stats).at("Playing"), "2");
    EXPECT_EQ(stored(Statistics{}).at("Playing"), "0");
    // The deals oldest first: number, points, replay, seconds (-1 before a clear), replay.
    EXPECT_EQ(stored(stats).at("Deals2"), "4294967295:-40:0:12:0,5:300:1:-1:0");
    EXPECT_EQ(stored(stats).at("Deals1"), "");
}

TEST(StatisticsStore, RoundTripKeepsEveryFigure)
{
    // Size 0 ends with a run of 1 below a longest run of 2, size 1 has a stuck game dealt over and
    // then a clear, and size 2 has a give-up only. Figures that differ like this reveal two keys
    // mixed up in writing or reading.
    const Statistics stats = after({S(0), C(0, 52000, 345), S(0), C(0, 61000, 400), S(0), K(0, 47), G(0), S(0),
                                    C(0, 100, 999), S(1), K(1, 33), S(1), C(1, 7, 77), S(2), G(2)});
    const std::optional<Statistics> back = Statistics::fromKeyValues(stored(stats));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, stats);
    // The comparison above already covers the whole object; going size by size makes a failure
    // print the figures that differ.
    for (int size = 0; size < 3; ++size)
        EXPECT_EQ(back->of(size), stats.of(size));
}

TEST(StatisticsStore, RoundTripKeepsEveryDealInOrder)
{
    // Covers the limits of the list's format: number 0, the highest number, negative points, the
    // highest points, and a time of 0 seconds, which must not come back as no time. Deal 7 mixes a
    // replayed score of 900 with a time of 90 that was not replayed, so its two marks must be
    // stored apart.
    Statistics stats = after({D(0, 7), C(0, 500, 90), DR(0, 7), G(0, 900), D(0, 0), G(0, -30), DR(2, 4294967295u),
                              C(2, 2147483647, 0), D(1, 3), K(1, 20), G(1, 0)});
    // Fills size 1 to its limit with new numbers, which also pushes deal 3 out. A full list must
    // be accepted on reading, while one entry more is refused, so this checks that writer and
    // reader use the same limit.
    giveUpEach(stats, 1, 100, 100 + Statistics::kDealsKept);
    const std::optional<Statistics> back = Statistics::fromKeyValues(stored(stats));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, stats);
    for (int size = 0; size < 3; ++size)
        EXPECT_EQ(back->deals(size), stats.deals(size)) << "size " << size;
    EXPECT_EQ(back->deals(1).size(), Statistics::kDealsKept);
    EXPECT_EQ(back->bestOf(0, 7), B(7, 900, true, 90, false));
}

TEST(StatisticsStore, AGameRunningWhenStoredIsFollowedStill)
{
    // The program ended during the third game: it is still the game played, run and all.
    const Statistics stats = after({S(1), C(1, 10, 5), S(1), C(1, 20, 4), S(1), K(1, 60)});
    const std::optional<Statistics> back = Statistics::fromKeyValues(stored(stats));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->playingSize(), 1);
    // The third game is already in started but not in cleared, and its stuck board is counted too.
    // The run is still 2, because being stuck or stored does not end a game.
    EXPECT_EQ(back->of(1), F(3, 2, 20, 4, 1, 60, 2, 2));

    // Continued from its kept file and cleared: the run goes on.
    Statistics continued = *back;
    // Continuing must not count the game again, since it was counted at its deal: started stays 3
    // while the clear brings the run from 2 to 3. Both this branch and the next work on copies, so
    // each begins from the same state as read.
    continued.gameContinued(1, DealPlayed{77, false, std::nullopt}, true);
    continued.boardCleared(1, 30, 3);
    EXPECT_EQ(continued.of(1).run, 3);
    EXPECT_EQ(continued.of(1).started, 3);

    // Left for a new game instead: it was never cleared, and the run ends.
    Statistics left = *back;
    // Starting over a game that was only read from storage is treated as over one played in this
    // session: the old game ends without a clear, which takes the run to 0, and the new one makes
    // started 4.
    left.gameStarted(1);
    EXPECT_EQ(left.of(1).run, 0);
    EXPECT_EQ(left.of(1).started, 4);
}

TEST(StatisticsStore, MissingKeysReadAsZero)
{
    // No keys at all is a valid state and equals new statistics, as for a player without a stored
    // file. An empty optional would not compare equal, so a refusal fails here.
    EXPECT_EQ(Statistics::fromKeyValues({}), Statistics{});
    // A file from before the deals were kept reads with no deals.
    const std::optional<Statistics> some =
        Statistics::fromKeyValues({{"Games3", "4"}, {"Cleared3", "1"}, {"BestPoints3", "9"}, {"Unknown", "x"}});
    ASSERT_TRUE(some);
    // The key that is not known is passed over even though its value is no number, so it does not
    // spoil the rest. The best time that was not stored stays 0 beside a clear, and the reader
    // accepts that.
    EXPECT_EQ(some->of(2), F(4, 1, 9, 0, 0, 0, 0, 0));
    for (int size = 0; size < 3; ++size) {
        EXPECT_TRUE(some->deals(size).empty());
        // ... and one from before the history and the days' deals with neither.
        EXPECT_TRUE(some->history(size).empty());
        EXPECT_TRUE(some->days(size).empty());
    }
}

// The values need only the keys that matter to the case, as missing ones read as zero. A refused
// case should break one rule only, otherwise it would still pass if that rule were lost.
struct StoredCase {
    const char* name;
    Values values;
    bool accepted;
};

class StoredValues : public ::testing::TestWithParam<StoredCase> {};

// Only acceptance is checked, for the whole set of values: one bad entry refuses everything. What
// accepted values turn into is left to the round trip tests.
TEST_P(StoredValues, OnlyPlainConsistentIntegersAreRead)
{
    EXPECT_EQ(Statistics::fromKeyValues(GetParam().values).has_value(), GetParam().accepted);
}

// One cleared game of the small board, so that bests may be set.
Values oneClear(Values more)
{
    // The given keys are written over these defaults, not just added. That is how dealsOf raises
    // Games1 to 3, and how a case can set LongestRun1 to 0 to contradict the run of 1.
    Values v = {{"Games1", "1"}, {"Cleared1", "1"}, {"Run1", "1"}, {"LongestRun1", "1"}};
    for (auto& [key, value] : more)
        v[key] = value;
    return v;
}

// Three games of the small board, one cleared, and its list of deals.
Values dealsOf(std::string list) { return oneClear({{"Games1", "3"}, {"Deals1", std::move(list)}}); }

// As many deals as are kept, plus extra.
std::string manyDeals(std::size_t extra)
{
    // Every entry is a different number without a time, so the list needs no clears and breaks no
    // other rule. Its cases set Games1 to 5000, so that a refusal comes from the length and not
    // from having fewer games than deals.
    std::string list;
    for (std::size_t n = 0; n < Statistics::kDealsKept + extra; ++n)
        list += (n ? "," : "") + std::to_string(n) + ":0:0:-1:0";
    return list;
}

// Three games of the small board, one cleared, and its history.
Values historyOf(std::string list) { return oneClear({{"Games1", "3"}, {"History1", std::move(list)}}); }

// As many games as are kept in the history, plus extra.
Values manyGames(std::size_t extra)
{
    // The fields are date, points, seconds, how the game ended, replay and deal. The end is 1,
    // given up, so no clears are needed to match. All games share one date, which is allowed: the
    // order within a day is the order in the list.
    std::string list;
    for (std::size_t n = 0; n < Statistics::kHistoryKept + extra; ++n)
        list += std::string(n ? "," : "") + "20270101:" + std::to_string(n) + ":10:1:0:" + std::to_string(n);
    return {{"Games1", "5000"}, {"History1", list}};
}

// Two games of the small board, one cleared, the days' deals and their run.
Values daysOf(std::string list, std::string run)
{
    return oneClear({{"Games1", "2"}, {"Days1", std::move(list)}, {"DayRun1", std::move(run)}});
}

// As many days as are kept, one after the other or with one gap, and their run.
Values manyDays(bool inARow, std::string run)
{
    // Walks back from 1 January 2030 and puts each day in front, so the list ends up oldest first
    // as the reader requires. The first entry made is the last in the list and therefore gets no
    // comma.
    std::string list;
    CivilDate day{2030, 1, 1};
    for (std::size_t n = 0; n < Statistics::kDaysKept; ++n) {
        list = dateKey(day) + ":0:-1" + (n ? "," : "") + list;
        // With a gap, one day is skipped after the eleventh entry: n = 10 is 22 December 2029, and
        // the next entry is the 20th. The newest days in a row are then just 11.
        day = dayBefore(n == 10 && !inARow ? dayBefore(day) : day);
    }
    // A run of 1000 is longer than the list, which is possible only when the listed days have no
    // gap and the earlier ones have dropped off. With the gap the list itself proves a run of 11,
    // and the stored 1000 contradicts it.
    return {{"Games1", "5000"}, {"Days1", list}, {"DayRun1", std::move(run)}};
}

// Refusals come from three kinds of rule: the form of a number, its range, and agreement between
// figures. DealsMoreThanGames lists four deals for three games, and DealTimesMoreThanClears has
// two times for one clear. Leading zeros are fine in a plain count, but a list entry padded beyond
// any length the program writes is refused. For the days, 29 December and 1 January leave a gap,
// so the run must be 1 and a stored 2 is refused.
INSTANTIATE_TEST_SUITE_P(
    Stored, StoredValues,
    ::testing::Values(StoredCase{"LeadingZeros", {{"Games1", "007"}}, true},
                      StoredCase{"NegativeBestPoints", oneClear({{"BestPoints1", "-300"}}), true},
                      StoredCase{"LowestBestPoints", oneClear({{"BestPoints1", "-2147483648"}}), true},
                      StoredCase{"PlayingLarge", {{"Games3", "1"}, {"Playing", "3"}}, true},
                      StoredCase{"Letters", {{"Games1", "abc"}}, false},
                      StoredCase{"Empty", {{"Games2", ""}}, false},
                      StoredCase{"TrailingText", {{"Games1", "12abc"}}, false},
                      StoredCase{"InnerBlank", {{"Games1", "1 2"}}, false},
                      StoredCase{"PlusSign", {{"Games1", "+3"}}, false},
                      StoredCase{"Decimal", {{"Games1", "1.5"}}, false},
                      StoredCase{"Hex", {{"Games1", "0x10"}}, false},
                      StoredCase{"Exponent", {{"Games1", "1e3"}}, false},
                      StoredCase{"LoneMinus", {{"Games1", "-"}}, false},
                      StoredCase{"NegativeCount", {{"Games1", "-1"}}, false},
                      StoredCase{"NegativeTime", oneClear({{"BestTime1", "-5"}}), false},
                      StoredCase{"CountPastInt", {{"Games1", "2147483648"}}, false},
                      StoredCase{"PointsPastInt", oneClear({{"BestPoints1", "-2147483649"}}), false},
                      StoredCase{"Past64Bits", {{"Games1", "99999999999999999999999"}}, false},
                      StoredCase{"PlayingOutOfRange", {{"Playing", "4"}}, false},
                      StoredCase{"PlayingNegative", {{"Playing", "-1"}}, false},
                      StoredCase{"MoreClearsThanGames", {{"Games1", "2"}, {"Cleared1", "3"}}, false},
                      StoredCase{"MoreStuckThanGames", {{"Games2", "1"}, {"Stuck2", "2"}}, false},
                      StoredCase{"RateSumPastHundredEach",
                                 {{"Games1", "1"}, {"Stuck1", "1"}, {"StuckRateSum1", "101"}},
                                 false},
                      StoredCase{"RunLongerThanLongest", oneClear({{"Run1", "1"}, {"LongestRun1", "0"}}), false},
                      StoredCase{"LongestLongerThanClears", oneClear({{"LongestRun1", "2"}}), false},
                      StoredCase{"BestWithoutAClear", {{"Games3", "5"}, {"BestPoints3", "100"}}, false},
                      StoredCase{"TimeWithoutAClear", {{"Games3", "5"}, {"BestTime3", "100"}}, false},
                      StoredCase{"DealsNone", dealsOf(""), true},
                      StoredCase{"DealsTwo", dealsOf("7:500:0:90:1,4294967295:-2147483648:1:-1:0"), true},
                      StoredCase{"DealsAsManyAsKept",
                                 {{"Games1", "5000"}, {"Deals1", manyDeals(0)}},
                                 true},
                      StoredCase{"DealsMoreThanKept", {{"Games1", "5000"}, {"Deals1", manyDeals(1)}}, false},
                      StoredCase{"DealLetters", dealsOf("7:5O0:0:90:0"), false},
                      StoredCase{"DealFieldEmpty", dealsOf("7::0:90:0"), false},
                      StoredCase{"DealFieldsTooFew", dealsOf("7:500:0:90"), false},
                      StoredCase{"DealFieldsTooMany", dealsOf("7:500:0:90:0:1"), false},
                      StoredCase{"DealBlank", dealsOf("7:500:0:90:0, 8:1:0:-1:0"), false},
                      StoredCase{"DealTrailingComma", dealsOf("7:500:0:90:0,"), false},
                      StoredCase{"DealNumberPast32Bits", dealsOf("4294967296:500:0:90:0"), false},
                      StoredCase{"DealNegativeNumber", dealsOf("-1:500:0:90:0"), false},
                      StoredCase{"DealPointsPastInt", dealsOf("7:2147483648:0:90:0"), false},
                      StoredCase{"DealMarkNotAFlag", dealsOf("7:500:2:90:0"), false},
                      StoredCase{"DealSecondsBelowNone", dealsOf("7:500:0:-2:0"), false},
                      StoredCase{"DealMarkWithoutATime", dealsOf("7:500:0:-1:1"), false},
                      StoredCase{"DealLongerThanOurs", dealsOf("7:500:0:00000000000000000000000000090:0"), false},
                      StoredCase{"DealTwice", dealsOf("7:500:0:90:0,7:400:0:-1:0"), false},
                      StoredCase{"DealsMoreThanGames", dealsOf("1:0:0:-1:0,2:0:0:-1:0,3:0:0:-1:0,4:0:0:-1:0"), false},
                      StoredCase{"DealTimesMoreThanClears", dealsOf("1:0:0:5:0,2:0:0:6:0"), false},
                      StoredCase{"HistoryNone", historyOf(""), true},
                      StoredCase{"HistoryThree", historyOf("20261231:500:90:0:0:7,20270101:-30:12:1:1:0,"
                                                           "20270101:40:5:2:0:4294967295"), true},
                      StoredCase{"HistoryAsManyAsKept", manyGames(0), true},
                      StoredCase{"HistoryMoreThanKept", manyGames(1), false},
                      StoredCase{"HistoryNoSuchDay", historyOf("20270229:500:90:1:0:7"), false},
                      StoredCase{"HistoryDateShort", historyOf("2027011:500:90:1:0:7"), false},
                      StoredCase{"HistoryEndUnknown", historyOf("20270101:500:90:3:0:7"), false},
                      StoredCase{"HistoryNegativeSeconds", historyOf("20270101:500:-1:1:0:7"), false},
                      StoredCase{"HistoryReplayNotAFlag", historyOf("20270101:500:90:1:2:7"), false},
                      StoredCase{"HistoryDealPast32Bits", historyOf("20270101:500:90:1:0:4294967296"), false},
                      StoredCase{"HistoryFieldsTooFew", historyOf("20270101:500:90:1:0"), false},
                      StoredCase{"HistoryFieldEmpty", historyOf("20270101::90:1:0:7"), false},
                      StoredCase{"HistoryLongerThanOurs", historyOf("20270101:500:" + std::string(40, '0') + "90:1:0:7"),
                                 false},
                      StoredCase{"HistoryTrailingComma", historyOf("20270101:500:90:1:0:7,"), false},
                      StoredCase{"HistoryMoreThanGames",
                                 historyOf("20270101:1:1:1:0:1,20270101:1:1:1:0:1,20270101:1:1:1:0:1,"
                                           "20270101:1:1:1:0:1"),
                                 false},
                      StoredCase{"HistoryMoreClearedThanClears",
                                 historyOf("20270101:1:1:0:0:1,20270101:1:1:0:0:1"), false},
                      StoredCase{"DaysInARow", daysOf("20261231:500:90,20270101:7:-1", "2"), true},
                      StoredCase{"DaysWithAGap", daysOf("20261229:500:90,20270101:7:-1", "1"), true},
                      StoredCase{"DaysRunNotTheirs", daysOf("20261229:500:90,20270101:7:-1", "2"), false},
                      StoredCase{"DaysRunMissing", daysOf("20270101:7:-1", "0"), false},
                      StoredCase{"DaysRunWithoutDays", daysOf("", "3"), false},
                      StoredCase{"DaysOutOfOrder", daysOf("20270101:7:-1,20261231:500:90", "1"), false},
                      StoredCase{"DaysTwice", daysOf("20270101:7:-1,20270101:8:-1", "1"), false},
                      StoredCase{"DaysTimesMoreThanClears", daysOf("20261231:5:90,20270101:7:80", "2"), false},
                      StoredCase{"DaysBadDate", daysOf("20261232:500:90", "1"), false},
                      StoredCase{"DaysFieldsTooMany", daysOf("20261231:500:90:0", "1"), false},
                      StoredCase{"DaysRunPastTheKeptOnlyWhenAllInARow", manyDays(true, "1000"), true},
                      StoredCase{"DaysRunPastTheKeptWithAGap", manyDays(false, "1000"), false}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

// The games of each size as they ended, with the local date each ended on.
TEST(GameHistory, KeepsEachGameThatEndedWithHowItEnded)
{
    // Two dates across the end of a year, so a mistake in the stored date would show in year,
    // month and day together.
    const CivilDate dec31{2026, 12, 31}, jan1{2027, 1, 1};
    Statistics stats;
    stats.gameStarted(0, DealPlayed{7, false, std::nullopt});
    stats.boardCleared(0, 500, 90, dec31);
    stats.gameStarted(0, DealPlayed{7, true, std::nullopt});
    // The game is later given up, yet its record says Stuck: having been stuck decides how the end
    // is recorded, even though gaveUp is the call that ends it. The next game, given up without
    // this, is recorded as GaveUp.
    stats.boardStuck(0, 40);
    stats.gaveUp(0, 300, 45, jan1);
    stats.gameStarted(0, DealPlayed{9, false, std::nullopt});
    stats.gaveUp(0, -20, 5, jan1);
    // Left for a new deal after it was found stuck, and left without.
    stats.gameStarted(0, DealPlayed{11, false, std::nullopt});
    stats.boardStuck(0, 10);
    // gameLeft takes no size; it ends whichever game is followed, as the later call for the size 2
    // game shows. The points and seconds go into the history, but unlike a give-up they do not
    // become a best of the deal.
    stats.gameLeft(70, 8, jan1);
    stats.gameStarted(2, DealPlayed{12, true, std::nullopt});
    stats.gameLeft(0, 1, jan1);
    // Events of no running game, of another size, or with no date go nowhere.
    stats.gaveUp(0, 1, 1, jan1);
    stats.gameLeft(1, 1, jan1);
    stats.gameStarted(1, DealPlayed{13, false, std::nullopt});
    stats.boardCleared(0, 1, 1, jan1);
    // The size is right here, and only the date is at fault, as February 2027 has 28 days. The
    // line before has a valid date but the wrong size. Together they show that each reason alone
    // keeps a game out of the history.
    stats.boardCleared(1, 1, 1, CivilDate{2027, 2, 30});

    // Oldest first, in the order the games ended. The five ignored or misdirected calls above must
    // leave no trace among these.
    const std::vector<GameRecord> small{{dec31, 500, 90, GameEnd::Cleared, false, 7},
                                        {jan1, 300, 45, GameEnd::Stuck, true, 7},
                                        {jan1, -20, 5, GameEnd::GaveUp, false, 9},
                                        {jan1, 70, 8, GameEnd::Stuck, false, 11}};
    EXPECT_EQ(stats.history(0), small);
    EXPECT_TRUE(stats.history(1).empty());
    EXPECT_EQ(stats.history(2), (std::vector<GameRecord>{{jan1, 0, 1, GameEnd::GaveUp, true, 12}}));
    // A game left for another deal is no best of its deal.
    EXPECT_FALSE(stats.bestOf(0, 11));

    const auto values = stored(stats);
    // Shows how the end is written: 0 for cleared, 1 for given up and 2 for stuck, followed by the
    // replay flag. These numbers are in stored files, so changing their meaning would misread
    // games already kept.
    EXPECT_EQ(values.at("History1"),
              "20261231:500:90:0:0:7,20270101:300:45:2:1:7,20270101:-20:5:1:0:9,20270101:70:8:2:0:11");
    const std::optional<Statistics> back = Statistics::fromKeyValues(values);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->history(0), small);
    EXPECT_EQ(*back, stats);
}

TEST(GameHistory, KeepsTheMostRecentGamesOfEachSizeOnly)
{
    Statistics stats;
    // Twenty-five games too many: deals 0 to 24 have to go, so the first one kept is deal 25 and
    // the last is games - 1.
    const int games = static_cast<int>(Statistics::kHistoryKept) + 25;
    for (int n = 0; n < games; ++n) {
        stats.gameStarted(1, DealPlayed{static_cast<std::uint32_t>(n), false, std::nullopt});
        // The date is the same for all games, so which of them is oldest can be told only by the
        // order of arrival.
        stats.gaveUp(1, n, n, CivilDate{2026, 12, 14});
    }
    const std::vector<GameRecord>& kept = stats.history(1);
    ASSERT_EQ(kept.size(), Statistics::kHistoryKept);
    EXPECT_EQ(kept.front().deal, 25u);
    EXPECT_EQ(kept.back().deal, static_cast<std::uint32_t>(games - 1));
    const std::optional<Statistics> back = Statistics::fromKeyValues(stored(stats));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->history(1), kept);
}

// The games of the day's deals of one size: the date each game's deal belongs to, cleared
// (with points and seconds) or not (points only).
struct DayGame {
    // Serves both as the day the deal belongs to and as the date the game ended on, so these tests
    // do not cover a deal finished on a later day.
    CivilDate day;
    int points;
    // Empty means the game was given up. It still counts as having played that day.
    std::optional<int> seconds;
};

struct DayCase {
    const char* name;
    std::vector<DayGame> games;
    CivilDate today;
    // The expected run as seen from today, which need not be a day that was played.
    int run;
};

class DayRuns : public ::testing::TestWithParam<DayCase> {};

// The size defaults to 1, so the keys of these games end in 2 and size 0 stays free as the one
// that must remain empty.
Statistics playDays(const std::vector<DayGame>& games, int size = 1)
{
    Statistics stats;
    for (const DayGame& g : games) {
        // The third member ties the game to a day; the number alone would not, as
        // TheBestScoreAndTimeOfEachDaysDeal checks. The replay flag is set throughout, which shows
        // that days count whether or not a game is a replay.
        stats.gameStarted(size, DealPlayed{dailyDealNumber(g.day, size), true, g.day});
        if (g.seconds)
            stats.boardCleared(size, g.points, *g.seconds, g.day);
        else
            stats.gaveUp(size, g.points, 0, g.day);
    }
    return stats;
}

TEST_P(DayRuns, CountTheDaysInARowUpToToday)
{
    // The run is asked for with an explicit today, so the result does not depend on the clock of
    // the machine.
    const Statistics stats = playDays(GetParam().games);
    EXPECT_EQ(stats.dayRun(1, GetParam().today), GetParam().run);
    // Another size has its own days.
    EXPECT_EQ(stats.dayRun(0, GetParam().today), 0);
    // The run as stored reads back.
    const std::optional<Statistics> back = Statistics::fromKeyValues(stored(stats));
    // Also proves that the stored run agrees with the stored days, since the reader refuses a run
    // that does not match them.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dayRun(1, GetParam().today), GetParam().run);
}

// The calendar cases cross each kind of month end, and in 2028 going from 28 February straight to
// 1 March misses the 29th, leaving a run of 1. Played on 30 and 31 December, the run is 2 on 1
// January, as that day can still be played, and 0 on 2 January. In the last case the days arrive
// as 29, 31, 30, so the run cannot simply be counted up at each game: the 30th joins both
// neighbours and makes it 3.
INSTANTIATE_TEST_SUITE_P(
    Days, DayRuns,
    ::testing::Values(
        DayCase{"NoneYet", {}, {2027, 1, 1}, 0},
        DayCase{"OverTheYearsEnd", {{{2026, 12, 30}, 1, {}}, {{2026, 12, 31}, 1, {}}, {{2027, 1, 1}, 1, {}}}, {2027, 1, 1}, 3},
        DayCase{"OverTheEndOfFebruary", {{{2027, 2, 27}, 1, {}}, {{2027, 2, 28}, 1, {}}, {{2027, 3, 1}, 1, {}}}, {2027, 3, 1}, 3},
        DayCase{"OverALeapDay", {{{2028, 2, 28}, 1, {}}, {{2028, 2, 29}, 1, {}}, {{2028, 3, 1}, 1, {}}}, {2028, 3, 1}, 3},
        DayCase{"OverTheEndOfAShortMonth", {{{2027, 4, 30}, 1, {}}, {{2027, 5, 1}, 1, {}}}, {2027, 5, 1}, 2},
        DayCase{"SkippingTheLeapDayBreaksIt", {{{2028, 2, 28}, 1, {}}, {{2028, 3, 1}, 1, {}}}, {2028, 3, 1}, 1},
        DayCase{"SeveralGamesADayCountOnce", {{{2027, 1, 1}, 1, {}}, {{2027, 1, 1}, 5, 60}, {{2027, 1, 2}, 1, {}}}, {2027, 1, 2}, 2},
        DayCase{"TodayNotPlayedYetKeepsYesterdaysRun", {{{2026, 12, 30}, 1, {}}, {{2026, 12, 31}, 1, {}}}, {2027, 1, 1}, 2},
        DayCase{"ADayMissedEndsIt", {{{2026, 12, 30}, 1, {}}, {{2026, 12, 31}, 1, {}}}, {2027, 1, 2}, 0},
        DayCase{"AGapStartsAgain", {{{2026, 12, 28}, 1, {}}, {{2026, 12, 29}, 1, {}}, {{2026, 12, 31}, 1, {}}}, {2026, 12, 31}, 1},
        // The clock was put back, and the day's deal played on the day that had been missed.
        DayCase{"AMissedDayPlayedLaterClosesTheGap", {{{2026, 12, 29}, 1, {}}, {{2026, 12, 31}, 1, {}}, {{2026, 12, 30}, 1, {}}}, {2026, 12, 31}, 3}),
    [](const ::testing::TestParamInfo<DayCase>& info) { return std::string(info.param.name); });

TEST(DayRuns, GoOnPastTheDaysKept)
{
    // The days are made from the newest back, with each put at the front, because playDays plays
    // them in list order and they should be played oldest first.
    std::vector<DayGame> games;
    CivilDate day{2030, 6, 1};
    const int days = static_cast<int>(Statistics::kDaysKept) + 30;
    for (int n = 0; n < days; ++n, day = dayBefore(day))
        games.insert(games.begin(), DayGame{day, n, {}});
    const Statistics stats = playDays(games);
    // The 30 oldest days are gone from the list, yet the run below still counts them. It therefore
    // has to be kept as a number of its own and cannot be worked out from the listed days.
    EXPECT_EQ(stats.days(1).size(), Statistics::kDaysKept);
    EXPECT_EQ(stats.days(1).back().day, (CivilDate{2030, 6, 1}));
    // Asked for the day after the last game, which has not been played yet, so the run up to the
    // day before still stands.
    EXPECT_EQ(stats.dayRun(1, {2030, 6, 2}), days);
    const std::optional<Statistics> back = Statistics::fromKeyValues(stored(stats));
    ASSERT_TRUE(back);
    // The reader has to accept a run longer than its list here, which it does because the full
    // list has no gap.
    EXPECT_EQ(back->dayRun(1, {2030, 6, 2}), days);
}

TEST(DayBests, TheBestScoreAndTimeOfEachDaysDeal)
{
    const CivilDate day{2026, 12, 14};
    // No single game holds both bests of the 14th: the 300 points come from one given up without a
    // time, and the 80 seconds from the third game, which scored 250.
    Statistics stats = playDays({{day, 300, {}}, {day, 200, 95}, {day, 250, 80}, {{2026, 12, 15}, 90, {}}});
    EXPECT_EQ(stats.dayBest(1, day), (DayBest{day, 300, 80}));
    EXPECT_EQ(stats.dayBest(1, {2026, 12, 15}), (DayBest{{2026, 12, 15}, 90, std::nullopt}));
    EXPECT_FALSE(stats.dayBest(1, {2026, 12, 13}));
    EXPECT_FALSE(stats.dayBest(0, day));
    // The same form as the deals' list but without marks: date, points, and seconds with -1 for
    // none, oldest day first.
    EXPECT_EQ(stored(stats).at("Days2"), "20261214:300:80,20261215:90:-1");
    // A replay of the same number that is not dealt as the day's deal counts for no day.
    stats.gameStarted(1, DealPlayed{dailyDealNumber({2026, 12, 16}, 1), true, std::nullopt});
    // The number is the one the 16th would deal, and the 5000 points would be a clear best, so the
    // missing day in DealPlayed is the only reason nothing is kept.
    stats.gaveUp(1, 5000, 1, {2026, 12, 16});
    EXPECT_FALSE(stats.dayBest(1, {2026, 12, 16}));

    // Two games on one day make a run of 1, not 2. A fresh object is used, as stats already holds
    // the next day as well.
    EXPECT_EQ(playDays({{day, 300, {}}, {day, 250, 80}}).dailyText(1, day),
              "今日の配置：最高得点 300 点　最短時間 80 秒　連続 1 日");
    EXPECT_EQ(stats.dailyText(1, {2026, 12, 15}), "今日の配置：最高得点 90 点　最短時間 -　連続 2 日");
    // For a day without a game the text says so in place of the bests, but still shows the run of
    // 2 from the 14th and 15th, which playing today would carry on.
    EXPECT_EQ(stats.dailyText(1, {2026, 12, 16}), "今日の配置：まだ遊んでいません　連続 2 日");
    stats.reset();
    EXPECT_TRUE(stats.days(1).empty());
    // The run is stored apart from the list of days, so an empty list does not prove that it was
    // cleared too.
    EXPECT_EQ(stats.dayRun(1, {2026, 12, 15}), 0);
}

} // namespace
} // namespace tiles
