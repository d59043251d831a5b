// The colour-tile game's state held by the main window: board, palette, resources, history.
#pragma once

#include "highscorelists.h"
#include "tilesmodel.h"

#include <QImage>
#include <QString>
#include <array>
#include <string>
#include <vector>

struct TileGame {
    tiles::TileBoard board;
    tiles::ColorPalette palette;
    tiles::UndoHistory history;
    std::vector<std::string> pieceNames = std::vector<std::string>(7);
    std::array<QString, 19> soundFiles;
    // Img_Def(0..13): the piece pictures before and after use; 14 is the background.
    std::array<QImage, 15> imgDef;
    // Which piece pictures came from a file; the others are drawn from our own pictures
    // at the size of the cells of each deal.
    std::array<bool, 14> pictureFromFile{};
    bool clockStoppedByStuck = false;
    scores::HighScoreLists lists;
};
