// A clock that shows the time the test sets.
#pragma once

#include "clock.h"

class FixedClock : public Clock {
public:
    FixedClock() = default;
    explicit FixedClock(const QDateTime& t) : m_now(t) {}
    QDateTime now() const override;
    void set(const QDateTime& t) { m_now = t; }

private:
    QDateTime m_now;
};
