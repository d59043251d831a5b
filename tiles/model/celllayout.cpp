// Cell size, square font size and window placement for a new board.
#include "celllayout.h"

#include "sizemode.h"
#include "tilecaption.h"
#include "textnum.h"

namespace tiles {

// Works out, in twips, the cell size, the squares' font size and the window rectangle for a board.
// The height comes first, from the room left in the work area; the width follows from it, and both
// then feed the window geometry.
double cellHeightTw(double workAreaHeightTw, double frameHeightTw, double barHeightTw, int sizeMode)
{
    const double available = workAreaHeightTw - frameHeightTw - barHeightTw;
    return textnum::whole(available / dealTable(sizeMode).divisor);
}

double cellWidthTw(double cellHeightTw, double twipsPerPixelX, double twipsPerPixelY)
{
    if (twipsPerPixelY <= 0.0)
        return cellHeightTw;
    // At 15 twips per pixel down and 12 across, a height of 600 is 40 pixels, so the width is 480.
    return cellHeightTw / twipsPerPixelY * twipsPerPixelX;
}

bool useTwoCharSample(const std::vector<std::string>& pieceNames)
{
    for (const std::string& name : pieceNames) {
        if (characterCount(name) > 1)
            return true;
    }
    return false;
}

std::string fontSample(bool twoChars)
{
    return twoChars ? "鷹鷹" : "鷹";
}

int lastTriedFontSize(const std::function<double(int pt)>& sampleWidthAt, double cellWidthTw)
{
    for (int pt = 12; pt <= 40; ++pt) {
        // This is the first size that is too wide, not the last that fits; fontPointSize scales it
        // down.
        if (sampleWidthAt && sampleWidthAt(pt) > cellWidthTw)
            return pt;
    }
    return 41;
}

double fontPointSize(bool twoChars, const std::function<double(int pt)>& sampleWidthAt, double cellWidthTw)
{
    const double fitted = lastTriedFontSize(sampleWidthAt, cellWidthTw);
    // A tried size of 21 becomes 12 points for two characters and 14.7 for one.
    const double size = twoChars ? fitted * 4.0 / 7.0 : fitted * 7.0 / 10.0;
    return size < 9.0 ? 9.0 : size;
}

WindowGeometry windowGeometry(const WindowGeometryInput& in)
{
    WindowGeometry g;
    g.boardHeightTw = textnum::whole(in.side * in.cellHeightTw);
    g.top = in.workAreaTopTw;
    g.boardWidthTw = textnum::whole(in.frameWidthTw + in.side * in.cellWidthTw + 20.0);
    g.left = (in.screenWidthTw - g.boardWidthTw) / 2.0;
    if (g.left < 0.0)
        g.left = 0.0;
    g.height = in.frameHeightTw + in.scoreBarTopTw + in.scoreBarHeightTw + g.boardHeightTw + 20.0;
    g.barWidthTw = in.timeBarLeftTw + in.timeBarWidthTw + in.frameWidthTw;
    // When the bar is the wider one, left still comes from the board width, so the extra width
    // goes to the right.
    g.width = g.boardWidthTw < g.barWidthTw ? g.barWidthTw : g.boardWidthTw;
    return g;
}

} // namespace tiles
