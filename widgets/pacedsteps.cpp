// Steps on a zero-length timer: what a step drew is painted before the next one runs.
#include "pacedsteps.h"

PacedSteps::PacedSteps(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &PacedSteps::runNext);
}

void PacedSteps::play(std::vector<Step> steps) {
    // This is read before the new steps are queued, because playing() is true as soon as one
    // waits.
    const bool idle = !playing() && !m_timer.isActive();
    for (Step& s : steps) m_steps.push_back(std::move(s));
    if (m_immediate) {
        // When a step itself calls play, its new steps are only queued. The finish or runNext call
        // already running picks them up once that step returns, which keeps the order and avoids
        // nesting.
        if (!m_inStep) finish();
        return;
    }
    if (idle) runNext();
}

void PacedSteps::finish() {
    m_timer.stop();
    while (!m_steps.empty()) {
        Step s = std::move(m_steps.front());
        m_steps.pop_front();
        m_inStep = true;
        s();
        m_inStep = false;
    }
}

void PacedSteps::runNext() {
    if (m_steps.empty()) return;
    Step s = std::move(m_steps.front());
    m_steps.pop_front();
    m_inStep = true;
    s();
    m_inStep = false;
    if (!m_steps.empty() && !m_immediate) m_timer.start();
    else if (!m_steps.empty()) finish();
}
