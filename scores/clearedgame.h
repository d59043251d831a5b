// Ranking the result of a cleared board against the stored tables of its size.
#pragma once

#include "highscorelists.h"

#include <QString>

class IniFile;

struct ClearedGameRank {
    int scoreRank = 0;   // 1..5, 0 when the points table was not entered
    int timeRank = 0;    // 1..5, 0 when the time table was not entered
    bool entered() const { return scoreRank != 0 || timeRank != 0; }
};

// Reads both tables of sizeMode from the file at path (a missing record counts as
// "2000,,Velmo") and ranks score and seconds. Only when a rank was reached are the lists
// filled with the two ranked tables; otherwise they keep what they held. Nothing is written.
// The records are the file's bytes as read, whole: the ones that only move down a rank are
// stored again unchanged.
ClearedGameRank rankClearedGame(IniFile& ini, const QString& path, int sizeMode, long long score,
                                long long seconds, scores::HighScoreLists& lists);
