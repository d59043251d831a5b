// Ranking a cleared game in the points and time tables, and the notice naming the ranks.
#pragma once

#include "highscorelists.h"

#include <string>
#include <string_view>

namespace scores {

struct RankOutcome {
    int rank = 0;    // 1..5, 0 when the result entered no rank
    Table records;   // the table after the entry (unchanged when rank is 0)
};

// The result goes in above the first record it beats: higherIsBetter (points) beats a
// strictly lower value, otherwise (time) a strictly greater one, so a tie keeps the stored
// record above. Records without a number take no part and are never beaten; the records
// from the entry place move down and rank 5 falls out. The new record is "<result>,,".
RankOutcome rankTable(Table stored, long long result, bool higherIsBetter);

struct RankResult {
    RankOutcome score;
    RankOutcome time;
    bool entered() const { return score.rank != 0 || time.rank != 0; }
};

RankResult rankResult(const Table& scoreTable, const Table& timeTable, long long score, long long seconds);

// "     Score No.s" then "     Time No.t", each part only for a rank other than 0.
std::string rankNotice(int scoreRank, int timeRank);

// The typed name, in the file's bytes (CP932), goes after the ",," of the records that
// entered; ranks outside 1..5 are ignored. Control characters in the name become spaces
// (see cleanName). Every other record keeps its bytes.
void appendName(HighScoreLists& lists, int scoreRank, int timeRank, std::string_view name);

// Fills the lists from a ranking; the caller does so only when a rank was reached.
void fillLists(HighScoreLists& lists, const RankResult& ranked);

}  // namespace scores
