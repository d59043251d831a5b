// The sliding-puzzle window (for now an empty window that takes part in start-up and shut-down).
#pragma once

#include "platform.h"

#include <QMainWindow>
#include <functional>

class Form3 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form3(const Platform& platform, QWidget* parent = nullptr);

    // Called when this window is closed while it was on screen: the main window then
    // closes itself 100 ms later, so the one shut-down runs.
    void setOnClosedWhileVisible(std::function<void()> f) { m_onClosedWhileVisible = std::move(f); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    Platform m_p;
    std::function<void()> m_onClosedWhileVisible;
};
