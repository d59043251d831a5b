// Placing a window's parts in twips and fitting the window round them.
#include "windowplacement.h"

#include "screen.h"
#include "twips.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QTimer>

#include <algorithm>

void WindowPlacement::place(QWidget* w, double left, double top, double width, double height) const {
    w->setGeometry(Twips(m_screen).rectPx(left, top, width, height));
}

int WindowPlacement::menuHeight(int widthPx) const {
    QMenuBar* bar = m_window.menuBar();
    // Measured in the menu bar's own font, which it takes only when polished.
    bar->ensurePolished();
    const int h = bar->heightForWidth(widthPx);
    return h > 0 ? h : bar->sizeHint().height();
}

void WindowPlacement::setInnerSizeTw(double width, double height) const {
    const QSize inner = Twips(m_screen).sizePx(width, height);
    const QSize before = m_window.size();
    m_window.setFixedSize(inner.width(), inner.height() + menuHeight(inner.width()));
    // Under Wayland the compositor places a window as it is shown and the window can never move
    // itself: one that grows where it stands runs off the screen (a board dealt from the bar
    // near the bottom). Shown again at its new size, it is placed whole, as any new window is.
    if (compositorPlacesWindows() && m_window.isVisible() &&
        (m_window.width() > before.width() || m_window.height() > before.height())) {
        // Once the command that grew it is over: a menu item's command runs while its menu is
        // still closing, and a window taken down under its own open menu leaves the menu's
        // keyboard grab behind, so no key would reach the window again.
        QPointer<QMainWindow> window(&m_window);
        QTimer::singleShot(0, &m_window, [window] {
            if (!window || !window->isVisible()) return;
            window->hide();
            window->show();
        });
    }
}

double WindowPlacement::frameHeightTw(int widthPx) const {
    int deco = m_window.frameGeometry().height() - m_window.geometry().height();
    if (!m_window.testAttribute(Qt::WA_WState_Created) && deco == 0)
        deco = m_window.style()->pixelMetric(QStyle::PM_TitleBarHeight) +
               2 * m_window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    return Twips(m_screen).yTw(deco + menuHeight(widthPx));
}

double WindowPlacement::frameHeightTw() const { return frameHeightTw(m_window.width()); }

double WindowPlacement::frameWidthTw() const {
    return Twips(m_screen).xTw(m_window.frameGeometry().width() - m_window.geometry().width());
}

void WindowPlacement::keepOnScreen() const {
    const QRect work = m_screen.workAreaPx();
    const QRect frame = m_window.frameGeometry();
    const int dx = std::max(0, frame.right() - work.right());
    const int dy = std::max(0, frame.bottom() - work.bottom());
    if (dx == 0 && dy == 0) return;
    m_window.move(m_window.pos() - QPoint(std::min(dx, std::max(0, frame.left() - work.left())),
                                          std::min(dy, std::max(0, frame.top() - work.top()))));
}
