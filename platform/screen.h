// The screen: size, work area and twips per pixel, and the rounding every conversion uses.
#pragma once

#include <QRect>
#include <array>
#include <cmath>

// Round half to even: whole(2.5) = 2, whole(3.5) = 4.
inline long whole(double v) { return std::lrint(std::nearbyint(v)); }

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

// A screen of a given size for tests (work area = whole screen unless set).
class FixedScreen : public Screen {
public:
    FixedScreen(int w, int h, double tpp = 15.0) : m_w(w), m_h(h), m_tpp(tpp), m_work(0, 0, w, h) {}
    void setWorkArea(const QRect& r) { m_work = r; }
    int widthPx() const override { return m_w; }
    int heightPx() const override { return m_h; }
    QRect workAreaPx() const override { return m_work; }
    double tppX() const override { return m_tpp; }
    double tppY() const override { return m_tpp; }
private:
    int m_w, m_h;
    double m_tpp;
    QRect m_work;
};

// Left, top, right, bottom, width, height of the work area in twips, each rounded.
std::array<long, 6> WorkArea(const Screen& s);
