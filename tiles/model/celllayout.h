// Cell size, square font size and window placement for a new board (all lengths in twips).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tiles {

// whole((work-area height - frame height - top-bar height) / divisor of the size)
double cellHeightTw(double workAreaHeightTw, double frameHeightTw, double barHeightTw, int sizeMode);
// Keeps the cell square on screens whose pixels are not square.
double cellWidthTw(double cellHeightTw, double twipsPerPixelX, double twipsPerPixelY);

// The sample is two wide characters when any piece name is longer than one character.
bool useTwoCharSample(const std::vector<std::string>& pieceNames);
std::string fontSample(bool twoChars);

// Tries 12..40 pt and takes the first size at which the sample is wider than the cell
// (41 when none is); then x 4/7 for the two-character sample, x 7/10 otherwise; at least 9.
double fontPointSize(bool twoChars, const std::function<double(int pt)>& sampleWidthAt, double cellWidthTw);
// The last size tried, which the window's own font keeps.
int lastTriedFontSize(const std::function<double(int pt)>& sampleWidthAt, double cellWidthTw);

struct WindowGeometryInput {
    int side = 0;
    double cellWidthTw = 0;
    double cellHeightTw = 0;
    double frameWidthTw = 0;
    double frameHeightTw = 0;
    double workAreaTopTw = 0;
    double screenWidthTw = 0;
    double scoreBarTopTw = 0;    // top of the score box
    double scoreBarHeightTw = 0; // height of the score box
    double timeBarLeftTw = 0;    // left of the time box
    double timeBarWidthTw = 0;   // width of the time box
};

struct WindowGeometry {
    double boardHeightTw = 0;
    double boardWidthTw = 0; // R: the width the board needs
    double barWidthTw = 0;   // T: the width the top bar needs
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The window is centred on the board width, yet never narrower than the top bar.
WindowGeometry windowGeometry(const WindowGeometryInput& in);

} // namespace tiles
