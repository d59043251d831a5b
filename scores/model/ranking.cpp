// Ranking rules of the high-score tables.
#include "ranking.h"

#include "record.h"
#include "textnum.h"

#include <utility>

namespace scores {

// The comparison is strict, so a tie goes below the older record: 3000 points against 5000, 3000,
// 2000, 2000, 2000 takes rank 3. When nothing is beaten the records come back unchanged.
RankOutcome rankTable(Table stored, long long result, bool higherIsBetter)
{
    RankOutcome out;
    out.records = std::move(stored);
    for (int r = 0; r < 5; ++r) {
        const auto value = textnum::leadingInteger(valuePart(out.records[r]));
        // A record without a leading number cannot be beaten, though an insertion above it still
        // moves it down.
        if (!value)
            continue;
        const bool beaten = higherIsBetter ? *value < result : *value > result;
        if (!beaten)
            continue;
        // Runs from the bottom up so no record is overwritten before it has moved; the fifth drops
        // out.
        for (int k = 4; k > r; --k)
            out.records[k] = std::move(out.records[k - 1]);
        out.records[r] = std::to_string(result) + std::string(kSeparator);
        out.rank = r + 1;
        break;
    }
    return out;
}

RankResult rankResult(const Table& scoreTable, const Table& timeTable, long long score, long long seconds)
{
    return {rankTable(scoreTable, score, true), rankTable(timeTable, seconds, false)};
}

std::string rankNotice(int scoreRank, int timeRank)
{
    std::string notice;
    if (scoreRank != 0)
        notice += "     Score No." + std::to_string(scoreRank);
    if (timeRank != 0)
        notice += "     Time No." + std::to_string(timeRank);
    return notice;
}

// Adds to the end of the ranked record, so a second call would double the name; rank 0 leaves that
// table alone.
void appendName(HighScoreLists& lists, int scoreRank, int timeRank, std::string_view name)
{
    const std::string clean = cleanName(name);
    if (scoreRank >= 1 && scoreRank <= 5)
        lists.scoreList[scoreRank - 1] += clean;
    if (timeRank >= 1 && timeRank <= 5)
        lists.timeList[timeRank - 1] += clean;
}

void fillLists(HighScoreLists& lists, const RankResult& ranked)
{
    lists.scoreList = ranked.score.records;
    lists.timeList = ranked.time.records;
}

}  // namespace scores
