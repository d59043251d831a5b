// Twips and pixels: every window turns its twip positions into pixels through this one helper.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class Screen;

class Twips {
public:
    explicit Twips(const Screen& screen) : m_screen(screen) {}

    double tppX() const;
    double tppY() const;

    // A length or position in twips as whole pixels (halves to even).
    int xPx(double twips) const;
    int yPx(double twips) const;
    QSize sizePx(double widthTw, double heightTw) const;
    // A box in twips as pixels, its edges rounded: boxes that touch in twips touch on screen.
    QRect rectPx(double left, double top, double width, double height) const;
    // A box in twips as pixels, each of its four values rounded on its own.
    QRect boxPx(double left, double top, double width, double height) const;

    double xTw(double pixels) const;
    double yTw(double pixels) const;

    // The top-left corner that centres a window of this outer size on the whole screen:
    // (screen - window) / 2 in twips, then rounded to pixels.
    QPoint centredOnScreen(QSize outerPx) const;
    // The top-left corner that centres a window of this outer size in the work area:
    // (work area - window) in whole twips, halved with the remainder dropped.
    QPoint centredInWorkArea(QSize outerPx) const;

private:
    const Screen& m_screen;
};
