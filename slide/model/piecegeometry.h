// Where pieces lie and what they show, in twips: the cell rule, the cut, the pointer tracking.
#pragma once

#include "puzzleboard.h"

#include <vector>

namespace slide {

// The top-left corner of position p on a board of inner size BW × BH (the cell rule).
struct CellCorner {
    long left = 0;
    long top = 0;
};
CellCorner cellCorner(int p, int n, long BW, long BH);

// How a picture of W × H is cut for a board of inner size BW × BH: every piece picture is
// 10 twips larger than the pitch both ways, so neighbours overlap and rounding leaves no gap;
// piece i shows the source rectangle (srcX, srcY, srcW, srcH) stretched over it.
struct PieceCut {
    long left = 0, top = 0;   // the place of position i on the board
    long srcX = 0, srcY = 0;  // the corner of piece i's part of the picture
};
struct CutPlan {
    double pieceW = 0, pieceH = 0;
    long srcW = 0, srcH = 0;
    std::vector<PieceCut> cells;   // by position, 0..n*n-1
};
CutPlan cutPlan(int n, long W, long H, long BW, long BH);

// Dragging the blank: the pointer at (x, y) on the board and the blank's picture at (L, T)
// with size Wd × Ht. The blank steps to the true neighbour beyond the edge the pointer lies
// past, within the span of the other side; -1 when it stays (pointer over the blank, off a
// corner, or no neighbour that way).
int trackTarget(const PuzzleBoard& board, double x, double y, double L, double T, double Wd, double Ht);

}  // namespace slide
