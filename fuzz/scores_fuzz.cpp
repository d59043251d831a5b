// Any bytes as stored high-score records and a result: ranking, names and table texts hold
// their rules.
#include "highscorelists.h"
#include "ranking.h"
#include "record.h"
#include "tabletext.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    scores::Table points, times;
    for (auto& r : points) r = in.ConsumeRandomLengthString(40);
    for (auto& r : times) r = in.ConsumeRandomLengthString(40);
    const long long score = in.ConsumeIntegral<long long>();
    const long long seconds = in.ConsumeIntegral<long long>();
    const std::string name = in.ConsumeRemainingBytesAsString();

    for (bool higher : {true, false}) {
        const scores::Table& stored = higher ? points : times;
        const scores::RankOutcome out = scores::rankTable(stored, higher ? score : seconds, higher);
        if (out.rank < 0 || out.rank > 5) std::abort();
        if (out.rank == 0) {
            if (out.records != stored) std::abort();
            continue;
        }
        // Records above the entry stay, the new one goes in, the rest move down one place.
        for (int r = 0; r < out.rank - 1; ++r)
            if (out.records[r] != stored[r]) std::abort();
        for (int r = out.rank; r < 5; ++r)
            if (out.records[r] != stored[r - 1]) std::abort();
        if (!scores::hasSeparator(out.records[out.rank - 1])) std::abort();
    }

    const scores::RankResult ranked = scores::rankResult(points, times, score, seconds);
    scores::HighScoreLists lists;
    if (ranked.entered()) {
        scores::fillLists(lists, ranked);
        scores::appendName(lists, ranked.score.rank, ranked.time.rank, name);
        // A name never splits a record over lines of the file.
        for (const auto* t : {&lists.scoreList, &lists.timeList})
            for (const std::string& r : *t)
                if (r.find('\r') != std::string::npos || r.find('\n') != std::string::npos) {
                    if (std::find(points.begin(), points.end(), r) == points.end() &&
                        std::find(times.begin(), times.end(), r) == times.end())
                        std::abort();
                }
    }
    (void)scores::tableText(true, 1, points);
    (void)scores::tableText(false, 3, times);
    (void)scores::noSixCaption(score, seconds);
    (void)scores::rankNotice(ranked.score.rank, ranked.time.rank);
    return 0;
}
