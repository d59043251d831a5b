// Board sizes and the deal table: side, cell-height divisor and the fixed piece cells.
#pragma once

#include <string>
#include <vector>

namespace tiles {

enum SizeMode : int { Small = 0, Medium = 1, Large = 2 };

// A stored size outside 0..2 is read as the small board.
int normalSizeMode(int sizeMode);

int sideOf(int sizeMode);
// The UTF-8 tag that follows the window title while no game runs (" [小]" ...).
const char* sizeTag(int sizeMode);
// The board as the player names it: "11×11", "15×15", "19×19".
std::string sizeText(int sizeMode);

struct DealTable {
    int side;
    double divisor;
    std::vector<int> listA; // pieceType 1
    std::vector<int> listB; // pieceType 4
    std::vector<int> listC; // pieceType 5
};

const DealTable& dealTable(int sizeMode);

} // namespace tiles
