// Where pieces lie and what they show, in twips: the cell rule, the cut, the pointer tracking.
#include "piecegeometry.h"

#include "textnum.h"

namespace slide {

namespace {
// Turns board positions into places in twips and in the picture. Each corner multiplies by its row
// or column before dividing by n, so rounding does not add up from cell to cell, and the cut
// applies the same rule to board and picture. Drag tracking takes the blank's rectangle from its
// caller and only names a position; it moves nothing.
long wholeOf(double v) { return static_cast<long>(textnum::whole(v)); }
}  // namespace

CellCorner cellCorner(int p, int n, long BW, long BH) {
    const int r = p / n, c = p % n;
    return {wholeOf(static_cast<double>(BW) * c / n), wholeOf(static_cast<double>(BH) * r / n)};
}

CutPlan cutPlan(int n, long W, long H, long BW, long BH) {
    CutPlan plan;
    plan.pieceW = static_cast<double>(BW) / n + 10;
    plan.pieceH = static_cast<double>(BH) / n + 10;
    plan.srcW = wholeOf(static_cast<double>(W) / n);
    plan.srcH = wholeOf(static_cast<double>(H) / n);
    plan.cells.reserve(static_cast<std::size_t>(n * n));
    for (int i = 0; i < n * n; ++i) {
        const int r = i / n, c = i % n;
        const CellCorner at = cellCorner(i, n, BW, BH);
        plan.cells.push_back({at.left, at.top, wholeOf(static_cast<double>(W) * c / n),
                              wholeOf(static_cast<double>(H) * r / n)});
    }
    return plan;
}

int trackTarget(const PuzzleBoard& board, double x, double y, double L, double T, double Wd, double Ht) {
    const int n = board.side();
    const int b = board.blankPos();
    const bool withinWidth = L < x && x < L + Wd;
    const bool withinHeight = T < y && y < T + Ht;
    if (y < T && withinWidth) return b - n >= 0 ? b - n : -1;
    if (y > T + Ht && withinWidth) return b + n <= board.lastIndex() ? b + n : -1;
    if (T <= y && y <= T + Ht && withinHeight) {
        // The remainder tests stop a step across a row end: with n = 4 and the blank at 4, b - 1
        // is 3 and 3 % 4 equals n - 1, so the answer is -1 although position 3 exists.
        if (x < L) return (b - 1 >= 0 && (b - 1) % n != n - 1) ? b - 1 : -1;
        if (x > L + Wd) return ((b + 1) % n != 0 && b + 1 <= board.lastIndex()) ? b + 1 : -1;
    }
    return -1;
}

}  // namespace slide
