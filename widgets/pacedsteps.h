// A window's drawing steps played one per turn of the event loop, so each is on screen before
// the next: the cells of a deal appear one by one, the close-up of a removal is seen step by
// step, and the window keeps answering meanwhile.
#pragma once

#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

class PacedSteps : public QObject {
    Q_OBJECT
public:
    using Step = std::function<void()>;
    explicit PacedSteps(QObject* parent = nullptr);

    // The first step runs now when nothing is playing; each further one on a later turn of the
    // event loop. Steps played while others wait go after them.
    void play(std::vector<Step> steps);
    bool playing() const { return !m_steps.empty() || m_inStep; }
    // Every step at once, in order, none left for later (for tests that look at the result).
    void setImmediate(bool immediate) { m_immediate = immediate; }
    // Plays what is left now.
    void finish();

private:
    void runNext();

    std::deque<Step> m_steps;
    QTimer m_timer;
    bool m_inStep = false;
    bool m_immediate = false;
};
