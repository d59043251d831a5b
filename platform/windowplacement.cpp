// Placing a window's parts in twips and fitting the window round them.
#include "windowplacement.h"

#include "screen.h"
#include "twips.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>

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
    m_window.setFixedSize(inner.width(), inner.height() + menuHeight(inner.width()));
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
