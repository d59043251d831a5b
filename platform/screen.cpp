// The primary screen through Qt, and the work area in twips.
#include "screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Without a screen (no GUI application yet) the program still needs sane numbers.
constexpr int kFallbackWidth = 1024;
constexpr int kFallbackHeight = 768;
constexpr double kFallbackTpp = 15.0;
constexpr int kWaylandPanelPx = 48;

QScreen* primary() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
    return QGuiApplication::primaryScreen();
}

double tppFor(double dpi) { return dpi > 0 ? 1440.0 / dpi : kFallbackTpp; }

}  // namespace

int QtScreen::widthPx() const {
    QScreen* s = primary();
    return s ? s->size().width() : kFallbackWidth;
}

int QtScreen::heightPx() const {
    QScreen* s = primary();
    return s ? s->size().height() : kFallbackHeight;
}

QRect QtScreen::workAreaPx() const {
    QScreen* s = primary();
    if (!s) return QRect(0, 0, kFallbackWidth, kFallbackHeight);
    const QRect avail = s->availableGeometry();
    QRect area = avail.isValid() ? avail : s->geometry();
    // A Wayland compositor tells no program where its panels are and reports the whole screen: a
    // window sized to it runs under the desktop's bar. The height of the usual desktops' panel
    // (GNOME's top bar, Plasma's and weston's panels) is kept free.
    if (area == s->geometry() && compositorPlacesWindows())
        area.setTop(area.top() + kWaylandPanelPx);
    return area;
}

double QtScreen::tppX() const {
    QScreen* s = primary();
    return s ? tppFor(s->logicalDotsPerInchX()) : kFallbackTpp;
}

double QtScreen::tppY() const {
    QScreen* s = primary();
    return s ? tppFor(s->logicalDotsPerInchY()) : kFallbackTpp;
}

bool compositorPlacesWindows() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

std::array<long, 6> WorkArea(const Screen& s) {
    const QRect r = s.workAreaPx();
    const double tx = s.tppX();
    const double ty = s.tppY();
    const double left = r.left();
    const double top = r.top();
    const double right = left + r.width();
    const double bottom = top + r.height();
    auto w = [](double v) { return static_cast<long>(whole(v)); };
    return {w(left * tx), w(top * ty), w(right * tx), w(bottom * ty), w((right - left) * tx), w((bottom - top) * ty)};
}
