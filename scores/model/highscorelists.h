// The two tables of the current size as the game hands them to the High Score window.
#pragma once

#include <array>
#include <string>

namespace scores {

// Places 0..4 = ranks 1..5. A record holds the bytes of the file (CP932) as they were read,
// so a record the program does not change goes back to the file exactly as it came.
using Table = std::array<std::string, 5>;

// ScoreList and TimeList: kept by the main window for the whole run, empty at start, filled
// by a ranked game. While place 0 of scoreList is empty the window reads the file instead.
struct HighScoreLists {
    Table scoreList;
    Table timeList;

    bool empty() const { return scoreList[0].empty(); }
    // The menu's "High Score" view starts from the file, so it forgets what a game ranked.
    void clear()
    {
        scoreList = {};
        timeList = {};
    }
};

}  // namespace scores
