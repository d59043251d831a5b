// Ranking a cleared board: the stored tables with their defaults, then the model's ranking.
#include "clearedgame.h"

#include "highscorefile.h"
#include "ranking.h"
#include "scorekeys.h"

// The new records carry no name yet: each ends at its separator until the entry form appends the
// name and stores the tables.
ClearedGameRank rankClearedGame(IniFile& ini, const QString& path, int sizeMode, long long score,
                                long long seconds, scores::HighScoreLists& lists)
{
    const HighScoreFile file(ini, path);
    const std::string_view def = scores::kRankDefault;
    const scores::RankResult ranked =
        scores::rankResult(file.readTable(true, sizeMode, def), file.readTable(false, sizeMode, def), score, seconds);

    ClearedGameRank out;
    out.scoreRank = ranked.score.rank;
    out.timeRank = ranked.time.rank;
    // Both tables go in even when only one was entered, since a later store writes all ten records
    // from these lists.
    if (ranked.entered())
        scores::fillLists(lists, ranked);
    return out;
}
