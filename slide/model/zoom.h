// Zoom arithmetic: the first zoom of a picture and the steps that keep it within its bounds.
#pragma once

namespace slide {

// The zoom bar's values 10..30000 give the zoom 30000 − value: 29990 down to 0 percent.
constexpr int kZoomBarMin = 10;
constexpr int kZoomBarMax = 30000;
constexpr int kZoomMin = kZoomBarMax - kZoomBarMax;   // 0
constexpr int kZoomMax = kZoomBarMax - kZoomBarMin;   // 29990
constexpr int kZoomStep = 10;

inline int zoomFromBar(int value) { return kZoomBarMax - value; }
inline int barFromZoom(int percent) { return kZoomBarMax - percent; }
// A percent as the bar can hold it.
int clampZoom(int percent);

// A side of W (twips) at p percent, in whole twips.
long zoomedSide(long side, int percent);

// The largest board (the work area's width; its height less the window's frame and the tool
// row) and the smallest side (the right end of the time display), in twips.
struct ZoomBounds {
    long maxW = 0;
    long maxH = 0;
    long minSide = 0;
};

// The zoom a picture of W × H twips opens at on a work area of workW × workH twips.
int firstZoom(long W, long H, long workW, long workH);

// One run of the zoom change at p percent: accepted, or the value it sets next.
struct ZoomStep {
    bool accepted = false;
    int next = 0;   // p itself when accepted
};
ZoomStep zoomStep(int p, long W, long H, const ZoomBounds& bounds);

// The zoom the runs settle on, starting at p. When the runs would go back and forth for ever
// (a picture so long and narrow that no step meets both bounds), the zoom settles on the
// largest value among p's steps of 10 at which the picture is within the largest bounds, never 0:
// when none above 0 fits, the largest whole percent below them that does (at least 1).
int settleZoom(int p, long W, long H, const ZoomBounds& bounds);

}  // namespace slide
