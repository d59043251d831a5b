// The program's folders and files: ProgDir, SharedIni, CfgIni, ScoreDat.
#pragma once

#include <QString>

struct AppPaths {
    QString progDir;    // ends in "/"
    QString sharedIni;  // ProgDir + "QelWin32.ini"
    QString cfgIni;     // the settings INI named by Config, or empty
    QString scoreDat;   // ProgDir + "Mavrin.dat"
    QString statsFile;  // the per-user data folder + "Statistics.ini"
    QString tileSave;   // the per-user data folder + "TileGame.sav": the colour-tile game in progress
    QString puzzleSave; // the per-user data folder + "Puzzle.sav": the puzzle in progress
};
