// A screen of a given size for tests: size, work area and twips per pixel all set by hand.
#pragma once

#include "screen.h"

// Work area = whole screen unless set.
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
