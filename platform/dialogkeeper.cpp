// A minimised dialog comes back at once, its window with it.
#include "dialogkeeper.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

DialogKeeper::DialogKeeper(QObject* parent) : QObject(parent) {
    if (qApp) qApp->installEventFilter(this);
}

DialogKeeper::~DialogKeeper() {
    if (qApp) qApp->removeEventFilter(this);
}

bool DialogKeeper::eventFilter(QObject* watched, QEvent* event) {
    // Our dialogs ask for no minimise button, but some window managers draw one for every
    // window, and minimising a dialog there minimises the window it belongs to as well: with no
    // task bar nothing brings either back. So the minimise is undone as soon as it is seen.
    if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow() || w->windowType() != Qt::Dialog || !(w->windowState() & Qt::WindowMinimized)) return false;
    QPointer<QWidget> dialog(w);
    QPointer<QWidget> owner(w->parentWidget() ? w->parentWidget()->window() : nullptr);
    // After the window manager has finished with the minimise it asked for. A minimise seen twice
    // is undone once: a later look finds the dialog back, and leaves its window as the player has it.
    QTimer::singleShot(0, this, [dialog, owner] {
        if (!dialog || !dialog->isVisible() || !(dialog->windowState() & Qt::WindowMinimized)) return;
        if (owner && owner->isVisible() && (owner->windowState() & Qt::WindowMinimized))
            owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
        dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
        dialog->raise();
        dialog->activateWindow();
    });
    return false;
}
