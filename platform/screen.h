// The screen: size, work area and twips per pixel, and the rounding every conversion uses.
#pragma once

#include "textnum.h"

#include <QRect>
#include <array>
#include <cmath>

using textnum::whole;

class Screen {
public:
    virtual ~Screen() = default;
    virtual int widthPx() const = 0;
    virtual int heightPx() const = 0;
    virtual QRect workAreaPx() const = 0;   // left, top, right (exclusive), bottom (exclusive)
    virtual double tppX() const = 0;         // twips per pixel across
    virtual double tppY() const = 0;         // twips per pixel down
    double widthTw() const { return widthPx() * tppX(); }
    double heightTw() const { return heightPx() * tppY(); }
};

// The primary screen as Qt sees it.
class QtScreen : public Screen {
public:
    int widthPx() const override;
    int heightPx() const override;
    QRect workAreaPx() const override;
    double tppX() const override;
    double tppY() const override;
};

// Windows are placed by the compositor, never by the program, and panels are not reported
// (a Wayland session).
bool compositorPlacesWindows();

// Left, top, right, bottom, width, height of the work area in twips, each rounded.
std::array<long, 6> WorkArea(const Screen& s);
