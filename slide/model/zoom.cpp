// Zoom arithmetic: the first zoom of a picture and the steps that keep it within its bounds.
#include "zoom.h"

#include "textnum.h"

#include <algorithm>
#include <vector>

namespace slide {

int clampZoom(int percent) { return std::clamp(percent, kZoomMin, kZoomMax); }

long zoomedSide(long side, int percent) {
    return static_cast<long>(textnum::whole(static_cast<double>(side) * percent / 100.0));
}

int firstZoom(long W, long H, long workW, long workH) {
    if (W <= 0 || H <= 0) return 100;
    const double rw = W > workW ? static_cast<double>(workW) / W : 0.0;
    const double rh = H > workH ? static_cast<double>(workH) / H : 0.0;
    const double s = rw == rh ? 1.0 : std::max(rw, rh);
    return clampZoom(static_cast<int>(textnum::whole(s * 100.0)));
}

namespace {

// The first of p − 10, p − 20, ... at which the side is below limit; the bar stops at 0.
int stepDownBelow(int p, long side, long limit) {
    int v = p;
    do {
        v -= kZoomStep;
    } while (v > kZoomMin && zoomedSide(side, v) >= limit);
    return clampZoom(v);
}

// The first of p + 10, p + 20, ... at which the side is above limit; the bar stops at 29990.
int stepUpAbove(int p, long side, long limit) {
    int v = p;
    do {
        v += kZoomStep;
    } while (v < kZoomMax && zoomedSide(side, v) <= limit);
    return clampZoom(v);
}

bool withinLargest(int p, long W, long H, const ZoomBounds& b) {
    return zoomedSide(W, p) <= b.maxW && zoomedSide(H, p) <= b.maxH;
}

}  // namespace

ZoomStep zoomStep(int p, long W, long H, const ZoomBounds& b) {
    const long a = zoomedSide(W, p);
    const long h = zoomedSide(H, p);
    if (a > b.maxW || h > b.maxH) {
        // Both searches run, also for the side that fits.
        return {false, std::max(stepDownBelow(p, W, b.maxW), stepDownBelow(p, H, b.maxH))};
    }
    if (a < b.minSide || h < b.minSide) {
        const int qw = a >= b.minSide ? p : stepUpAbove(p, W, b.minSide);
        const int qh = h >= b.minSide ? p : stepUpAbove(p, H, b.minSide);
        return {false, std::max(qw, qh)};
    }
    return {true, p};
}

namespace {

// The largest whole percent below `below` within the largest bounds, and at least 1.
int finestFit(int below, long W, long H, const ZoomBounds& b) {
    for (int v = below - 1; v > 1; --v)
        if (withinLargest(v, W, H, b)) return v;
    return 1;
}

// The runs of the zoom change from p, as the bar would go through them.
int settleSteps(int p, long W, long H, const ZoomBounds& b) {
    p = clampZoom(p);
    const int start = p;
    std::vector<bool> seen(static_cast<std::size_t>(kZoomMax) + 1, false);
    for (;;) {
        seen[static_cast<std::size_t>(p)] = true;
        const ZoomStep s = zoomStep(p, W, H, b);
        if (s.accepted) return p;
        // A value the bar already holds raises no change: the runs stop there.
        if (s.next == p) return p;
        if (seen[static_cast<std::size_t>(s.next)]) break;
        p = s.next;
    }
    // No step meets both bounds: the largest of start's steps above 0 within the largest bounds.
    const int first = start % kZoomStep;
    const int lowest = first > 0 ? first : kZoomStep;
    for (int v = lowest + (kZoomMax - lowest) / kZoomStep * kZoomStep; v >= lowest; v -= kZoomStep)
        if (withinLargest(v, W, H, b)) return v;
    return finestFit(lowest, W, H, b);
}

}  // namespace

int settleZoom(int p, long W, long H, const ZoomBounds& b) {
    // A picture more than ten times the work area fits no step of 10 above 0: it takes the
    // largest whole percent that fits, never a board of no size.
    const int settled = settleSteps(p, W, H, b);
    return settled > 0 ? settled : finestFit(kZoomStep, W, H, b);
}

}  // namespace slide
