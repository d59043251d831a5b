// Twips and pixels for every window.
#include "twips.h"

#include "screen.h"

// Converts between twips and pixels with the screen's separate factors across and down, asked for
// anew on each call. Every pixel result is rounded in xPx or yPx, while xTw and yTw keep
// fractions, so the centring methods work in twips and round to pixels last.
double Twips::tppX() const { return m_screen.tppX(); }
double Twips::tppY() const { return m_screen.tppY(); }

int Twips::xPx(double twips) const { return static_cast<int>(whole(twips / tppX())); }
int Twips::yPx(double twips) const { return static_cast<int>(whole(twips / tppY())); }

QSize Twips::sizePx(double widthTw, double heightTw) const { return QSize(xPx(widthTw), yPx(heightTw)); }

QRect Twips::rectPx(double left, double top, double width, double height) const {
    const int x = xPx(left);
    const int y = yPx(top);
    // At 15 twips per pixel, left 20 and width 20 give edges 1 and 3, so 2 pixels wide; boxPx
    // gives 1.
    return QRect(x, y, xPx(left + width) - x, yPx(top + height) - y);
}

QRect Twips::boxPx(double left, double top, double width, double height) const {
    return QRect(xPx(left), yPx(top), xPx(width), yPx(height));
}

double Twips::xTw(double pixels) const { return pixels * tppX(); }
double Twips::yTw(double pixels) const { return pixels * tppY(); }

QPoint Twips::centredOnScreen(QSize outerPx) const {
    return QPoint(xPx((m_screen.widthTw() - xTw(outerPx.width())) / 2),
                  yPx((m_screen.heightTw() - yTw(outerPx.height())) / 2));
}

QPoint Twips::centredInWorkArea(QSize outerPx) const {
    const auto wa = WorkArea(m_screen);
    const long w = static_cast<long>(whole(xTw(outerPx.width())));
    const long h = static_cast<long>(whole(yTw(outerPx.height())));
    // Integer division drops toward zero: 1001 spare twips give 500, and -5 gives -2.
    return QPoint(xPx(static_cast<double>((wa[4] - w) / 2)), yPx(static_cast<double>((wa[5] - h) / 2)));
}
