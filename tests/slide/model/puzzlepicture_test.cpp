// The game object's picture and zoom: the settled zoom, the stored VS_Value, the board's place
// and the window round it, the dragged blank; the checks of a picture file before its load.
#include "picturefile.h"
#include "puzzlegame.h"
#include "puzzletext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

namespace {

using slide::BoardRect;
using slide::InnerSize;
using slide::PuzzleGame;
using slide::ZoomBounds;

// A 1024 × 768 pixel work area at 15 twips a pixel; the board 570 twips down, below a tool row
// 4155 twips wide, inside a border of 60 twips; a frame 600 twips high.
constexpr long kWorkW = 15360, kWorkH = 11520;
constexpr double kFrameH = 600;
const slide::BoardFrame kFrame{570, 4155, 60, 60};

PuzzleGame framed() {
    PuzzleGame g;
    g.setFrame(kFrame);
    return g;
}

ZoomBounds boundsOf(const PuzzleGame& g) { return g.zoomBounds(kWorkW, kWorkH, kFrameH); }

void open(PuzzleGame& g, long W, long H) { g.openPicture("photo.bmp", W, H, kWorkW, kWorkH, boundsOf(g)); }

TEST(PuzzleZoom, BoundsComeFromTheWorkAreaTheFrameAndTheToolRow) {
    EXPECT_EQ(boundsOf(framed()).maxW, 15360);
    EXPECT_EQ(boundsOf(framed()).maxH, 11520 - 600 - 570 - 60);
    EXPECT_EQ(boundsOf(framed()).minSide, 4155);
    // Halves go to the even neighbour.
    PuzzleGame g;
    g.setFrame({570, 4154.5, 60, 59.5});
    const ZoomBounds b = g.zoomBounds(kWorkW, kWorkH, 600.5);
    EXPECT_EQ(b.minSide, 4154);
    EXPECT_EQ(b.maxH, 10290);   // 10290.0
    EXPECT_EQ(g.zoomBounds(kWorkW, kWorkH, 601).maxH, 10290);   // 10289.5
}

struct OpenCase {
    const char* name;
    long W, H;
    int percent;   // where the zoom settles: the percent shown and stored
    long boardW, boardH;
};

class OpenZoom : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenZoom, SettlesWithinTheBoundsAndTheBarFollows) {
    const OpenCase c = GetParam();
    PuzzleGame g = framed();
    open(g, c.W, c.H);
    EXPECT_TRUE(g.pictureLoaded());
    EXPECT_EQ(g.pictureFile(), "photo.bmp");
    EXPECT_EQ(g.zoomPercent(), c.percent);
    EXPECT_EQ(g.zoomBar(), 30000 - c.percent);
    EXPECT_EQ(g.storedZoom(), std::to_string(c.percent));
    EXPECT_EQ(g.boardRect(), (BoardRect{0, 570, c.boardW, c.boardH}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenZoom,
    ::testing::Values(OpenCase{"fits", 6000, 4800, 100, 6000, 4800},
                      // 1.25 times the work area's width: s = 0.8
                      OpenCase{"wide", 19200, 6000, 80, 15360, 4800},
                      // first 96, then 86 (both searches), then 76: 9120 within 10290
                      OpenCase{"tall", 6000, 12000, 76, 4560, 9120},
                      // up to the first step past the tool row's end: 4200 > 4155
                      OpenCase{"small", 3000, 3000, 140, 4200, 4200},
                      // no step meets both bounds: the largest of 77's steps within the largest
                      OpenCase{"long and narrow", 20000, 300, 67, 13400, 201},
                      // more than ten times the work area: the largest whole percent that fits
                      OpenCase{"panorama", 245760, 15360, 5, 12288, 768}));

struct BarCase {
    const char* name;
    int percent;    // the zoom the player asks for with the bar
    int settled;
};

class BarZoom : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarZoom, TheBarSettlesThroughTheGame) {
    const BarCase c = GetParam();
    PuzzleGame g = framed();
    open(g, 6000, 4800);
    EXPECT_TRUE(g.moveZoomBar(30000 - c.percent, boundsOf(g)));
    EXPECT_EQ(g.zoomPercent(), c.settled) << c.name;
    EXPECT_EQ(g.zoomBar(), 30000 - c.settled) << c.name;
    EXPECT_EQ(g.boardRect().width, slide::zoomedSide(6000, c.settled)) << c.name;
    EXPECT_EQ(g.boardRect().height, slide::zoomedSide(4800, c.settled)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, BarZoom,
                         ::testing::Values(BarCase{"within", 150, 150},
                                           // 4800 × 0.8 = 3840 is below the tool row's end
                                           BarCase{"too small", 80, 90},
                                           // the top of the bar: stepped down until both fit
                                           BarCase{"top of the bar", 29990, 210},
                                           BarCase{"bottom of the bar", 0, 90}));

TEST(PuzzleZoom, TheBarStandingStillOrWithoutAPictureChangesOnlyWhatItShould) {
    PuzzleGame g = framed();
    // As designed: the bar at 10, the percent shown 100.
    EXPECT_EQ(g.zoomBar(), 10);
    EXPECT_EQ(g.zoomPercent(), 100);
    EXPECT_EQ(g.storedZoom(), "100");
    // Without a picture the bar only changes the percent shown, unsettled.
    EXPECT_TRUE(g.moveZoomBar(29870, boundsOf(g)));
    EXPECT_EQ(g.zoomPercent(), 130);
    EXPECT_EQ(g.storedZoom(), "130");
    EXPECT_EQ(g.boardRect(), (BoardRect{0, 570, 0, 0}));
    EXPECT_FALSE(g.moveZoomBar(29870, boundsOf(g)));   // a value the bar holds raises no change
    // Beyond the bar's ends it stops at them.
    EXPECT_TRUE(g.moveZoomBar(-5, boundsOf(g)));
    EXPECT_EQ(g.zoomBar(), 10);
    EXPECT_EQ(g.zoomPercent(), 29990);
}

struct RestoreCase {
    const char* stored;   // VS_Value as stored
    bool changed;
    int percent;
};

class RestoreZoom : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(RestoreZoom, TheRememberedZoomComesBackWithinTheBounds) {
    const RestoreCase c = GetParam();
    PuzzleGame g = framed();
    open(g, 6000, 4800);   // opens at 100
    EXPECT_EQ(g.restoreZoom(c.stored, boundsOf(g)), c.changed) << c.stored;
    EXPECT_EQ(g.zoomPercent(), c.percent) << c.stored;
    EXPECT_EQ(g.storedZoom(), std::to_string(c.percent)) << c.stored;
}

INSTANTIATE_TEST_SUITE_P(Table, RestoreZoom,
                         ::testing::Values(RestoreCase{"120", true, 120}, RestoreCase{"100", false, 100},
                                           // not a number reads as 100: the bar is already there
                                           RestoreCase{"abc", false, 100}, RestoreCase{"", false, 100},
                                           // beyond the bar: its ends, then the settling
                                           RestoreCase{"99999", true, 210}, RestoreCase{"-40", true, 90},
                                           RestoreCase{"5", true, 95}));

TEST(PuzzleZoom, NoRememberedZoomWithoutAPicture) {
    PuzzleGame g = framed();
    EXPECT_FALSE(g.restoreZoom("70", boundsOf(g)));
    EXPECT_EQ(g.zoomBar(), 10);
    EXPECT_EQ(g.storedZoom(), "100");
}

// The remembered zoom waits for its picture: until a picture is open, or the player moves the
// bar, it is what is stored back, whatever the bar shows meanwhile.
TEST(PuzzleZoom, TheRememberedZoomIsStoredBackUntilItsPictureComes) {
    PuzzleGame waiting = framed();
    waiting.awaitZoom(70);
    EXPECT_EQ(waiting.zoomPercent(), 100);
    EXPECT_EQ(waiting.storedZoom(), "70");
    open(waiting, 6000, 4800);
    EXPECT_EQ(waiting.storedZoom(), std::to_string(waiting.zoomPercent()));
    EXPECT_TRUE(waiting.restoreZoom(120, boundsOf(waiting)));
    EXPECT_EQ(waiting.storedZoom(), "120");

    PuzzleGame moved = framed();
    moved.awaitZoom(70);
    EXPECT_TRUE(moved.moveZoomBar(moved.zoomBar() + 30, boundsOf(moved)));
    EXPECT_EQ(moved.storedZoom(), std::to_string(moved.zoomPercent()));
    EXPECT_NE(moved.storedZoom(), "70");
}

TEST(PuzzleZoom, OpeningEndsTheGameAndTheZoomChangeKeepsItsPieces) {
    PuzzleGame g = framed();
    open(g, 6000, 4800);
    std::mt19937 random(3);
    g.startGame(random);
    const auto pieces = g.board().pieces();
    EXPECT_TRUE(g.moveZoomBar(29850, boundsOf(g)));
    EXPECT_TRUE(g.running());
    EXPECT_EQ(g.board().pieces(), pieces);
    open(g, 3000, 3000);
    EXPECT_FALSE(g.running());
    EXPECT_TRUE(g.board().solved());
    EXPECT_EQ(g.pictureW(), 3000);
}

struct RectCase {
    long W, H;
    int percent;
    long boardW, boardH;
    InnerSize window;
};

class BoardPlace : public ::testing::TestWithParam<RectCase> {};

TEST_P(BoardPlace, TheBoardAtEachZoomAndTheWindowRoundIt) {
    const RectCase c = GetParam();
    PuzzleGame g;
    g.setFrame({570, 1500, 60, 45});   // a tool row narrow enough for every case
    g.openPicture("p.bmp", c.W, c.H, kWorkW, kWorkH, g.zoomBounds(kWorkW, kWorkH, kFrameH));
    g.moveZoomBar(30000 - c.percent, g.zoomBounds(kWorkW, kWorkH, kFrameH));
    ASSERT_EQ(g.zoomPercent(), c.percent);
    EXPECT_EQ(g.boardRect(), (BoardRect{0, 570, c.boardW, c.boardH}));
    EXPECT_EQ(g.windowFit(), c.window);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoardPlace,
    ::testing::Values(RectCase{6000, 4800, 100, 6000, 4800, {6060, 570 + 4800 + 45}},
                      RectCase{6000, 4800, 150, 9000, 7200, {9060, 570 + 7200 + 45}},
                      // 1615.5 and 1625.5 go to the even neighbour
                      RectCase{16155, 16255, 10, 1616, 1626, {1676, 570 + 1626 + 45}},
                      RectCase{16165, 16245, 10, 1616, 1624, {1676, 570 + 1624 + 45}},
                      RectCase{3000, 4000, 50, 1500, 2000, {1560, 570 + 2000 + 45}},
                      // so long and narrow that it stays narrower than the tool row: the window
                      // keeps the row's width
                      RectCase{300, 20000, 50, 150, 10000, {1500, 570 + 10000 + 45}}));

TEST(PuzzleZoom, WithoutAPictureTheWindowIsTheToolRow) {
    EXPECT_EQ(framed().windowFit(), (InnerSize{4155, 570}));
    EXPECT_FALSE(framed().pictureLoaded());
}

// The blank at 5 on a 4 × 4 board of 6000 × 4800 twips: pitch 1500 × 1200, the blank's
// picture 1510 × 1210 at (1500, 1200).
TEST(PuzzleDrag, TheBlankStepsTowardsThePointerPastOneOfItsEdges) {
    PuzzleGame g = framed();
    open(g, 6000, 4800);
    std::vector<int> pieces(16);
    std::iota(pieces.begin(), pieces.end(), 0);
    std::swap(pieces[5], pieces[15]);
    const slide::PuzzleBoard board = *slide::PuzzleBoard::fromPieces(4, pieces);
    EXPECT_EQ(g.dragTarget(3100, 1800), -1);   // no game
    ASSERT_TRUE(g.startOn(board));
    EXPECT_EQ(g.dragTarget(3100, 1800), 6);    // right, within the blank's height
    EXPECT_EQ(g.dragTarget(2250, 1000), 1);    // above
    EXPECT_EQ(g.dragTarget(1000, 1800), 4);    // left
    EXPECT_EQ(g.dragTarget(2250, 2500), 9);    // below
    EXPECT_EQ(g.dragTarget(1000, 1000), -1);   // off a corner
    EXPECT_EQ(g.dragTarget(2250, 1800), -1);   // over the blank
}

TEST(PuzzleNotice, ARightReleaseSaysWhetherThePieceIsHomeOnlyDuringAGame) {
    PuzzleGame g;
    std::vector<int> pieces(16);
    std::iota(pieces.begin(), pieces.end(), 0);
    std::swap(pieces[5], pieces[15]);
    EXPECT_EQ(g.pieceNotice(6), "");
    ASSERT_TRUE(g.startOn(*slide::PuzzleBoard::fromPieces(4, pieces)));
    EXPECT_EQ(g.pieceNotice(6), "Index: 7\r\n\r\n同じです。");
    EXPECT_EQ(g.pieceNotice(5), "Index: 6\r\n\r\n違います。");
    EXPECT_EQ(g.pieceNotice(15), "Index: 16\r\n\r\n違います。");
    g.gameClear();
    EXPECT_EQ(g.pieceNotice(6), "");
}

std::string bmpHead(uint32_t declared, const char* magic = "BM") {
    std::string head(magic, 2);
    for (int i = 0; i < 4; ++i) head.push_back(static_cast<char>(declared >> (8 * i) & 0xff));
    return head;
}

struct BmpCase {
    const char* name;
    std::string head;
    long long size;
    bool cutOff;
};

class CutOffBmp : public ::testing::TestWithParam<BmpCase> {};

TEST_P(CutOffBmp, ShorterThanItsHeaderSays) {
    EXPECT_EQ(slide::cutOffBmp(GetParam().head, GetParam().size), GetParam().cutOff) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Table, CutOffBmp,
                         ::testing::Values(BmpCase{"one byte short", bmpHead(100), 99, true},
                                           BmpCase{"whole", bmpHead(100), 100, false},
                                           BmpCase{"longer", bmpHead(100), 5000, false},
                                           BmpCase{"large size", bmpHead(0x01020304), 0x01020303, true},
                                           BmpCase{"no size given", bmpHead(0), 10, false},
                                           BmpCase{"no BMP", bmpHead(100, "PN"), 10, false},
                                           BmpCase{"too short to tell", bmpHead(100).substr(0, 5), 5, false}));

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(sep, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

TEST(PuzzleText, TheDialogsFilters) {
    // The designed entry first, as it was; then the formats the loader knows by content, each
    // in both cases; the list ends with "||".
    const std::vector<std::string> parts = split(slide::pictureFilter(), '|');
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(parts[0], "ﾋﾟｸﾁｬｰﾌｧｲﾙ");
    EXPECT_EQ(parts[1], "*.BMP;*.RLE;*.WMF;*.ico;*.cur");
    EXPECT_EQ(parts[2], "PNG / JPEG / GIF / SVG");
    const std::vector<std::string> patterns = split(parts[3], ';');
    for (const char* ext : {"png", "PNG", "jpg", "JPG", "jpeg", "JPEG", "gif", "GIF", "svg", "SVG"})
        EXPECT_NE(std::find(patterns.begin(), patterns.end(), std::string("*.") + ext), patterns.end()) << ext;
    EXPECT_EQ(parts[4] + parts[5], "");
    EXPECT_EQ(slide::soundFilter(), "ｻｳﾝﾄﾞﾌｧｲﾙ|*.wav||");
}

}  // namespace
